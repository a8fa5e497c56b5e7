/*
 * Builds the controls that the contract invoice and the free invoice windows have in common and
 * does their shared work: computing, proposing a number, checking the boxes and starting the
 * printout. The constructor creates and wires those controls; a derived window then adds its own,
 * calls yerlestir once and connects its input boxes to Hesapla. Values live in the boxes as text:
 * Hesapla turns input text into result text, and kutuDegerleri parses both into a FaturaKaydi when
 * the derived kaydet runs. Storing, reading back and finding the largest number go through
 * virtuals.
 */
#include "invoices/FaturaPenceresi.h"

#include "core/Ayarlar.h"
#include "core/Genel.h"
#include "core/Uygulama.h"
#include "platform/Controls.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Windows.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

// Runs before the derived part exists, so nothing here may trigger Hesapla or FatNoBul, which call
// the pure virtuals hane and numaraBul. The handlers below are merely stored; the derived window
// is complete by the time one fires.
FaturaPenceresi::FaturaPenceresi(QWidget* parent, bool serbest, const char* ad) : QDialog(parent), serbest_(serbest)
{
    setObjectName(QString::fromLatin1(ad));
    setModal(true);
    setSizeGripEnabled(true);

    lblMusteri = ui::named<QLabel>(this, "lblMusteri", QStringLiteral("Müşteri No"));
    lblAdres = ui::named<QLabel>(this, "lblAdres", QStringLiteral("Müşteri No"));
    lblVergi = ui::named<QLabel>(this, "lblVergi", QStringLiteral("Müşteri No"));
    txtFaturaSeri = ui::textBox(this, "txtFaturaSeri", 2);
    txtFaturaNo = ui::named<QLineEdit>(this, "txtFaturaNo");
    cmdFatNo = ui::named<QPushButton>(this, "cmdFatNo", QStringLiteral("Fatura No Bul"));
    txtTarih = ui::named<QLineEdit>(this, "txtTarih");
    txtTutar = ui::named<QLineEdit>(this, "txtTutar");
    txtBMOran = ui::named<QLineEdit>(this, "txtBMOran");
    // Set before a change handler is connected, so it starts no computation. It is the rate of a
    // new invoice; frmFatura::Form_Load replaces it when the contract already has a stored one.
    txtBMOran->setText(QStringLiteral("5"));
    txtBMVergisi = ui::named<QLineEdit>(this, "txtBMVergisi");
    txtMasraf = ui::named<QLineEdit>(this, "txtMasraf");
    lblPul = ui::named<QLabel>(this, "lblPul");
    txtPul = ui::named<QLineEdit>(this, "txtPul");
    txtToplamOdeme = ui::named<QLineEdit>(this, "txtToplamOdeme");
    txtGenelToplam = ui::named<QLineEdit>(this, "txtGenelToplam");
    lblYazi = ui::named<QLabel>(this, "lblYazi");
    lblYazi->setWordWrap(true);
    lblYazi->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdYazdir = ui::named<QPushButton>(this, "cmdYazdir", QStringLiteral("Yazdır"));
    cmdSave = ui::named<QPushButton>(this, "cmdSave", QStringLiteral("Kaydet"));
    cmdExit = ui::named<QPushButton>(this, "cmdExit", QStringLiteral("Çıkış"));
    // Carries the customer number from the load to kaydet, which parses it back with TamSayi.
    txtMusteriNo = ui::named<QLineEdit>(this, "txtMusteriNo");
    txtMusteriNo->hide();

    ui::setTypicalText(txtTarih, ui::typicalDate());
    ui::setTypicalText(txtFaturaNo, ui::typicalDigits(10));
    ui::setTypicalText({txtTutar, txtBMVergisi, txtMasraf, txtPul, txtToplamOdeme, txtGenelToplam}, ui::typicalAmount());
    for (QLineEdit* k : {txtTutar, txtBMVergisi, txtMasraf, txtPul, txtToplamOdeme, txtGenelToplam})
        k->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Hesapla writes these three, so they are locked against typing.
    for (QLineEdit* k : {txtBMVergisi, txtToplamOdeme, txtGenelToplam})
        salt(k);
    txtFaturaSeri->setFocusPolicy(Qt::ClickFocus);
    // Enter presses no button here.
    for (QPushButton* b : {cmdFatNo, cmdYazdir, cmdSave, cmdExit}) {
        // Qt makes a push button inside a QDialog autoDefault from the start, so that flag has to
        // be cleared as well as the default one.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // Exit is exempt from validation, so that a box with a refused text does not keep the operator
    // in the window.
    ui::setCausesValidation(cmdExit, false);

    // Serves as a hook for leaving the box: it refills a blank series and accepts whatever is
    // there.
    ui::setValidator(txtFaturaSeri, [this] {
        seriDoldur();
        return true;
    });
    // Selects at most the first three characters: "5" is selected whole, of "12.5" just "12.". The
    // cast gives std::min two arguments of the same type.
    ui::onFocusIn(txtBMOran, [this] { txtBMOran->setSelection(0, std::min<int>(3, int(txtBMOran->text().size()))); });
    for (QLineEdit* k : {txtBMOran, txtMasraf, txtPul})
        sayiKutusu(k);

    connect(cmdFatNo, &QPushButton::clicked, this, [this] { FatNoBul(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdYazdir, &QPushButton::clicked, this, [this] { cmdYazdir_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
}

// Derived windows call this from change and focus handlers, so it often meets half-typed input. A
// DonusumHatasi is therefore an ordinary outcome: it blanks the results, and kutuDegerleri later
// refuses a save with blank computed boxes.
void FaturaPenceresi::Hesapla()
{
    // Copies taken before the zero is filled in below; after the nested run this one continues
    // with the empty charge text.
    const QString tutar = txtTutar->text(), masraf = txtMasraf->text(), pul = txtPul->text();
    if (masraf.isEmpty())
        txtMasraf->setText(QStringLiteral("0.00"));   // runs Hesapla once more through its change handler
    try {
        // hane() sets the decimals of the grand total, which is why each window has to supply it.
        const FaturaHesabi h = FaturaHesapla(tutar, txtBMOran->text(), masraf, pul, hane());
        txtBMVergisi->setText(h.bmVergisi);
        txtToplamOdeme->setText(h.toplamOdeme);
        txtGenelToplam->setText(h.genelToplam);
        lblYazi->setText(h.yazi);
    } catch (const DonusumHatasi&) {
        // Until the box holds a number again there is nothing to show.
        for (QLineEdit* k : {txtBMVergisi, txtToplamOdeme, txtGenelToplam})
            k->clear();
        lblYazi->clear();
    }
}

// Proposes the largest number found plus one, so 41 gives 42. The boxes change only after a number
// was found; on a database error or an empty result they keep their text.
void FaturaPenceresi::FatNoBul()
{
    std::optional<qint64> enBuyuk;
    try {
        enBuyuk = numaraBul();
    } catch (const db::Error& e) {
        hataGoster(e.description());
        return;
    }
    if (!enBuyuk) {
        ui::MsgBox(QStringLiteral("Hiç Fatura Kesmemissiniz"), ui::Buttons::Ok, ui::Icon::Critical);
        txtFaturaNo->setFocus();
        return;
    }
    // Both windows search with FirmaFaturaSeri, so the series must be written together with the
    // number, replacing a series typed by hand.
    txtFaturaSeri->setText(FirmaFaturaSeri);
    txtFaturaNo->setText(QString::number(*enBuyuk + 1));
}

void FaturaPenceresi::cmdYazdir_Click()
{
    if (ProgramAyarlari.SabitDuzen)
        FaturaYazdirSabit();
    else
        FaturaYazdir();
}

// Saving and reading go in as callbacks that end in the derived window's virtuals, so the same run
// serves both kinds of invoice. Apart from the layout object this equals FaturaYazdirSabit; only
// the general layout also depends on YTLModu.
void FaturaPenceresi::FaturaYazdir()
{
    FaturaYazdirCalistir([this] { return kaydet(); }, [this] { return baskiOku(); },
                         GenelFaturaDuzeni(ProgramAyarlari, serbest_, YTLModu), ProgramAyarlari.FaturaYazici);
}

void FaturaPenceresi::FaturaYazdirSabit()
{
    FaturaYazdirCalistir([this] { return kaydet(); }, [this] { return baskiOku(); },
                         SabitFaturaDuzeni(ProgramAyarlari, serbest_), ProgramAyarlari.FaturaYazici);
}

// Fills the three labels from the Musteri row. A text that is no whole number returns before the
// query, and an unknown number leaves the labels alone.
void FaturaPenceresi::musteriGoster(const QString& musteriNo)
{
    const std::optional<qint64> no = TamSayi(musteriNo);
    if (!no)
        return;
    try {
        auto rs = db::Baglanti().query(QStringLiteral("SELECT Soyadi, Adi, BabaAdi, Adres, Ilce, Il_Ad, VergiDairesi, "
                                                      "VergiKimlikNo FROM Musteri WHERE MusteriNo = ?"),
                                       {*no});
        if (rs->eof())
            return;
        auto v = [&](int i) { return rs->value(i).toString(); };
        lblMusteri->setText(v(0) + u' ' + v(1) + u' ' + v(2));
        // Address, two spaces, district, slash, province. The separators are added even when a
        // column is empty, so a missing province leaves a trailing slash.
        lblAdres->setText(v(3) + QStringLiteral("  ") + v(4) + u'/' + v(5));
        lblVergi->setText(v(6) + u'-' + v(7));
    } catch (const db::Error& e) {
        hataGoster(e.description());
    }
}

// A twip is 1/1440 inch, so a width of 8175 is about 5.7 inches. The resize has to come first
// because the centring uses the new size: a main window at x 100, 1000 wide, puts a 600 wide
// dialog at 100 + 500 - 300 = 300. Without a main window the position is left as it is.
void FaturaPenceresi::ortala(int genislik, int yukseklik)
{
    resize(ui::twipsToPixels(genislik), ui::twipsToPixels(yukseklik));
    if (QMainWindow* ana = ui::frame()) {
        const QRect f = ana->frameGeometry();
        move(f.topLeft() + QPoint(f.width() / 2 - frameGeometry().width() / 2,
                                  f.height() / 2 - frameGeometry().height() / 2));
    }
}

// Installs the grid as the window's layout, so it is called once, after the derived window has
// created its own controls. The grid has columns 0 to 4; ortaSatirlar must keep to rows 4 and 5,
// since the rows around them are filled here.
void FaturaPenceresi::yerlestir(const std::function<void(QGridLayout*)>& ortaSatirlar,
                                const QList<QPushButton*>& solda, const QList<QPushButton*>& sagda)
{
    auto* g = new QGridLayout(this);
    auto etiket = [this](const char* metin) { return new QLabel(QString::fromUtf8(metin), this); };
    g->addWidget(etiket("Sayın:"), 0, 0);
    g->addWidget(lblMusteri, 0, 1, 1, 4);
    g->addWidget(lblAdres, 1, 1, 1, 4);
    g->addWidget(lblVergi, 2, 1, 1, 4);
    g->addWidget(etiket("Fatura No:"), 3, 0);
    auto* no = new QHBoxLayout;
    txtFaturaSeri->setFixedWidth(40);
    no->addWidget(txtFaturaSeri);
    no->addWidget(txtFaturaNo);
    no->addWidget(cmdFatNo);
    no->addStretch(1);
    g->addLayout(no, 3, 1, 1, 4);
    ortaSatirlar(g);
    g->addWidget(etiket("B.M. Vergi Oranı:"), 6, 0);
    auto* oran = new QHBoxLayout;
    txtBMOran->setFixedWidth(50);
    oran->addWidget(txtBMOran);
    oran->addWidget(txtBMVergisi);
    g->addLayout(oran, 6, 1);
    g->addWidget(etiket("Tahsil Masrafı:"), 7, 0);
    g->addWidget(txtMasraf, 7, 1);
    g->addWidget(lblPul, 8, 0);
    g->addWidget(txtPul, 8, 1);
    g->addWidget(etiket("Toplam Müşteri Ödemesi:"), 9, 0);
    g->addWidget(txtToplamOdeme, 9, 1);
    g->addWidget(etiket("Genel Toplam:"), 10, 3);
    g->addWidget(txtGenelToplam, 10, 4);
    g->addWidget(etiket("Yalnız"), 11, 0, Qt::AlignTop);
    lblYazi->setMinimumHeight(2 * fontMetrics().height());
    g->addWidget(lblYazi, 11, 1, 1, 4);
    auto* alt = new QHBoxLayout;
    for (QPushButton* b : solda)
        alt->addWidget(b);
    alt->addStretch(1);
    for (QPushButton* b : sagda)
        alt->addWidget(b);
    g->addLayout(alt, 12, 0, 1, 5);
    // Column 2 alone stretches, so extra width goes between the left boxes and the right-hand pair
    // in columns 3 and 4.
    g->setColumnStretch(2, 1);
    g->setRowStretch(11, 1);   // a taller window gives the words the room
}

// The box itself decides the rule: the rate box is tested with FaturaOrani, the others with
// FaturaTutari. The choice is made once here and captured by the validator.
void FaturaPenceresi::sayiKutusu(QLineEdit* kutu)
{
    const bool oran = kutu == txtBMOran;
    ui::setValidator(kutu, [kutu, oran] {
        if (oran ? FaturaOrani(kutu->text()).has_value() : FaturaTutari(kutu->text()).has_value())
            return true;
        ui::MsgBox(QStringLiteral("Bir Miktar Girmelisiniz"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("UYARI"));
        return false;
    });
}

// Holds one action per box: a second call for the same box replaces the first. Work that belongs
// together, such as formatting and then computing, must go into a single f.
void FaturaPenceresi::odakKaybi(QLineEdit* kutu, std::function<void()> f)
{
    odakKaybi_[kutu] = std::move(f);
    kutu->installEventFilter(this);
}

// Writing the text emits textChanged when it differs from the old one, so in a box wired to
// Hesapla the formatting also recomputes.
void FaturaPenceresi::paraBicimi(QLineEdit* kutu)
{
    try {
        kutu->setText(TutarBicim(kutu->text()));
    } catch (const DonusumHatasi&) {
    }
}

void FaturaPenceresi::seriDoldur()
{
    if (txtFaturaSeri->text().trimmed().isEmpty())
        txtFaturaSeri->setText(FirmaFaturaSeri);
}

void FaturaPenceresi::salt(QLineEdit* kutu)
{
    ui::setLocked(kutu, true);
    kutu->setFocusPolicy(Qt::ClickFocus);
}

// "05.03.2024" gives day 5, month 3, year 2024; the characters between the parts are not looked
// at. Text that is short or not numeric gives a null QDate, and a month 13 an invalid one.
QDate FaturaPenceresi::kutuTarihi() const
{
    const QString s = txtTarih->text();
    bool g = false, a = false, y = false;
    const int gun = s.mid(0, 2).toInt(&g), ay = s.mid(3, 2).toInt(&a), yil = s.mid(6, 4).toInt(&y);
    return g && a && y ? QDate(yil, ay, gun) : QDate();
}

// Checks number, amount, rate and then the table of amounts, stopping at the first failure. By
// then k may be partly filled, so the caller must drop it when the result is false. Customer and
// contract fields are left to the caller.
bool FaturaPenceresi::kutuDegerleri(FaturaKaydi& k, QString& hata, bool tutarGerekli) const
{
    const std::optional<qint64> no = TamSayi(txtFaturaNo->text());
    if (!no) {
        hata = QStringLiteral("Fatura numarası tam sayı değil: ") + txtFaturaNo->text();
        return false;
    }
    if (tutarGerekli && txtTutar->text().trimmed().isEmpty()) {
        hata = QStringLiteral("Tutar girilmemiş.");
        return false;
    }
    k.FaturaSeri = txtFaturaSeri->text();
    k.FaturaNo = *no;
    k.Tarih = kutuTarihi();
    const std::optional<double> oran = FaturaOrani(txtBMOran->text());
    if (!oran) {
        hata = QStringLiteral("B.M. Vergi Oranı geçerli bir oran değil: ") + txtBMOran->text();
        return false;
    }
    k.BMVergisiYuzde = *oran;
    // The typed boxes first, so that the reason names the box the operator can mend; the
    // computed boxes are empty only when Hesapla could not compute them.
    const struct {
        // Pairs a box with the field of k it fills, so the loop below can parse, report and store
        // the six amounts in one way.
        QLineEdit* kutu;
        double* deger;
        const char* ad;
        bool hesaplanan;
    } tutarlar[] = {{txtTutar, &k.Tutar, "Tutar", false},
                    {txtMasraf, &k.TahsilMasrafi, "Tahsil Masrafı", false},
                    {txtPul, &k.PulBedeli, "Pul", false},
                    {txtBMVergisi, &k.BMVergisi, "B.M. Vergisi", true},
                    {txtToplamOdeme, &k.ToplamMasraf, "Toplam Müşteri Ödemesi", true},
                    {txtGenelToplam, &k.ToplamTutar, "Genel Toplam", true}};
    for (const auto& t : tutarlar) {
        const std::optional<double> v = FaturaTutari(t.kutu->text());
        // FaturaTutari takes an empty text as 0, which suits a typed box but would store a failed
        // computation as zero. Hence the separate test for empty computed boxes.
        if (!v || (t.hesaplanan && t.kutu->text().isEmpty())) {
            hata = QString::fromUtf8(t.ad) + QStringLiteral(" geçerli bir tutar değil: ") + t.kutu->text();
            return false;
        }
        *t.deger = *v;
    }
    k.Yaziyla = YaziylaMetni(lblYazi->text());
    return true;
}

bool FaturaPenceresi::kayitReddi(const QString& neden, bool numara)
{
    ui::MsgBox(QStringLiteral("Kayıt Eklenemedi! Lütfen Bilgileri Kontol Edin!\n") + neden, ui::Buttons::Ok,
               ui::Icon::Critical, numara ? QStringLiteral("Çift Fatura Numarası") : QStringLiteral("Hata"));
    return false;
}

void FaturaPenceresi::hataGoster(const QString& aciklama)
{
    ui::MsgBox(aciklama, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("HATA"));
}

// Runs the stored action before the box handles the event itself. The event is then passed on
// through the base class, so the box still gets its normal focus handling.
bool FaturaPenceresi::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        auto it = odakKaybi_.find(watched);
        if (it != odakKaybi_.end())
            it->second();
    }
    return QDialog::eventFilter(watched, event);
}

void FaturaPenceresi::keyPressEvent(QKeyEvent* event)
{
    // Esc does not close the window and Enter presses no button.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // QDialog would reject on Esc and click the default button on Enter. Accepting the event
        // also stops it from travelling on to the parent.
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
