/*
 * Shows, saves, deletes and prints the invoice that belongs to one contract. The constructor
 * builds the controls; the first show runs Form_Load, which copies the contract's values out of
 * the contract window and then overlays those of a stored invoice, if there is one. From then on
 * SozlesmeID is the key for saving, deleting and reading the printout. Changes to rate, charge or
 * stamp run the shared Hesapla, and kaydet turns the boxes into a record. FaturaKayitli and the
 * print button follow whether a stored invoice was found or saved.
 */
#include "invoices/frmFatura.h"

#include "contracts/frmSozles.h"
#include "core/Ayarlar.h"
#include "core/Genel.h"
#include "core/Uygulama.h"
#include "core/Yuvarlama.h"
#include "platform/Controls.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

frmFatura::frmFatura(frmSozles* sozlesme) : FaturaPenceresi(sozlesme, false, "frmFatura"), sozlesme_(sozlesme)
{
    // A window of its own over the contract window, not a child of the frame.
    setWindowFlags(Qt::Dialog);
    kur();
}

// Called from the constructor, when the base class has already created the shared controls used
// here.
void frmFatura::kur()
{
    setWindowTitle(QStringLiteral("Fatura"));
    txtSozlesmeTutar = ui::named<QLineEdit>(this, "txtSozlesmeTutar");
    txtSozlesmeNo = ui::named<QLineEdit>(this, "txtSozlesmeNo");
    txtSozlesmeSeri = ui::named<QLineEdit>(this, "txtSozlesmeSeri");
    txtSozlesmeSeri->hide();
    cmdSil = ui::named<QPushButton>(this, "cmdSil", QStringLiteral("Sil"));
    cmdSil->setAutoDefault(false);
    lblPul->setText(QStringLiteral("Pul Bedeli:"));
    txtSozlesmeTutar->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::setTypicalText(txtSozlesmeTutar, ui::typicalAmount());
    ui::setTypicalText(txtSozlesmeNo, ui::typicalDigits(10));
    // The amount comes from the contract and is not typed, so txtTutar is locked here and gets
    // neither a validator nor a change handler.
    for (QLineEdit* k : {txtTarih, txtSozlesmeTutar, txtSozlesmeNo, txtTutar})
        salt(k);

    yerlestir(
        [this](QGridLayout* g) {
            g->addWidget(new QLabel(QStringLiteral("Tarih: "), this), 4, 0);
            g->addWidget(txtTarih, 4, 1);
            g->addWidget(new QLabel(QStringLiteral("Sözleşme Toplamı:"), this), 4, 3);
            g->addWidget(txtSozlesmeTutar, 4, 4);
            g->addWidget(new QLabel(QStringLiteral("Sözleşme No:"), this), 5, 0);
            g->addWidget(txtSozlesmeNo, 5, 1);
            g->addWidget(new QLabel(QStringLiteral("Tutar:"), this), 5, 3);
            g->addWidget(txtTutar, 5, 4);
        },
        {cmdYazdir, cmdSil, cmdSave, cmdExit}, {});

    // The calls must stay in this order, as each one places its second control after its first.
    // The locked boxes are left out, and Tab reaches Exit before Save.
    setTabOrder(txtFaturaNo, cmdFatNo);
    setTabOrder(cmdFatNo, txtBMOran);
    setTabOrder(txtBMOran, txtMasraf);
    setTabOrder(txtMasraf, txtPul);
    setTabOrder(txtPul, cmdExit);
    setTabOrder(cmdExit, cmdSave);
    setTabOrder(cmdSave, cmdYazdir);
    setTabOrder(cmdYazdir, cmdSil);

    // textChanged also fires for setText, so values written by the load or by paraBicimi recompute
    // like typed ones.
    connect(txtBMOran, &QLineEdit::textChanged, this, [this] { Hesapla(); });
    for (QLineEdit* k : {txtMasraf, txtPul}) {
        connect(k, &QLineEdit::textChanged, this, [this] { Hesapla(); });
        ui::selectAllOnFocus(k);
        odakKaybi(k, [k] { paraBicimi(k); });
    }
    connect(cmdSil, &QPushButton::clicked, this, [this] { cmdSil_Click(); });
}

// A window can be shown more than once. The flag keeps a later show from loading again and
// overwriting what the operator has typed.
void frmFatura::showEvent(QShowEvent* event)
{
    FaturaPenceresi::showEvent(event);
    if (yuklendi_)
        return;
    yuklendi_ = true;
    Form_Load();
}

