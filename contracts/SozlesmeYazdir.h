#pragma once
// The contract printouts as bytes: through the layout table SozlesmeTanim and in the fixed
// layout of the pre-printed forms. Built whole before anything reaches the port.
#include "platform/Printer.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace db { class Connection; }

// One row of the layout table; a Null number counts 0.
struct TanimSatiri {
    qlonglong ID = 0;
    int SIRA = 0;
    int SUTUN = 0;
    QString TIP;
    QString ALAN;
    QVariant BOY;
    QVariant DECIMAL;
    QString FORMAT;
};

// A document of the contract as the printouts read it.
struct BaskiBelgesi {
    QString Kesideci, Banka, Sube, HesapNo, CekNo;
    QVariant Vadesi;   // ISO date text
    QString Doviz, Tip;
    QVariant Meblag;
};

// Everything one printout reads: the contract's SozlesmePrint row, its documents by due
// date (then entry order) and the layout rows by SIRA, SUTUN.
struct SozlesmeBaskiVerisi {
    QStringList alanlar;   // the SozlesmePrint fields
    QVariantList satir;    // the contract's row; empty when the contract has none
    std::vector<BaskiBelgesi> belgeler;
    std::vector<TanimSatiri> tanim;

    bool bulundu() const { return !satir.isEmpty(); }
    int alanNo(const QString& ad) const;        // without regard to case; -1 when absent
    QVariant alan(const QString& ad) const;     // Null when absent
};

// The [Sozlesme] settings the layout-table printout uses.
struct SozlesmeBaskiAyari {
    int DetayBasBosluk = 0;
    bool DetayToplamYaz = false;
};

// A layout row that cannot be printed; nothing of the printout may be sent.
struct TanimHatasi {
    qlonglong ID;
};

// Reads the contract's row, documents and (when tanimIle) the layout rows. db::Error on failure.
SozlesmeBaskiVerisi SozlesmeBaskiOku(db::Connection& c, qlonglong sozlesmeID, bool tanimIle = true);

// The printout through the layout rows; throws TanimHatasi for a row that cannot be printed.
prn::Cikti SozlesmeCiktisi(const SozlesmeBaskiVerisi& v, const SozlesmeBaskiAyari& ayar);
// The four pages of the fixed layout.
prn::Cikti SozlesmeSabitCiktisi(const SozlesmeBaskiVerisi& v);

// A number as the "N" items print it: ondalik decimals, digit grouping, no digit before the
// decimal separator when the whole part is 0 (0,75 gives ",75"; 0 with no decimals nothing).
QString BaskiSayisi(const QVariant& deger, int ondalik);
