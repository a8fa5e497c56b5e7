#pragma once
// Contracts found and renumbered by their series and number. Series compare without their
// trailing blanks and letter case (Turkish rules): headers hold "A", their documents and
// invoices the padded "A ".
#include "platform/Database.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// A typed contract number as a whole number; nullopt for an empty text, a fraction or a
// text that is no number.
std::optional<qint32> SozlesmeNumarasi(const QString& metin);

// The condition "this table's SozlesmeSeri matches the one bound ?", served by the
// table's (SozlesmeSeri, SozlesmeNo) index.
QString SeriKosulu(const QString& tablo);

struct BulunanSozlesme {
    qlonglong sozlesmeId;
    qint32 sozlesmeNo;
    QDate tarih;
};
// The contracts of that number, and of that series unless it is empty; unordered.
std::vector<BulunanSozlesme> SozlesmeAra(db::Connection& c, const QString& seri, qint32 no);

enum class NoDegisSonucu { Tamam, EskiYok, YeniKullanimda };
// Gives every contract with the old pair the new one, and their documents and invoices
// too, in one transaction: all or nothing. db::Error when a statement fails (nothing changed).
NoDegisSonucu SozlesmeNoDegistir(db::Connection& c, const QString& eskiSeri, qint32 eskiNo,
                                 const QString& yeniSeri, qint32 yeniNo);
