#pragma once
// The document statements: the contract's (rptBordro, one shared preview laid out again
// at each press) and the worksheet's (rptHesap, a new preview at each press).
#include <QString>

class QWidget;

// The worksheet's statement of the stored calculation (Hesap/HesapDetay), rows by Vadesi.
// The worksheet saves its header first. With no rows it shows "Bordro Dökebilmek için
// Fatura Bilgilerini Girmeniz Gerekmektedir" ("UYARI") and nothing else; otherwise each
// call opens a new preview. acan is the worksheet: its boxes cmbAd, txtFaizOran, txtTarih
// and txtOdenecek give the labels, its properties VergiTutari and MasrafToplami (doubles)
// the tax and expense columns.
void HesapBordrosuGoster(QWidget* acan);
