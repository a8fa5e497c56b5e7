#pragma once
// The document statements: the contract's (rptBordro, one shared preview laid out again
// at each press) and the worksheet's (rptHesap, a new preview at each press).
#include "platform/Database.h"
#include "platform/Report.h"

#include <QString>

class QWidget;
class frmSozles;

// The captions the calling window gives the statement's labels.
struct BordroEtiketleri {
    QString musteri;      // the customer name box
    QString faizOran;     // the monthly rate box
    QString sozlesmeNo;   // after "Sözleşme No: "
    QString tarih;        // the date box
    QString odenecek;     // the worksheet's payable-amount box (rptHesap only)
};

// One row per document, by GirisNo, with Musteri, Gunu, Faiz (unrounded) and Odenecek.
db::RecordsetPtr SozlesmeBordroVerisi(db::Connection& c, qlonglong sozlesmeId, bool haftaSonu);
// The stored calculation, rows by Vadesi, with the tax and the expense as constant columns.
db::RecordsetPtr HesapBordroVerisi(db::Connection& c, bool haftaSonu, double vergiTutari, double masrafToplami);

// The layouts over their data, labels set (the average day count from SonOrtalamaGun).
rpt::Report rptBordro(const db::RecordsetPtr& veri, const BordroEtiketleri& e);
rpt::Report rptHesap(const db::RecordsetPtr& veri, const BordroEtiketleri& e);

// The contract window's "Bordro": the contract's statement in the one shared preview.
void SozlesmeBordrosuGoster(qlonglong sozlesmeId, const BordroEtiketleri& e);

// The same for the contract the window shows: its customer, rate, series, number and date.
void SozlesmeBordrosu(frmSozles* f);

// The worksheet's statement of the stored calculation (Hesap/HesapDetay), rows by Vadesi.
// The worksheet saves its header first. With no rows it shows "Bordro Dökebilmek için
// Fatura Bilgilerini Girmeniz Gerekmektedir" ("UYARI") and nothing else; otherwise each
// call opens a new preview. acan is the worksheet: its boxes cmbAd, txtFaizOran, txtTarih
// and txtOdenecek give the labels, its properties VergiTutari and MasrafToplami (doubles
// of its last computation) the tax and expense columns.
void HesapBordrosuGoster(QWidget* acan);
// The worksheet's no-rows message, for a refused save too.
void HesapBordrosuBos();

// A failing statement of these windows: "Bir Hata Oldu, Lütfen Bilgileri Kontrol Edin",
// a line break and the description ("Hata").
void SozlesmeHatasiGoster(const QString& aciklama);