void frmFatura::Form_Load()
{
    // Each box written fires its change handler, so Hesapla runs on half-filled boxes;
    // the last run counts.
    ortala(8175, 7200);
    txtPul->setText(TutarBicim(QStringLiteral("0")));
    txtSozlesmeTutar->setText(sozlesme_->txtTutar->text());
    if (ProgramAyarlari.PulBedeli) {
        try {
            // A contract total of 10000 gives 75 with two decimals. A total that is no number
            // leaves the zero written above, and a stored invoice replaces the value further down.
            txtPul->setText(SayiBicim(SayiCevir(txtSozlesmeTutar->text()) * 0.0075, 2));
        } catch (const DonusumHatasi&) {
        }
    } else {
        lblPul->hide();
        txtPul->hide();
    }
    txtFaturaSeri->setText(FirmaFaturaSeri);
    txtSozlesmeNo->setText(sozlesme_->txtSozlesmeNo->text());
    // A copy taken at load: save, delete and printout keep using this contract.
    SozlesmeID = sozlesme_->AktifSozlesmeID;
    txtSozlesmeSeri->setText(sozlesme_->txtOldSeriNo->text());
    txtMusteriNo->setText(sozlesme_->txtMusteriNo->text());
    txtTarih->setText(sozlesme_->txtTarih->text());
    txtTutar->setText(sozlesme_->txtFaizTutar->text());

    musteriGoster(txtMusteriNo->text());

    try {
        // Without a row the boxes keep the values of a new invoice: the rate from the constructor,
        // the computed stamp and an empty number.
        auto rs = db::Baglanti().query(QStringLiteral("SELECT BMVergisiYuzde, FaturaNo, TahsilMasrafi, PulBedeli, "
                                                      "FaturaSeri FROM Fatura WHERE SozlesmeID = ? LIMIT 1"),
                                       {qlonglong(SozlesmeID)});
        FaturaKayitli = !rs->eof();
        if (FaturaKayitli) {
            auto para = [](const QVariant& v) { return SayiBicim(v.isNull() ? 0.0 : v.toDouble(), 2); };
            // A NULL rate or number becomes an empty box, while a NULL amount is shown as zero
            // through para.
            txtBMOran->setText(rs->value(0).isNull() ? QString() : ui::formatGeneral(rs->value(0).toDouble()));
            txtFaturaNo->setText(rs->value(1).isNull() ? QString() : QString::number(rs->value(1).toLongLong()));
            txtMasraf->setText(para(rs->value(2)));
            txtPul->setText(para(rs->value(3)));
            const QString seri = rs->value(4).toString();
            txtFaturaSeri->setText(seri.trimmed().isEmpty() ? FirmaFaturaSeri : seri);
        }
    } catch (const db::Error& e) {
        // Not knowing whether the contract has an invoice, a save could add a second one.
        hataGoster(e.description());
        // This runs inside showEvent, so the closing is queued and happens once the window has
        // finished showing and the event loop runs.
        QMetaObject::invokeMethod(this, [this] { done(QDialog::Rejected); }, Qt::QueuedConnection);
        return;
    }
    cmdYazdir->setEnabled(FaturaKayitli);

    // Needed although the boxes have handlers: txtTutar has none, so for a new invoice the earlier
    // runs took place before the amount was there.
    Hesapla();

    // Must come after the print button was set from FaturaKayitli, because view-only mode
    // overrules it.
    if (ProgramAyarlari.SadeceGoster)
        for (QPushButton* b : {cmdSave, cmdSil, cmdYazdir})
            b->setEnabled(false);
    txtFaturaNo->setFocus();
}

std::optional<qint64> frmFatura::numaraBul()
{
    return SozlesmeFaturaNoBul(db::Baglanti(), FirmaFaturaSeri, Bugun());
}

// The grand total has two decimals in YTL mode and none otherwise.
int frmFatura::hane() const { return YTLModu ? 2 : 0; }

// Returns true only when the table reported Kaydedildi; the other paths show a message and return
// false. The series is filled again first, so a blank one is not stored.
bool frmFatura::kaydet()
{
    seriDoldur();
    if (txtFaturaNo->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Fatura Numarası Girmelisiniz!"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Hata"));
        txtFaturaNo->setFocus();
        return false;
    }
    FaturaKaydi k;
    QString hata;
    if (!kutuDegerleri(k, hata, false))
        return kayitReddi(hata, false);
    const std::optional<qint64> musteri = TamSayi(txtMusteriNo->text());
    if (!musteri)
        return kayitReddi(QStringLiteral("Müşteri numarası geçersiz: ") + txtMusteriNo->text(), false);
    k.MusteriNo = *musteri;
    k.SozlesmeSeri = txtSozlesmeSeri->text();
    // The contract number box may carry more than the number itself.
    static const QRegularExpression bas(QStringLiteral("^\\s*(\\d+)"));
    // Takes the leading digits: "1234/A" gives 1234, and " 57" gives 57. "A12" does not match and
    // leaves the contract number null.
    const QRegularExpressionMatch m = bas.match(txtSozlesmeNo->text());
    k.SozlesmeNo = m.hasMatch() ? QVariant(m.captured(1).toLongLong()) : QVariant();
    k.SozlesmeID = qlonglong(SozlesmeID);
    try {
        // Two kinds of failure arrive here: a result other than Kaydedildi, which carries its own
        // reason, and a db::Error, whose description is shown instead.
        const FaturaKayitSonucu sonuc = SozlesmeFaturasiKaydet(db::Baglanti(), k);
        if (sonuc != FaturaKayitSonucu::Kaydedildi)
            return kayitReddi(sonuc);
    } catch (const db::Error& e) {
        return kayitReddi(e.description(), false);
    }
    FaturaKayitli = true;
    cmdYazdir->setEnabled(!ProgramAyarlari.SadeceGoster);
    return true;
}

// Any answer but Yes leaves the invoice alone. The deletion goes by SozlesmeID; the number in the
// question is there for the operator.
void frmFatura::cmdSil_Click()
{
    if (ui::MsgBox(txtSozlesmeNo->text() + QStringLiteral(" Numaralı Sözleşme için Kesilen Fatura Silinecektir."),
                   ui::Buttons::YesNo, ui::Icon::None, QStringLiteral("ONAY"))
        != ui::Answer::Yes)
        return;
    try {
        SozlesmeFaturasiSil(db::Baglanti(), SozlesmeID);
    } catch (const db::Error& e) {
        hataGoster(e.description());
        return;
    }
    ui::MsgBox(QStringLiteral("Silindi"), ui::Buttons::Ok, ui::Icon::None, QStringLiteral("Fatura Sil"));
    // With the number box empty, kaydet refuses until a number is typed or proposed again.
    txtFaturaNo->clear();
}

// Reads the stored invoice by contract, so the printout does not depend on the texts in the boxes.
std::optional<FaturaBaskisi> frmFatura::baskiOku() { return SozlesmeFaturasiOku(db::Baglanti(), SozlesmeID); }
