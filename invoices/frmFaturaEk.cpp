/*
 * Creates and prints a free invoice for a customer, with no contract behind it. The customer
 * number is fixed at construction and moves through the hidden number box into the record. Date,
 * description and amount are typed here, so they get validators and focus handlers around the
 * shared Hesapla. Nothing stored is loaded at the start: printing stays disabled until kaydet
 * succeeds, and baskiOku then finds the invoice by series and number.
 */
#include "invoices/frmFaturaEk.h"

#include "contracts/BelgeListesi.h"
#include "core/Ayarlar.h"
#include "core/Genel.h"
#include "core/Uygulama.h"
#include "customers/frmMusteri.h"
#include "platform/Controls.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

// The customer is the one the register shows (its number box), not whatever was typed
// into its number list since.
frmFaturaEk::frmFaturaEk(frmMusteri* kayit) : frmFaturaEk(kayit->txtMusteriNo->text(), kayit) {}

frmFaturaEk::frmFaturaEk(const QString& musteriNo, QWidget* parent)
    : FaturaPenceresi(parent, true, "frmFaturaEk"), musteriNo_(musteriNo)
{
    kur();
}

void frmFaturaEk::kur()
{
    setWindowTitle(QStringLiteral("Ek Fatura"));
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(p);
    setAutoFillBackground(true);

    txtAciklama = ui::named<QLineEdit>(this, "txtAciklama");
    lblPul->setText(QStringLiteral("Pul Masrafı:"));

    yerlestir(
        [this](QGridLayout* g) {
            g->addWidget(new QLabel(QStringLiteral("Tarih: "), this), 4, 0);
            g->addWidget(txtTarih, 4, 1);
            g->addWidget(new QLabel(QStringLiteral("Açıklama"), this), 5, 0);
            g->addWidget(txtAciklama, 5, 1, 1, 2);
            g->addWidget(new QLabel(QStringLiteral("Tutar:"), this), 5, 3);
            g->addWidget(txtTutar, 5, 4);
        },
        {cmdYazdir}, {cmdSave, cmdExit});

    // Tab follows the order of typing from the number to the stamp; the number search comes last.
    setTabOrder(txtFaturaNo, txtTarih);
    setTabOrder(txtTarih, txtAciklama);
    setTabOrder(txtAciklama, txtTutar);
    setTabOrder(txtTutar, txtBMOran);
    setTabOrder(txtBMOran, txtMasraf);
    setTabOrder(txtMasraf, txtPul);
    setTabOrder(txtPul, cmdExit);
    setTabOrder(cmdExit, cmdSave);
    setTabOrder(cmdSave, cmdYazdir);
    setTabOrder(cmdYazdir, cmdFatNo);

    TarihKutusuKur(txtTarih);
    ui::setValidator(txtTarih, [this] { return txtTarih_Validate(); });
    sayiKutusu(txtTutar);   // typed here; the contract window's amount is locked
    // The amount recomputes on leaving the box, not on each key. Formatting comes first, so
    // Hesapla reads the final text.
    odakKaybi(txtTutar, [this] {
        // An amount never typed stays empty (not 0,00), so that the save refuses it.
        if (!txtTutar->text().trimmed().isEmpty())
            paraBicimi(txtTutar);
        Hesapla();
    });
    connect(txtBMOran, &QLineEdit::textChanged, this, [this] { Hesapla(); });
    odakKaybi(txtBMOran, [this] { Hesapla(); });
    connect(txtMasraf, &QLineEdit::textChanged, this, [this] { Hesapla(); });
    odakKaybi(txtMasraf, [this] { paraBicimi(txtMasraf); });
    // The stamp box's zero put in at the load computes nothing; the operator's typing does.
    connect(txtPul, &QLineEdit::textEdited, this, [this] { Hesapla(); });
}

// Loads at the first show only, so showing the window again does not reset the boxes.
void frmFaturaEk::showEvent(QShowEvent* event)
{
    FaturaPenceresi::showEvent(event);
    if (yuklendi_)
        return;
    yuklendi_ = true;
    Form_Load();
}

void frmFaturaEk::Form_Load()
{
    txtPul->setText(TutarBicim(QStringLiteral("0")));
    if (!ProgramAyarlari.PulBedeli) {
        lblPul->hide();
        txtPul->hide();
    }
    ortala(8175, 7080);
    // Laid out once at this size; resizing the window then moves no control.
    if (QLayout* l = layout()) {
        // Must follow the hiding of the stamp row and the resize in ortala: once disabled, the
        // layout no longer reacts to either.
        l->activate();
        l->setEnabled(false);
    }
    txtFaturaSeri->setText(FirmaFaturaSeri);
    txtMusteriNo->setText(musteriNo_);
    musteriGoster(musteriNo_);
    // There is no stored invoice to print yet; a successful save enables the button.
    cmdYazdir->setEnabled(false);
    txtFaturaNo->setFocus();
}

bool frmFaturaEk::txtTarih_Validate() { return TarihKontrol2000(txtTarih); }

std::optional<qint64> frmFaturaEk::numaraBul() { return SerbestFaturaNoBul(db::Baglanti(), FirmaFaturaSeri); }

// A missing customer can surface twice with the same message: here, when the number does not
// parse, and after the save, when the result is MusteriYok.
bool frmFaturaEk::kaydet()
{
    if (txtFaturaNo->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Fatura Numarası Girmelisiniz!"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Hata"));
        txtFaturaNo->setFocus();
        return false;
    }
    seriDoldur();
    // An invoice naming nobody could never be printed.
    auto musteriYok = [] {
        ui::MsgBox(QStringLiteral("Müşteri Bulunamadı! Fatura Kaydedilemez."), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Hata"));
        return false;
    };
    const std::optional<qint64> musteri = TamSayi(txtMusteriNo->text());
    if (!musteri)
        return musteriYok();
    FaturaKaydi k;
    QString hata;
    // The true makes an empty amount a refusal, whereas the contract window counts it as 0.
    if (!kutuDegerleri(k, hata, true))
        return kayitReddi(hata, false);
    k.MusteriNo = *musteri;
    k.Aciklama = txtAciklama->text();
    try {
        const FaturaKayitSonucu sonuc = SerbestFaturaKaydet(db::Baglanti(), k);
        if (sonuc == FaturaKayitSonucu::MusteriYok)
            return musteriYok();
        if (sonuc != FaturaKayitSonucu::Kaydedildi)
            return kayitReddi(sonuc);
    } catch (const db::Error& e) {
        return kayitReddi(e.description(), false);
    }
    cmdYazdir->setEnabled(true);
    return true;
}

// The key is what the series and number boxes hold at this moment, so changing them after a save
// looks up a different invoice. A number that does not parse yields nullopt without a query.
std::optional<FaturaBaskisi> frmFaturaEk::baskiOku()
{
    const std::optional<qint64> no = TamSayi(txtFaturaNo->text());
    if (!no)
        return std::nullopt;
    return SerbestFaturaOku(db::Baglanti(), txtFaturaSeri->text(), *no);
}
