#pragma once
// What the contract invoice and the free invoice windows share: the charge boxes with
// their computation, the number proposal, the customer labels and the printout run.
#include <QDialog>
#include <QString>
#include <functional>
#include <map>
#include <optional>

#include "invoices/FaturaKural.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class FaturaPenceresi : public QDialog {
    Q_OBJECT
public:
    // Public operations, in their declared order.
    void Hesapla();
    void FatNoBul();

    QLabel* lblMusteri;
    QLabel* lblAdres;
    QLabel* lblVergi;
    QLineEdit* txtFaturaSeri;
    QLineEdit* txtFaturaNo;
    QPushButton* cmdFatNo;
    QLineEdit* txtTarih;
    QLineEdit* txtTutar;
    QLineEdit* txtBMOran;
    QLineEdit* txtBMVergisi;
    QLineEdit* txtMasraf;
    QLabel* lblPul;          // the stamp box's label
    QLineEdit* txtPul;
    QLineEdit* txtToplamOdeme;
    QLineEdit* txtGenelToplam;
    QLabel* lblYazi;
    QPushButton* cmdYazdir;
    QPushButton* cmdSave;
    QPushButton* cmdExit;
    QLineEdit* txtMusteriNo; // hidden

    // The save button's handler; the printouts run it first.
    void cmdSave_Click() { kaydet(); }
    void cmdYazdir_Click();

protected:
    FaturaPenceresi(QWidget* parent, bool serbest, const char* ad);

    virtual std::optional<qint64> numaraBul() = 0;   // db::Error on failure
    virtual int hane() const = 0;                    // decimals of the grand total
    virtual bool kaydet() = 0;                       // true when stored
    virtual std::optional<FaturaBaskisi> baskiOku() = 0;

    void FaturaYazdir();
    void FaturaYazdirSabit();

    // Labels of the customer with that number; they keep their text when there is none.
    void musteriGoster(const QString& musteriNo);
    // Size in twips, centred on the main window without further offset.
    void ortala(int genislik, int yukseklik);
    // The rows both windows share around the window's own rows 4 and 5, then its buttons.
    void yerlestir(const std::function<void(QGridLayout*)>& ortaSatirlar, const QList<QPushButton*>& solda,
                   const QList<QPushButton*>& sagda);
    // A box that must hold an amount (FaturaTutari), or the rate box a rate (FaturaOrani),
    // when left ("Bir Miktar Girmelisiniz").
    void sayiKutusu(QLineEdit* kutu);
    // Runs f when the box loses the focus.
    void odakKaybi(QLineEdit* kutu, std::function<void()> f);
    // Rewrites the box as money text; a text that is no number stays as typed.
    static void paraBicimi(QLineEdit* kutu);
    // The series box: a blank one takes the firm's series again.
    void seriDoldur();
    // A locked box outside the tab order, reached by clicking.
    static void salt(QLineEdit* kutu);
    // The fields both saves take from the boxes; false with the reason in hata. An empty
    // amount box counts as 0 unless tutarGerekli.
    bool kutuDegerleri(FaturaKaydi& k, QString& hata, bool tutarGerekli) const;
    // The save's refusal: "Kayıt Eklenemedi! Lütfen Bilgileri Kontol Edin!" with the reason on
    // its own line, titled as a duplicate number only when the number is the cause. False.
    bool kayitReddi(const QString& neden, bool numara);
    // The refusal of a save that reached the table (the reason of a result other than Kaydedildi).
    bool kayitReddi(FaturaKayitSonucu s) { return kayitReddi(KayitNedeni(s), NumaraNedeni(s)); }
    // The date shown in the box: characters 1-2, 4-5 and 7-10 as day, month and year.
    QDate kutuTarihi() const;
    void hataGoster(const QString& aciklama);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool serbest_;
    std::map<QObject*, std::function<void()>> odakKaybi_;
};
