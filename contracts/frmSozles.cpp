/*
 * Shows, enters, changes and deletes contracts and their documents in one window. liste_ holds the
 * contract keys in display order and konum_ the place in it; navigation changes konum_ and calls
 * Goster, which reads that contract afresh and sets boxes, buttons and document grid. SozlesmeModu
 * decides what a save does (2 inserts, otherwise it updates) and BelgeModu what the document
 * button does (1 updates, otherwise it inserts). Document writes go through belgeYazVeKaydet,
 * which saves the header in the same transaction because its amounts depend on the documents. The
 * invoice window, the search, "Bordro" and printing are functions registered from outside.
 */
#include "contracts/frmSozles.h"

#include "contracts/BelgeListesi.h"
#include "contracts/Hesaplama.h"
#include "core/Ayarlar.h"
#include "core/Genel.h"
#include "core/Uygulama.h"
#include "core/Yuvarlama.h"
#include "customers/MusteriKayit.h"
#include "customers/MusteriListeModeli.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Grid.h"
#include "platform/Turkish.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <future>
#include <limits>
#include <optional>

namespace {

// kBos, kEdit and kNormal are the states KontrolButon tells apart: no contract to show, an open
// entry, a stored contract on display.
const QString kBos = QStringLiteral("Bos");
const QString kEdit = QStringLiteral("Edit");
const QString kNormal = QStringLiteral("Normal");
const QString kSenet = QStringLiteral("Senet");
// Name of a property on the amount boxes: true once the user has typed in the box since it got the
// focus.
const char* const kYazildi = "doruvalYazildi";

// Milliseconds in one step of Bekle, shared by all windows; 0 or less makes Bekle return at once.
int g_bekleAdimi = 1000;

// A local static is built at its first use, so a registration made while other sources are still
// initialising finds it ready. The same holds for the three functions below.
std::function<QDialog*(frmSozles*)>& faturaPenceresi()
{
    static std::function<QDialog*(frmSozles*)> f;
    return f;
}
std::function<void(frmSozles*)>& sozlesmeBul()
{
    static std::function<void(frmSozles*)> f;
    return f;
}
std::function<void(frmSozles*)>& sozlesmeBordro()
{
    static std::function<void(frmSozles*)> f;
    return f;
}
std::function<void(frmSozles*, bool)>& sozlesmeYazici()
{
    static std::function<void(frmSozles*, bool)> f;
    return f;
}

QString metin(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

bool bosMu(const QLineEdit* t) { return t->text().trimmed().isEmpty(); }

// A number as the save and the document checks judge it: not empty, and a number in the
// user's format.
bool sayiMi(const QString& s)
{
    if (s.trimmed().isEmpty())
        return false;
    try {
        // The value itself is not needed; the exception is the answer "no".
        SayiCevir(s.trimmed());
        return true;
    } catch (const DonusumHatasi&) {
        return false;
    }
}

QDate kutuTarihi(const QLineEdit* t) { return TarihCevir(t->text()); }

void kilitle(QLineEdit* t, bool kilitli)
{
    ui::setLocked(t, kilitli);
    // A locked box still takes the focus by mouse, but Tab passes over it.
    t->setFocusPolicy(kilitli ? Qt::ClickFocus : Qt::StrongFocus);
}

// A box whose leaving is a real leaving (not a message box or a list popup taking the focus).
bool gercekAyrilis(QEvent* e)
{
    // The cast relies on the caller having checked that this is a focus event.
    const auto r = static_cast<QFocusEvent*>(e)->reason();
    return r != Qt::PopupFocusReason && r != Qt::ActiveWindowFocusReason;
}

void hataMesaji(const QString& aciklama, const QString& baslik)
{
    ui::MsgBox(QStringLiteral("Bir Hata Oldu, Lütfen Bilgileri Kontrol Edin") + u'\n' + aciklama, ui::Buttons::Ok,
               ui::Icon::Critical, baslik);
}

// A handler's failing statement is reported and the command abandoned; nothing escapes
// into the event loop.
void guvenli(const std::function<void()>& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        hataMesaji(e.description(), QStringLiteral("Hata"));
    } catch (const DonusumHatasi& e) {
        hataMesaji(e.metin, QStringLiteral("Hata"));
    }
}

} // namespace

// Registering again replaces the earlier function. Without one, "Fatura" is disabled, and the
// search, "Bordro" and print commands return without doing anything.
void FaturaPenceresiKaydet(std::function<QDialog*(frmSozles*)> yap) { faturaPenceresi() = std::move(yap); }
void SozlesmeBulKaydet(std::function<void(frmSozles*)> bul) { sozlesmeBul() = std::move(bul); }
void SozlesmeBordroKaydet(std::function<void(frmSozles*)> bordro) { sozlesmeBordro() = std::move(bordro); }
void SozlesmeYaziciKaydet(std::function<void(frmSozles*, bool)> yazdir) { sozlesmeYazici() = std::move(yazdir); }

void frmSozles::BekleAdimiAyarla(int ms) { g_bekleAdimi = ms; }
int frmSozles::BekleAdimi() { return g_bekleAdimi; }

// kur has to come first, because Form_Load fills the controls it creates.
frmSozles::frmSozles(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmSozles"));
    kur();
    Form_Load();
}

frmSozles::~frmSozles()
{
    // The children go after this window's members: nothing of theirs may call back now.
    for (QObject* o : findChildren<QObject*>()) {
        QObject::disconnect(o, nullptr, this, nullptr);
        o->removeEventFilter(this);
    }
    // belgeler_ is a member and goes before the grid, which is a child widget, so the grid is
    // detached here.
    if (dGridDetay)
        dGridDetay->setDataSource(nullptr);
}

// Builds the whole window in one pass, from the frames to the connections. Some steps depend on
// earlier ones: sozlesmeAlani, for instance, uses the labels collected in etiketler_, so the size
// policies can be set only after all of them exist.
void frmSozles::kur()
{
    auto* ana = new QVBoxLayout(this);
    ana->setContentsMargins(6, 4, 6, 6);
    ana->setSpacing(4);
    // Each label is remembered in etiketler_, so that Gorunum hides and shows it with the rest of
    // the contract area.
    auto etiket = [this](QWidget* ebeveyn, const QString& yazi) {
        auto* l = new QLabel(yazi, ebeveyn);
        etiketler_.push_back(l);
        return l;
    };

    // Customer frame.
    frmSearch = new QGroupBox(QStringLiteral("Müşteri"), this);
    frmSearch->setObjectName(QStringLiteral("frmSearch"));
    Label1 = etiket(frmSearch, QStringLiteral("Soyad, Ad:"));
    Label1->setObjectName(QStringLiteral("Label1"));
    cmbAd = ui::named<QComboBox>(frmSearch, "cmbAd");
    adModel_ = new MusteriListeModeli(this);
    AdListesiKur(cmbAd, adModel_);
    // The width follows the minimum length set below and not the longest name, so a long customer
    // name does not widen the window.
    cmbAd->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbAd->setMinimumContentsLength(20);
    cmdMusDetay = Dugme(frmSearch, "cmdMusDetay", QStringLiteral("?"));
    cmdMusDetay->setFixedWidth(28);
    auto* musteri = new QHBoxLayout(frmSearch);
    musteri->setContentsMargins(6, 2, 6, 4);
    musteri->addWidget(Label1);
    musteri->addWidget(cmbAd, 1);
    musteri->addWidget(cmdMusDetay);
    cmdBilgiGoster = Dugme(this, "cmdBilgiGoster", QStringLiteral("&Müşterinin Sözleşmelerini  Göster"));
    cmdFind = Dugme(this, "cmdFind", QStringLiteral("Sözleşme Ara"));
    auto* ust = new QHBoxLayout;
    ust->addWidget(frmSearch, 1);
    ust->addWidget(cmdBilgiGoster);
    ust->addWidget(cmdFind);
    ana->addLayout(ust);

    // Header, in entry order.
    txtTarih = Kutu(this, "txtTarih");
    txtSozlesmeNo = Kutu(this, "txtSozlesmeNo", 10);
    cmdSozNoBul = Dugme(this, "cmdSozNoBul", QStringLiteral("?"));
    cmdSozNoBul->setFixedWidth(28);
    Frame1 = new QGroupBox(QStringLiteral("Oranlar"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    txtFaizOran = Kutu(Frame1, "txtFaizOran", 10);
    txtGecikmeOran = Kutu(Frame1, "txtGecikmeOran", 10);
    txtIskontoOran = Kutu(Frame1, "txtIskontoOran", 10);
    txtValor = Kutu(this, "txtValor", 2);
    chkHesapla = ui::named<QCheckBox>(this, "chkHesapla", QStringLiteral("Hesapla"));
    txtTutar = Kutu(this, "txtTutar", 20);
    txtFaizTutar = Kutu(this, "txtFaizTutar", 20);
    txtOdenecek = Kutu(this, "txtOdenecek", 20);
    lblFaizGun = ui::named<QLabel>(this, "lblFaizGun");
    // Made without etiket, so it has to be added by hand to be hidden with the others.
    etiketler_.push_back(lblFaizGun);
    lblToplam = ui::named<QLabel>(this, "lblToplam");
    etiketler_.push_back(lblToplam);
    txtOldSeriNo = Kutu(this, "txtOldSeriNo");
    txtMusteriNo = Kutu(this, "txtMusteriNo");
    // The user does not see these two; txtMusteriNo carries the chosen customer's number from the
    // name list to the listing and the save.
    txtOldSeriNo->hide();
    txtMusteriNo->hide();

    auto* oranlar = new QGridLayout(Frame1);
    oranlar->setContentsMargins(6, 2, 6, 4);
    oranlar->addWidget(etiket(Frame1, QStringLiteral("Faiz:")), 0, 0);
    oranlar->addWidget(txtFaizOran, 0, 1);
    oranlar->addWidget(etiket(Frame1, QStringLiteral("Gecikme:")), 1, 0);
    oranlar->addWidget(txtGecikmeOran, 1, 1);
    oranlar->addWidget(etiket(Frame1, QStringLiteral("İskonto:")), 2, 0);
    oranlar->addWidget(txtIskontoOran, 2, 1);

    auto* baslik = new QGridLayout;
    baslik->setHorizontalSpacing(6);
    baslik->setVerticalSpacing(2);
    auto* noSatiri = new QHBoxLayout;
    noSatiri->addWidget(txtSozlesmeNo, 1);
    noSatiri->addWidget(cmdSozNoBul);
    baslik->addWidget(etiket(this, QStringLiteral("Tarih:")), 0, 0);
    baslik->addWidget(txtTarih, 0, 1);
    baslik->addWidget(etiket(this, QStringLiteral("Sözleşme No:")), 1, 0);
    baslik->addLayout(noSatiri, 1, 1);
    baslik->addWidget(etiket(this, QStringLiteral("Valör:")), 2, 0);
    baslik->addWidget(txtValor, 2, 1);
    baslik->addWidget(chkHesapla, 3, 1);
    baslik->addWidget(Frame1, 0, 2, 4, 1);
    baslik->addWidget(etiket(this, QStringLiteral("Tutar:")), 0, 3);
    baslik->addWidget(txtTutar, 0, 4);
    baslik->addWidget(etiket(this, QStringLiteral("Faiz Tutar:")), 1, 3);
    baslik->addWidget(txtFaizTutar, 1, 4);
    baslik->addWidget(etiket(this, QStringLiteral("ÖdenecekTutar:")), 2, 3);
    baslik->addWidget(txtOdenecek, 2, 4);
    baslik->addWidget(lblFaizGun, 3, 4);
    baslik->setColumnStretch(1, 1);
    baslik->setColumnStretch(4, 1);
    ana->addLayout(baslik);

    // Documents.
    frmCek = new QGroupBox(QStringLiteral("Belge  Giriş - Düzeltme"), this);
    frmCek->setObjectName(QStringLiteral("frmCek"));
    cmbTip = ui::named<QComboBox>(frmCek, "cmbTip");
    cmbTip->addItem(QStringLiteral("Çek"));
    cmbTip->addItem(kSenet);
    // No type at first; CekBosalt and cmdDetayEkle_Click fall back to "Çek" when none has been
    // chosen.
    cmbTip->setCurrentIndex(-1);
    txtKesideci = Kutu(frmCek, "txtKesideci", 50);
    txtBanka = Kutu(frmCek, "txtBanka", 20);
    txtSube = Kutu(frmCek, "txtSube", 20);
    txtHesapNo = Kutu(frmCek, "txtHesapNo", 20);
    txtCekNo = Kutu(frmCek, "txtCekNo", 20);
    txtVade = Kutu(frmCek, "txtVade");
    txtGun = Kutu(frmCek, "txtGun", 3);
    txtMeblag = Kutu(frmCek, "txtMeblag");
    txtGun->setText(QStringLiteral("0"));
    ui::setTypicalText({txtTarih, txtVade}, ui::typicalDate());
    ui::setTypicalText({txtTutar, txtFaizTutar, txtOdenecek, txtMeblag}, ui::typicalAmount());
    ui::setTypicalDigits({txtSozlesmeNo, txtValor, txtHesapNo, txtCekNo, txtGun});
    // The names keep room for a usual one beside the long numbers.
    ui::setTypicalText(txtKesideci, QStringLiteral("Ahmet Yılmaz"));
    ui::setTypicalText(txtBanka, QStringLiteral("İş Bankası"));
    ui::setTypicalText(txtSube, QStringLiteral("Kadıköy"));
    cmbDoviz = ui::named<QComboBox>(frmCek, "cmbDoviz");
    cmdDetayEkle = Dugme(frmCek, "cmdDetayEkle", QStringLiteral("Ekle"));
    cmdVazgec = Dugme(frmCek, "cmdVazgec", QStringLiteral("Vazgeç"));
    cmdDetaySil = Dugme(frmCek, "cmdDetaySil", QStringLiteral("Sil"));
    cmdCekDuzelt = Dugme(frmCek, "cmdCekDuzelt", QStringLiteral("DÜZELT"));
    auto* belge = new QGridLayout(frmCek);
    belge->setContentsMargins(6, 2, 6, 4);
    belge->setHorizontalSpacing(4);
    belge->setVerticalSpacing(1);
    int sutun = 0;
    // Puts a label over its input and moves one column on.
    auto alan = [&](const QString& yazi, QWidget* w) {
        belge->addWidget(etiket(frmCek, yazi), 0, sutun);
        belge->addWidget(w, 1, sutun++);
    };
    alan(QStringLiteral("Belge Tipi:"), cmbTip);
    alan(QStringLiteral("Keşideci:"), txtKesideci);
    alan(QStringLiteral("Banka:"), txtBanka);
    alan(QStringLiteral("Şube:"), txtSube);
    alan(QStringLiteral("Hesap No:"), txtHesapNo);
    alan(QStringLiteral("Çek No:"), txtCekNo);
    alan(QStringLiteral("Vade:"), txtVade);
    alan(QStringLiteral("Gün:"), txtGun);
    alan(QStringLiteral("Meblağ:"), txtMeblag);
    belge->addWidget(cmbDoviz, 1, sutun++);
    auto* belgeDugmeleri = new QHBoxLayout;
    for (QPushButton* b : {cmdDetayEkle, cmdVazgec, cmdDetaySil, cmdCekDuzelt})
        belgeDugmeleri->addWidget(b);
    belgeDugmeleri->addStretch(1);
    // Nine labelled inputs and cmbDoviz bring sutun to 10, so the button row spans the whole grid.
    belge->addLayout(belgeDugmeleri, 2, 0, 1, sutun);
    belge->setColumnStretch(1, 3);
    for (int i = 2; i < sutun; ++i)
        belge->setColumnStretch(i, 1);
    ana->addWidget(frmCek);

    dGridDetay = ui::named<ui::DataGrid>(this, "dGridDetay");
    // The key and the number stay out of sight here.
    std::vector<ui::GridColumn> sutunlar = BelgeSutunlari();
    // The indexes rely on BelgeSutunlari starting with these two columns.
    sutunlar[0].visible = false;
    sutunlar[1].visible = false;
    dGridDetay->setColumns(sutunlar);
    ana->addWidget(dGridDetay, 1);

    cmdFirst = Dugme(this, "cmdFirst", QStringLiteral("<<"));
    cmdPrev = Dugme(this, "cmdPrev", QStringLiteral("<"));
    cmdNext = Dugme(this, "cmdNext", QStringLiteral(">"));
    cmdLast = Dugme(this, "cmdLast", QStringLiteral(">>"));
    cmdNew = Dugme(this, "cmdNew", QStringLiteral("&Yeni Sözleşme Gir"));
    cmdEdit = Dugme(this, "cmdEdit", QStringLiteral("Değiştir"));
    cmdSave = Dugme(this, "cmdSave", QStringLiteral("&Kaydet"));
    cmdCancel = Dugme(this, "cmdCancel", QStringLiteral("&Vazgeç"));
    cmdSil = Dugme(this, "cmdSil", QStringLiteral("Sil"));
    cmdFatura = Dugme(this, "cmdFatura", QStringLiteral("Fatura"));
    cmdYazdir = Dugme(this, "cmdYazdir", QStringLiteral("Yazdır"));
    cmdBordro = Dugme(this, "cmdBordro", QStringLiteral("Bordro"));
    cmdExit = Dugme(this, "cmdExit", QStringLiteral("&Çıkış"));
    auto* alt = new QHBoxLayout;
    for (QPushButton* b : {cmdFirst, cmdPrev, cmdNext, cmdLast}) {
        b->setFixedWidth(32);
        alt->addWidget(b);
    }
    alt->addWidget(lblToplam);
    alt->addStretch(1);
    // Each command is as wide as its caption needs, and the window never gets narrower than
    // its controls, so no caption is cut.
    for (QPushButton* b : {cmdNew, cmdEdit, cmdSave, cmdCancel, cmdSil, cmdFatura, cmdYazdir, cmdBordro, cmdExit}) {
        // The "&" marks the shortcut letter and takes no width, so it is removed before measuring;
        // 16 pixels are left around the text.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(QString(b->text()).remove(u'&')) + 16);
        alt->addWidget(b);
    }
    ana->addLayout(alt);
    ana->setSizeConstraint(QLayout::SetMinimumSize);

    tmrBekle = new QTimer(this);
    tmrBekle->setObjectName(QStringLiteral("tmrBekle"));
    tmrBekle->setInterval(1000);
    // One timeout is one step; Bekle watches the counter.
    connect(tmrBekle, &QTimer::timeout, this, [this] { ++timerSayac_; });

    // Colours: the window light orange, the document frame light yellow.
    const QColor turuncu(255, 192, 128);
    ArkaPlan(this, turuncu);
    for (QWidget* w : std::initializer_list<QWidget*>{frmSearch, Frame1})
        ArkaPlan(w, turuncu);
    ArkaPlan(frmCek, QColor(255, 255, 192));

    // The hidden contract area keeps its place, so the window does not jump while a customer is chosen.
    for (QWidget* w : sozlesmeAlani()) {
        QSizePolicy sp = w->sizePolicy();
        sp.setRetainSizeWhenHidden(true);
        w->setSizePolicy(sp);
    }

    // The amount boxes start locked and out of the tab order.
    for (QLineEdit* t : {txtTutar, txtFaizTutar, txtOdenecek})
        kilitle(t, true);

    // Box events.
    TarihKutusuKur(txtTarih);
    ui::setValidator(txtTarih, [this] { return TarihKontrol(txtTarih); });
    ui::setValidator(txtVade, [this] { return TarihKontrol(txtVade); });
    for (QLineEdit* t : {txtSozlesmeNo, txtFaizOran, txtGecikmeOran, txtIskontoOran, txtTutar, txtFaizTutar,
                         txtOdenecek, txtKesideci, txtBanka, txtSube, txtHesapNo, txtCekNo, txtVade, txtGun,
                         txtMeblag}) {
        const QString ad = t->objectName();
        ui::onFocusIn(t, [this, ad] { TumunuSec(ad); });
    }
    for (QLineEdit* t : {txtFaizOran, txtGecikmeOran, txtIskontoOran})
        ui::setValidator(t, [t] {
            // Rewrites the rate text and accepts it in any case. A rate that is still no number is
            // refused by SozlesmeKaydet.
            t->setText(FaizOranKurali(t->text()));
            return true;
        });
    for (QLineEdit* t : {txtTutar, txtFaizTutar, txtOdenecek, txtMeblag}) {
        ui::setValidator(t, [this, t] { return tutarDogrula(t); });
        // Each visit starts as "not typed". textEdited reports the user's typing and not setText,
        // so texts filled in by the program leave the mark alone.
        ui::onFocusIn(t, [t] { t->setProperty(kYazildi, false); });
        connect(t, &QLineEdit::textEdited, this, [t] { t->setProperty(kYazildi, true); });
    }
    // These boxes need their leaving and their key releases seen by eventFilter, which passes them
    // to kutuAyrildi and anahtarBirakildi.
    for (QLineEdit* t : {txtTutar, txtFaizTutar, txtOdenecek, txtMeblag, txtValor, txtGun, txtKesideci, txtBanka,
                         txtSube, txtHesapNo})
        t->installEventFilter(this);
    cmbTip->installEventFilter(this);

    // "Vazgeç" works whatever a box holds.
    ui::setCausesValidation(cmdCancel, false);
    ui::setCausesValidation(cmdVazgec, false);

    ui::setValidator(cmbAd, [this] { return cmbAd_Validate(); });
    ui::onFocusIn(cmbAd, [this] { cmbAd_GotFocus(); });
    // adSecili_ follows the user: picking a row sets it, typing in the edit field sets it to -1. A
    // typed name thus does not count as a customer until a row is picked.
    connect(cmbAd, &QComboBox::activated, this, [this](int i) { adSecili_ = i; });
    connect(cmbAd->lineEdit(), &QLineEdit::textEdited, this, [this] { adSecili_ = -1; });

    connect(cmdBilgiGoster, &QPushButton::clicked, this, [this] { guvenli([this] { cmdBilgiGoster_Click(); }); });
    connect(cmdMusDetay, &QPushButton::clicked, this, [this] { guvenli([this] { cmdMusDetay_Click(); }); });
    connect(cmdFind, &QPushButton::clicked, this, [this] { guvenli([this] { cmdFind_Click(); }); });
    connect(cmdFirst, &QPushButton::clicked, this, [this] { guvenli([this] { cmdFirst_Click(); }); });
    connect(cmdPrev, &QPushButton::clicked, this, [this] { guvenli([this] { cmdPrev_Click(); }); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { guvenli([this] { cmdNext_Click(); }); });
    connect(cmdLast, &QPushButton::clicked, this, [this] { guvenli([this] { cmdLast_Click(); }); });
    connect(cmdNew, &QPushButton::clicked, this, [this] { guvenli([this] { cmdNew_Click(); }); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { guvenli([this] { cmdEdit_Click(); }); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { guvenli([this] { cmdSave_Click(); }); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { guvenli([this] { cmdCancel_Click(); }); });
    connect(cmdSil, &QPushButton::clicked, this, [this] { guvenli([this] { cmdSil_Click(); }); });
    connect(cmdFatura, &QPushButton::clicked, this, [this] { guvenli([this] { cmdFatura_Click(); }); });
    connect(cmdYazdir, &QPushButton::clicked, this, [this] { guvenli([this] { cmdYazdir_Click(); }); });
    connect(cmdBordro, &QPushButton::clicked, this, [this] { guvenli([this] { cmdBordro_Click(); }); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { guvenli([this] { close(); }); });
    connect(cmdSozNoBul, &QPushButton::clicked, this, [this] { guvenli([this] { SozNoBul(); }); });
    connect(chkHesapla, &QCheckBox::clicked, this, [this] { guvenli([this] { chkHesapla_Click(); }); });
    connect(cmdDetayEkle, &QPushButton::clicked, this, [this] { guvenli([this] { cmdDetayEkle_Click(); }); });
    connect(cmdDetaySil, &QPushButton::clicked, this, [this] { guvenli([this] { cmdDetaySil_Click(); }); });
    connect(cmdVazgec, &QPushButton::clicked, this, [this] { guvenli([this] { cmdVazgec_Click(); }); });
    connect(cmdCekDuzelt, &QPushButton::clicked, this, [this] { guvenli([this] { cmdCekDuzelt_Click(); }); });
    connect(cmbTip, &QComboBox::activated, this, [this] { guvenli([this] { cmbTip_Click(); }); });
    connect(dGridDetay, &ui::DataGrid::rowDoubleClicked, this, [this] { guvenli([this] { dGridDetay_DblClick(); }); });
}

// ---- opening and closing ----

void frmSozles::Form_Load()
{
    // In customer mode no contracts are listed until a customer has been chosen; otherwise the
    // whole contract list is read here.
    musteriModu_ = MusteriModu;
    lblFaizGun->setText(QString());
    txtMusteriNo->setText(QString());
    if (musteriModu_) {
        setWindowTitle(QStringLiteral("Sözleşme Bilgileri (Müşteri Bazında Gruplu)"));
        cmdFind->hide();
        cmdBilgiGoster->show();
    } else {
        setWindowTitle(QStringLiteral("Sözleşme Bilgileri (Sözleşme Numarası Bazında)"));
        cmdFind->show();
        cmdBilgiGoster->hide();
    }
    try {
        db::Connection& c = db::Baglanti();
        auto doviz = c.query(QStringLiteral("SELECT KOD FROM DOVIZKOD"));
        for (doviz->moveFirst(); !doviz->eof(); doviz->moveNext())
            cmbDoviz->addItem(metin(doviz->value(0)));
        // Adding the first item has selected it; -1 leaves the currency open until a contract or a
        // new entry sets it.
        cmbDoviz->setCurrentIndex(-1);

        // Every customer, by number; the list shows them alphabetically. No cap. The names
        // are put in order while the contract list is read.
        musteriler_ = std::make_unique<MusteriDefteri>(MusteriDefteriOku(c));
        const std::vector<QString>& adlar = musteriler_->ad;
        // The sort runs on a reference into musteriler_, which must not change before
        // siralama.get() returns. If listeOku throws, the destructor of the future waits for the
        // sort to end, so the reference stays valid.
        auto siralama = std::async(std::launch::async, [&adlar] { return MusteriListeModeli::Sirala(adlar); });
        if (!musteriModu_)
            listeOku(0);
        // sira[r] is the place in musteriler_ of the customer shown in row r.
        const std::vector<int> sira = siralama.get();
        std::vector<int> numaralar(musteriler_->no.begin(), musteriler_->no.end());
        adModel_->doldurSirayla(musteriler_->ad, numaralar, sira);
        // The reverse of sira, which adGoster uses to get from a customer to his row. With sira
        // {2, 0, 1}, customer 0 stands in row 1, customer 1 in row 2 and customer 2 in row 0, so
        // adSirasi_ becomes {1, 2, 0}.
        adSirasi_.assign(sira.size(), -1);
        for (size_t r = 0; r < sira.size(); ++r)
            adSirasi_[size_t(sira[r])] = int(r);
        cmbAd->setCurrentIndex(-1);
        adSecili_ = -1;
    } catch (const db::Error& e) {
        ui::MsgBox(e.description(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("HATA"));
    }
    // Reached after a failed load too. Without a list Goster shows the empty state, so the window
    // still opens with its buttons set.
    SozlesmeModu = 0;
    guvenli([this] { Goster(); });
}

void frmSozles::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Centred at the first show alone, so a window the user has moved keeps its place.
    if (ilkGosterim_) {
        ilkGosterim_ = false;
        FormOrtala(this, 7200, 10200);
    }
    if (!faturaPenceresi())
        cmdFatura->setEnabled(false);
}

void frmSozles::closeEvent(QCloseEvent* event)
{
    // A printout in progress keeps the window: closing it mid-print would cut the form.
    if (yazdiriliyor_) {
        event->ignore();
        return;
    }
    // Form_Unload: nothing is saved; the lists go with the window.
    dGridDetay->setDataSource(nullptr);
    belgeler_.reset();
    liste_.clear();
    listeAcik_ = false;
    event->accept();
}

// ---- the contract list ----

void frmSozles::listeOku(qint32 konumlanacak)
{
    db::RecordsetPtr rs;
    // listeMusteri_ has three cases: no value lists all contracts, a number lists that customer's,
    // and a Null inside lists none, because a comparison with NULL holds for no row.
    if (!listeMusteri_) {
        // Series in Turkish order. Where the book's few series stand in byte order in that
        // order too, the date index gives it at once; otherwise the database sorts each
        // date's contracts by the Turkish collation, which takes longer on a large book.
        const std::vector<QString> seriler =
            FarkliMetinler(db::Baglanti(), QStringLiteral("Sozlesme"), QStringLiteral("SozlesmeSeri"));
        // One neighbouring pair out of Turkish order is enough to need the collation.
        bool baytSirasi = true;
        for (size_t i = 1; i < seriler.size() && baytSirasi; ++i)
            baytSirasi = tr::compare(seriler[i - 1], seriler[i]) < 0;
        rs = db::Baglanti().query(QStringLiteral("SELECT SozlesmeID FROM Sozlesme ORDER BY Tarih, SozlesmeSeri%1,"
                                                 " SozlesmeNo, SozlesmeID")
                                      .arg(baytSirasi ? QString() : QStringLiteral(" COLLATE TURKCE")));
    } else {
        rs = db::Baglanti().query(
            QStringLiteral("SELECT SozlesmeID FROM Sozlesme WHERE MusteriNo = ? ORDER BY Tarih, SozlesmeID"),
            {listeMusteri_.value_or(QVariant())});
    }
    const long n = rs->recordCount();
    std::vector<qint32> l;
    l.reserve(size_t(n));
    for (long r = 0; r < n; ++r)
        l.push_back(qint32(rs->valueAt(r, 0).toLongLong()));
    // Replaced after the query has succeeded, so a database error leaves the old list and position
    // in place.
    liste_ = std::move(l);
    listeAcik_ = true;
    konum_ = 0;
    // konumlanacak is a contract ID, and 0 means the first contract. An ID that is not listed puts
    // konum_ at liste_.size(), which Goster shows as the empty state.
    if (konumlanacak != 0) {
        long i = 0;
        while (i < long(liste_.size()) && liste_[size_t(i)] != konumlanacak)
            ++i;
        konum_ = i;   // past the end when it is not there
    }
}

// Place of the shown contract counted from 0, or -1 when no list is open or konum_ is past its
// end.
long frmSozles::SozlesmeSirasi() const
{
    return listeAcik_ && konum_ < long(liste_.size()) ? konum_ : -1;
}

// Changes the position alone; the caller has to call Goster to show it. Values outside the list
// are clamped: among 5 contracts, -3 gives 0 and 9 gives 4.
void frmSozles::SozlesmeSirasinaGit(long sira)
{
    if (!listeAcik_)
        return;
    konum_ = std::clamp<long>(sira, 0, std::max<long>(0, long(liste_.size()) - 1));
    if (liste_.empty())
        konum_ = 0;
}

// Moves to the contract with this ID without redrawing. If it is not listed, the result is false
// and the position stays.
bool frmSozles::SozlesmeIDBul(qint32 id)
{
    if (!listeAcik_)
        return false;
    for (size_t i = 0; i < liste_.size(); ++i)
        if (liste_[i] == id) {
            konum_ = long(i);
            return true;
        }
    return false;
}

// ---- showing a contract ----

void frmSozles::belgeleriOku(std::optional<qint32> sozlesmeID)
{
    const QDate tarih = kutuTarihi(txtTarih);
    // The parameters must follow the placeholders in the text: first those of GunuIfadesi, then
    // today for DurumIfadesi, then the contract.
    QVariantList p = GunuParametreleri(tarih, ilaveGun, ProgramAyarlari.HaftaSonu);
    p << Bugun();
    // Without a contract the condition is "0", which no row meets. The grid then gets an empty
    // result with its columns, and TutarHesap still has a recordset to read.
    QString kosul = QStringLiteral("0");
    if (sozlesmeID) {
        kosul = QStringLiteral("SozlesmeID = ?");
        p << qlonglong(*sozlesmeID);
    }
    // The grid lets go of the old recordset before belgeler_ is replaced.
    dGridDetay->setDataSource(nullptr);
    belgeler_ = db::Baglanti().query(
        QStringLiteral("SELECT GirisNo, SozlesmeNo, Tip, Kesideci, Banka, Sube, HesapNo, CekNo, Vadesi, Gun, Meblag,"
                       " Doviz, Karsilik, Odenmesi, %1 AS Gunu, SozlesmeSeri, MeblagTL, SozlesmeID,"
                       " %2 AS Durum FROM SozlesmeDetay WHERE %3 ORDER BY GirisNo")
            .arg(GunuIfadesi(), DurumIfadesi(), kosul),
        p);
    dGridDetay->setDataSource(belgeler_);
}

void frmSozles::Goster()
{
    // Reads the contract at konum_ from the database, so typed changes that were not saved are
    // lost. It also ends an open entry, because boxes and buttons go back to the normal or empty
    // state. SozlesmeModu is not touched here; cmdCancel_Click and kaydet reset it themselves.
    const bool musteriModu = MusteriModu;
    if (!listeAcik_ || konum_ >= long(liste_.size())) {
        bosalt();
        KontrolText(false);
        KontrolButon(kBos);
    } else {
        db::RecordsetPtr s = db::Baglanti().query(QStringLiteral("SELECT * FROM Sozlesme WHERE SozlesmeID = ?"),
                                                  {qlonglong(liste_[size_t(konum_)])});
        if (s->eof()) {
            // Deleted behind the window's back: shown as an empty contract list entry.
            bosalt();
            KontrolText(false);
            KontrolButon(kBos);
        } else {
            const QVariant hesapla = s->value(QStringLiteral("Hesapla"));
            // A Null counts as "not calculated".
            HesaplaBayragi = !hesapla.isNull() && hesapla.toInt() != 0;
            HesapKilit();
            chkHesapla->setChecked(HesaplaBayragi);
            txtTarih->setText(KisaTarih(ui::isoDate(s->value(QStringLiteral("Tarih")))));
            const QVariant tutar = s->value(QStringLiteral("Tutar"));
            txtTutar->setText(tutar.isNull() ? QString() : SayiBicim(tutar.toDouble(), 2));
            auto sayiMetni = [](const QVariant& v) { return v.isNull() ? QString() : ui::formatGeneral(v); };
            txtFaizOran->setText(sayiMetni(s->value(QStringLiteral("FaizOran"))));
            txtIskontoOran->setText(sayiMetni(s->value(QStringLiteral("IskontoOran"))));
            txtGecikmeOran->setText(sayiMetni(s->value(QStringLiteral("GecikmeOran"))));
            txtSozlesmeNo->setText(metin(s->value(QStringLiteral("SozlesmeNo"))));
            // The stored currency, so that a save and the documents added now keep it.
            {
                // A stored code the currency table no longer lists is still the contract's.
                const QString doviz = metin(s->value(QStringLiteral("Doviz"))).trimmed();
                // Qt::MatchFixedString ignores case, so a stored "usd" finds "USD".
                int i = cmbDoviz->findText(doviz, Qt::MatchFixedString);
                if (i < 0 && !doviz.isEmpty()) {
                    cmbDoviz->addItem(doviz);
                    i = cmbDoviz->count() - 1;
                }
                cmbDoviz->setCurrentIndex(i);
            }
            AktifSozlesmeID = qint32(s->value(QStringLiteral("SozlesmeID")).toLongLong());
            // Filled with blanks to two characters: "A" becomes "A ".
            AktifSeri = SabitUzunluk(metin(s->value(QStringLiteral("SozlesmeSeri"))).leftJustified(2, u' '), 2);
            txtOldSeriNo->setText(AktifSeri);
            const QVariant ilave = s->value(QStringLiteral("ilaveGun"));
            // The box shows one day less than is stored: an ilaveGun of 3 appears as 2, and a
            // Null, taken as 0, as -1.
            ilaveGun = ilave.isNull() ? 0 : int16_t(ilave.toInt());
            txtValor->setText(QString::number(ilaveGun - 1));
            // In customer mode the name was chosen before the listing; here it has to be looked up
            // from the contract.
            if (!musteriModu) {
                txtMusteriNo->setText(metin(s->value(QStringLiteral("MusteriNo"))));
                MusteriBul();
            }
            const QVariant faiz = s->value(QStringLiteral("FaizTutar"));
            if (!faiz.isNull()) {
                txtFaizTutar->setText(SayiBicim(faiz.toDouble(), 2));
                // A Tutar of 1000 with a FaizTutar of 50 leaves 950 to pay. A Null Tutar counts as
                // 0 in this sum.
                OdenecekTutar = tutar.toDouble() - faiz.toDouble();
                txtOdenecek->setText(SayiBicim(OdenecekTutar, 2));
                lblFaizGun->setText(QString());
            }
            lblToplam->setText(QStringLiteral("Kayıt:  %1 / %2").arg(konum_ + 1).arg(liste_.size()));
            KontrolText(false);
            KontrolButon(kNormal);
            // Needs the contract date already in txtTarih, and has to come before TutarHesap,
            // which adds up the documents read here.
            belgeleriOku(AktifSozlesmeID);
        }
    }
    // Lets the user pick another customer while a contract is on display.
    if (musteriModu)
        cmbAd->setEnabled(true);
    TutarHesap();
}

// Empties the header for a new or absent contract and takes the extra days and the calculation
// flag from the program settings. The document grid gets an empty result. The customer, the
// currency and the document boxes stay as they are.
void frmSozles::bosalt()
{
    for (QLineEdit* t : {txtTarih, txtSozlesmeNo, txtTutar, txtFaizTutar, txtFaizOran, txtGecikmeOran,
                         txtIskontoOran, txtOdenecek})
        t->clear();
    lblToplam->setText(QString());
    lblFaizGun->setText(QString());
    AktifSozlesmeID = 0;
    ilaveGun = ProgramAyarlari.IlaveGun;
    HesaplaBayragi = ProgramAyarlari.Hesapla;
    // Ticking the box from here runs no handler: the boxes follow the flag here.
    HesapKilit();
    chkHesapla->setChecked(HesaplaBayragi);
    txtValor->setText(QString::number(ilaveGun - 1));
    belgeleriOku(std::nullopt);
}

// Lists the contracts of the customer in txtMusteriNo and shows the first. A text that is no
// number becomes a Null, for which listeOku finds nothing. Outside customer mode there is nothing
// to do, since the list is not tied to a customer.
void frmSozles::BilgiBul()
{
    if (!MusteriModu)
        return;
    bool tamam = false;
    const qlonglong no = txtMusteriNo->text().trimmed().toLongLong(&tamam);
    listeMusteri_ = tamam ? QVariant(no) : QVariant();
    listeOku(0);
    Goster();
}

// Selects a customer by number: bul gives his place in musteriler_, and adSirasi_ turns that into
// the row of the list. If the number is unreadable or unknown, the result is false and the
// selection stays.
bool frmSozles::adGoster(const QString& musteriNo)
{
    bool tamam = false;
    const qint32 no = musteriNo.toInt(&tamam);
    const long satir = tamam && musteriler_ ? musteriler_->bul(no) : -1;
    if (satir < 0 || size_t(satir) >= adSirasi_.size())
        return false;
    cmbAd->setCurrentIndex(adSirasi_[size_t(satir)]);
    // Set by hand, because setCurrentIndex does not emit activated.
    adSecili_ = cmbAd->currentIndex();
    return true;
}

// Shows the name for the number in txtMusteriNo. After a miss the name list keeps its old
// selection, and the message tells the user.
void frmSozles::MusteriBul()
{
    if (adGoster(txtMusteriNo->text()))
        return;
    ui::MsgBox(QStringLiteral("Aranan Kayıt Bulunamadı!"), ui::Buttons::Ok, ui::Icon::Critical,
               QStringLiteral("Arama"));
    if (cmbAd->isVisible() && cmbAd->isEnabled())
        cmbAd->setFocus();
}

// ---- states ----

std::vector<QWidget*> frmSozles::metinKutulari() const
{
    // KontrolText switches what is listed here, so a new text box for the entry has to be added.
    return {txtTarih,       txtSozlesmeNo, txtTutar,    txtFaizTutar, txtOdenecek, txtValor,   txtFaizOran,
            txtGecikmeOran, txtIskontoOran, txtOldSeriNo, txtMusteriNo, txtKesideci, txtBanka,  txtSube,
            txtHesapNo,     txtCekNo,      txtVade,     txtGun,       txtMeblag};
}

// Opens or closes the entry boxes together. Outside customer mode the name list is closed even
// when etkin is true, so a caller that needs it has to enable it afterwards. In customer mode the
// list is left as it was.
void frmSozles::KontrolText(bool etkin)
{
    for (QWidget* w : metinKutulari())
        w->setEnabled(etkin);
    cmbTip->setEnabled(etkin);
    cmbDoviz->setEnabled(etkin);
    chkHesapla->setEnabled(etkin);
    if (!MusteriModu)
        cmbAd->setEnabled(false);
}

// Sets the buttons for one of the three states: "Normal" allows moving and the commands on a
// stored contract, "Edit" allows saving, cancelling and document entry, "Bos" leaves a new
// contract as the way on. The order counts, because the later blocks take back what the first has
// allowed.
void frmSozles::KontrolButon(const QString& durum)
{
    const bool normal = durum == kNormal;
    const bool edit = durum == kEdit;
    const bool bos = durum == kBos;
    if (normal || edit || bos) {
        if (!bos)
            Gorunum(true);
        for (QPushButton* b : {cmdFirst, cmdPrev, cmdNext, cmdLast, cmdEdit, cmdSil, cmdFind, cmdFatura, cmdYazdir,
                               cmdBordro})
            b->setEnabled(normal);
        cmdNew->setEnabled(!edit);
        cmdSave->setEnabled(edit);
        cmdCancel->setEnabled(edit);
        cmdDetayEkle->setEnabled(edit);
        cmdVazgec->setEnabled(edit);
        if (normal)
            cmdSozNoBul->setEnabled(false);
        cmdMusDetay->setEnabled(!bos);
        if (bos)
            Gorunum(false);
    }
    // The invoice window belongs to the invoices: until it is there, "Fatura" waits.
    if (!faturaPenceresi())
        cmdFatura->setEnabled(false);
    // Shown again by duzeltmeBaslat, so a document can be deleted only after it has been opened
    // for correction.
    cmdDetaySil->hide();
    // Has to stay last: the view-only setting overrides whatever the state has enabled.
    if (ProgramAyarlari.SadeceGoster)
        for (QPushButton* b : {cmdCekDuzelt, cmdDetayEkle, cmdDetaySil, cmdEdit, cmdNew, cmdSave, cmdSil, cmdYazdir,
                               cmdBordro})
            b->setEnabled(false);
}

// What Gorunum hides while no contract is on display, and what kur lets keep its space. Children
// of a listed frame need no entry: txtGun disappears with frmCek.
std::vector<QWidget*> frmSozles::sozlesmeAlani() const
{
    std::vector<QWidget*> alan{txtTarih,    txtSozlesmeNo, txtValor,     Frame1,     cmbTip,       txtKesideci,
                               txtBanka,    txtSube,       txtHesapNo,   txtCekNo,   txtVade,      txtMeblag,
                               cmbDoviz,    cmdDetayEkle,  cmdVazgec,    txtTutar,   txtFaizTutar, dGridDetay,
                               chkHesapla,  cmdYazdir,     cmdBordro,    cmdFatura,  cmdSozNoBul,  frmCek,
                               cmdCekDuzelt, txtOdenecek};
    alan.insert(alan.end(), etiketler_.begin(), etiketler_.end());
    return alan;
}

void frmSozles::Gorunum(bool gorunur)
{
    for (QWidget* w : sozlesmeAlani())
        w->setVisible(gorunur);
    // Label1 stands beside the name list but is in etiketler_ with the rest, so it has to be
    // brought back after hiding.
    Label1->setVisible(true);
}

// With calculation on, the amounts come from TutarHesap and are locked. With it off, Tutar and
// Faiz Tutar can be typed, while txtOdenecek keeps the lock it got in kur.
void frmSozles::HesapKilit()
{
    if (HesaplaBayragi) {
        for (QLineEdit* t : {txtTutar, txtFaizTutar, txtOdenecek})
            kilitle(t, true);
    } else {
        kilitle(txtTutar, false);
        kilitle(txtFaizTutar, false);
    }
}

void frmSozles::TumunuSec(const QString& ad) { MetinSec(this, ad); }

// ---- customer choice ----

void frmSozles::cmbAd_GotFocus()
{
    // The displayed contract may not belong to the customer about to be chosen, so it is hidden.
    // cmdBilgiGoster_Click brings the area back through Goster.
    if (MusteriModu)
        Gorunum(false);
}

bool frmSozles::cmbAd_Validate()
{
    // The row number alone is not enough: the text must also be the one of that row.
    if (adSecili_ < 0 || adSecili_ >= adModel_->satirSayisi() || cmbAd->currentText() != adModel_->metin(adSecili_)) {
        ui::MsgBox(QStringLiteral("Lütfen Listeden Bir Müşteri Seçiniz"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Müşteri Seçimi"));
        return false;
    }
    // From here BilgiBul and kaydet take the customer.
    txtMusteriNo->setText(QString::number(adModel_->veri(adSecili_)));
    return true;
}

void frmSozles::cmdBilgiGoster_Click()
{
    if (adSecili_ < 0 || adSecili_ >= adModel_->satirSayisi()) {
        ui::MsgBox(QStringLiteral("Lütfen Listeden Bir Müşteri Seçiniz"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Müşteri Seçimi"));
        return;
    }
    txtMusteriNo->setText(QString::number(adModel_->veri(adSecili_)));
    try {
        BilgiBul();
    } catch (const db::Error& e) {
        hataGoster(e.description(), QStringLiteral("Hata"));
    }
}

void frmSozles::cmdMusDetay_Click()
{
    try {
        bool tamam = false;
        const qlonglong no = txtMusteriNo->text().trimmed().toLongLong(&tamam);
        auto rs = db::Baglanti().query(
            QStringLiteral("SELECT Soyadi, Adi, Adres, Ilce, Il_Ad FROM Musteri WHERE MusteriNo = ?"),
            {tamam ? QVariant(no) : QVariant()});
        // Stays when no row comes back. That includes a number that cannot be read, since its Null
        // matches no MusteriNo.
        QString mesaj = QStringLiteral("Müşteri Detayı Bulunamadı");
        if (!rs->eof())
            mesaj = metin(rs->value(0)) + u' ' + metin(rs->value(1)) + u'\n' + metin(rs->value(2)) + u'\n'
                    + metin(rs->value(3)) + u'/' + metin(rs->value(4));
        ui::MsgBox(mesaj, ui::Buttons::Ok, ui::Icon::None, QStringLiteral("Müşteri Bilgisi"));
    } catch (const db::Error&) {
        ui::MsgBox(QStringLiteral("Veritabanı açılamadı"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("HATA"));
    }
}

// ---- navigation ----

void frmSozles::cmdFirst_Click()
{
    konum_ = 0;
    Goster();
}

// At the first contract the position stays, but Goster still reads the contract again;
// cmdNext_Click does the same at the last one.
void frmSozles::cmdPrev_Click()
{
    if (konum_ > 0)
        --konum_;
    Goster();
}

void frmSozles::cmdNext_Click()
{
    if (konum_ + 1 < long(liste_.size()))
        ++konum_;
    Goster();
}

void frmSozles::cmdLast_Click()
{
    // An empty list gives 0 and not -1.
    konum_ = std::max<long>(0, long(liste_.size()) - 1);
    Goster();
}

// ---- small commands ----

void frmSozles::cmdCancel_Click()
{
    // Drops what was typed in the header by showing the contract at konum_ again. Documents stored
    // during the entry remain, as each was committed when it was added. Outside customer mode
    // Goster closes the name list again.
    cmbAd->setEnabled(true);
    SozlesmeModu = 0;
    Goster();
}

// A name picked while a stored contract is shown is dropped: the contract, its invoice
// included, stays with the customer whose contracts are listed.
void frmSozles::listelenenMusteriyeDon()
{
    if (MusteriModu && listeMusteri_ && !listeMusteri_->isNull()) {
        txtMusteriNo->setText(listeMusteri_->toString());
        adGoster(txtMusteriNo->text());
    }
}

void frmSozles::cmdFatura_Click()
{
    if (!faturaPenceresi())
        return;
    listelenenMusteriyeDon();
    // The dialog made by the registered function is owned here and destroyed after the modal run;
    // a null result shows nothing.
    std::unique_ptr<QDialog> fatura(faturaPenceresi()(this));
    if (fatura)
        ui::showModal(fatura.get());
}

void frmSozles::cmdFind_Click()
{
    if (sozlesmeBul())
        sozlesmeBul()(this);
}

void frmSozles::cmdBordro_Click()
{
    if (sozlesmeBordro())
        sozlesmeBordro()(this);
}

void frmSozles::cmdYazdir_Click()
{
    if (!sozlesmeYazici())
        return;
    // While the printout runs (its pauses too) nothing else may act on the window.
    struct Kilit {
        frmSozles* w;
        explicit Kilit(frmSozles* f) : w(f)
        {
            // Disabling the window does not stop a call of close(), so closeEvent tests this flag
            // and refuses.
            w->yazdiriliyor_ = true;
            w->setEnabled(false);
        }
        // Runs on each way out, an exception from the printing function included, so the window
        // does not stay disabled.
        ~Kilit()
        {
            w->yazdiriliyor_ = false;
            w->setEnabled(true);
        }
    } kilit(this);
    sozlesmeYazici()(this, ProgramAyarlari.SabitDuzen);
}

// Waits n steps while events go on being handled: 3 steps of 1000 ms take about three seconds.
// Because other handlers can run meanwhile, the caller has to lock the window if they must not.
void frmSozles::Bekle(int16_t n)
{
    timerSayac_ = 0;
    if (g_bekleAdimi <= 0)
        return;
    tmrBekle->setInterval(g_bekleAdimi);
    tmrBekle->start();
    // WaitForMoreEvents sleeps until something arrives, and the timer's own timeout wakes it, so
    // the loop does not keep the processor busy.
    while (timerSayac_ < n)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    tmrBekle->stop();
}

// ---- the computation and the numbering ----

void frmSozles::TutarHesap()
{
    // Gathers boxes, settings and documents into one input, lets TutarHesapla compute, and writes
    // the results back. A result without a value leaves its box or member as it was. The documents
    // come from belgeler_, so they must have been read again after a change.
    TutarHesapGirdisi g;
    g.tarih = kutuTarihi(txtTarih);
    g.ilaveGun = ilaveGun;
    g.faizOran = txtFaizOran->text();
    g.hesapla = HesaplaBayragi;
    g.haftaSonu = ProgramAyarlari.HaftaSonu;
    g.ortalamaGun = ProgramAyarlari.OrtalamaGun;
    g.ytlModu = YTLModu;
    if (belgeler_) {
        const int gun = belgeler_->fieldIndex(QStringLiteral("Gun"));
        const int vadesi = belgeler_->fieldIndex(QStringLiteral("Vadesi"));
        const int meblag = belgeler_->fieldIndex(QStringLiteral("Meblag"));
        const int cekNo = belgeler_->fieldIndex(QStringLiteral("CekNo"));
        const int kesideci = belgeler_->fieldIndex(QStringLiteral("Kesideci"));
        const long n = belgeler_->recordCount();
        // The values below go in without names, so their order must match the fields of a document
        // in TutarHesapGirdisi.
        g.belgeler.reserve(size_t(n));
        for (long r = 0; r < n; ++r)
            g.belgeler.push_back({belgeler_->valueAt(r, gun), ui::isoDate(belgeler_->valueAt(r, vadesi)),
                                  belgeler_->valueAt(r, meblag).toDouble(), belgeler_->valueAt(r, cekNo),
                                  belgeler_->valueAt(r, kesideci)});
    }
    TutarHesapSonucu s;
    try {
        s = TutarHesapla(g);
    } catch (const DonusumHatasi&) {
        // A rate that is no number: nothing is computed; the save refuses that rate.
        BelgeSayisi = int16_t(g.belgeler.size());
        return;
    }
    // cmdDetayEkle_Click tests this count against the document limit, which is why it is also set
    // when the computation fails.
    BelgeSayisi = int16_t(s.BelgeSayisi);
    if (s.txtFaizTutar)
        txtFaizTutar->setText(*s.txtFaizTutar);
    if (s.txtTutar)
        txtTutar->setText(*s.txtTutar);
    if (s.txtOdenecek)
        txtOdenecek->setText(*s.txtOdenecek);
    GunYazisi = s.GunYazisi;
    if (s.OdenecekTutar)
        OdenecekTutar = *s.OdenecekTutar;
    if (s.SonOrtalamaGun)
        SonOrtalamaGun = *s.SonOrtalamaGun;
    if (s.lblFaizGun)
        lblFaizGun->setText(*s.lblFaizGun);
}

// Proposes one more than the number SozNoBulSorgu returns for the company's series: 1499 gives
// 1500. Without a number to start from, the user has to type one.
void frmSozles::SozNoBul()
{
    std::optional<int> n;
    try {
        n = SozNoBulSorgu(db::Baglanti(), FirmaSozlesmeSeri);
    } catch (const db::Error& e) {
        hataGoster(e.description(), QStringLiteral("Hata"));
        return;
    }
    if (!n) {
        ui::MsgBox(QStringLiteral("Hiç Sözlesme Girmemissiniz"), ui::Buttons::Ok, ui::Icon::Critical);
        txtSozlesmeNo->setFocus();
        return;
    }
    // Widened before the addition, so the largest int does not overflow.
    txtSozlesmeNo->setText(QString::number(qlonglong(*n) + 1));
    txtFaizOran->setFocus();
}

// ---- header entry, save and delete ----

void frmSozles::hataGoster(const QString& aciklama, const QString& baslik) { hataMesaji(aciklama, baslik); }

// True, with the message already shown, when an invoice exists for the active contract; changing
// and deleting then stop. Database errors are left to the caller.
bool frmSozles::faturaEngeli()
{
    auto rs = db::Baglanti().query(QStringLiteral("SELECT FaturaNo FROM Fatura WHERE SozlesmeID = ?"),
                                   {qlonglong(AktifSozlesmeID)});
    if (rs->eof())
        return false;
    ui::MsgBox(QStringLiteral("Bu Sözleşme için Kesilmiş ") + metin(rs->value(0))
                   + QStringLiteral(" Nolu Fatura var, Değişiklik Yapmadan Önce Faturayı Silmelisiniz!"),
               ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("FATURA KESİLMİŞ"));
    return true;
}

// Opens an empty entry in which the next save inserts. Nothing is written yet, and konum_ still
// points to the contract shown before, so "Vazgeç" returns there.
void frmSozles::cmdNew_Click()
{
    const bool musteriModu = MusteriModu;
    // In customer mode the contract belongs to the customer already chosen, so there has to be
    // one.
    if (musteriModu && txtMusteriNo->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Önce Bir Müşteri Seçmelisiniz"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Giriş Hatası"));
        cmbAd->setFocus();
        return;
    }
    SozlesmeModu = 2;
    BelgeModu = 3;
    BelgeSayisi = 0;
    try {
        bosalt();
    } catch (const db::Error& e) {
        hataGoster(e.description(), QStringLiteral("Hata"));
        return;
    }
    CekBosalt();
    // Closed while the entry is open, so the customer cannot be changed under it in customer mode.
    cmbAd->setEnabled(false);
    KontrolText(true);
    KontrolButon(kEdit);
    AktifSeri = SabitUzunluk(FirmaSozlesmeSeri.leftJustified(2, u' '), 2);
    txtOldSeriNo->setText(AktifSeri);
    // Switched on for a new contract alone; the "Normal" state of KontrolButon switches it off
    // again.
    cmdSozNoBul->setEnabled(!ProgramAyarlari.SadeceGoster);
    txtTarih->setFocus();
    // Outside customer mode the user starts by choosing the customer. This must follow
    // KontrolText, which has just closed the name list.
    if (!musteriModu) {
        cmbAd->setCurrentIndex(-1);
        cmbAd->setEditText(QString());
        adSecili_ = -1;
        cmbAd->setEnabled(true);
        cmbAd->setFocus();
    }
}

void frmSozles::cmdEdit_Click()
{
    if (!listeAcik_ || konum_ >= long(liste_.size()))
        return;
    try {
        // An invoiced contract cannot be opened for changes until its invoice has been deleted.
        if (faturaEngeli())
            return;
    } catch (const db::Error& e) {
        hataGoster(e.description(), QStringLiteral("Hata"));
        return;
    }
    SozlesmeModu = 1;
    // Kept for kaydet, which passes the number on to the documents and the invoice if it differs
    // from this one.
    EskiSozlesmeNo = qint32(YuvarlaCift(BasSayi(txtSozlesmeNo->text()), 0));
    KontrolText(true);
    KontrolButon(kEdit);
    if (MusteriModu) {
        listelenenMusteriyeDon();
        cmbAd->setEnabled(false);
    }
    txtTarih->setFocus();
}

void frmSozles::cmdSave_Click() { SozlesmeKaydet(); }

// Accepts a whole number from enAz to enCok, with blanks around it; an empty box fails. Reading it
// as 64 bits lets a large number fail the range test instead of wrapping: 40000 is refused for
// -32768 to 32767. deger may be null when the test alone is wanted.
bool frmSozles::tamSayi(const QLineEdit* kutu, qint32 enAz, qint32 enCok, qint32* deger) const
{
    bool tamam = false;
    const qlonglong v = kutu->text().trimmed().toLongLong(&tamam);
    if (!tamam || v < enAz || v > enCok)
        return false;
    if (deger)
        *deger = qint32(v);
    return true;
}

// Checks the header, then has kaydet write it. A refusal or an error shows its message and returns
// false, so callers must not go on as if the contract were stored.
bool frmSozles::SozlesmeKaydet()
{
    auto red = [this](QLineEdit* kutu, const char* mesaj, const char* baslik) {
        ui::MsgBox(QString::fromUtf8(mesaj), ui::Buttons::Ok, ui::Icon::Critical, QString::fromUtf8(baslik));
        if (kutu->isEnabled())
            kutu->setFocus();
        return false;
    };
    if (bosMu(txtSozlesmeNo))
        return red(txtSozlesmeNo, "Lütfen Sözleşme Numarası Girin!!", "Uyarı");
    if (!kutuTarihi(txtTarih).isValid())
        return red(txtTarih, "Lütfen Tarih Bilgisini Doldurun", "Hatalı Giriş");
    if (!sayiMi(OranMetni(txtFaizOran->text())))
        return red(txtFaizOran, "Lütfen Faiz Oranı Bilgisini Girin", "Hatalı Giriş");
    if (!sayiMi(OranMetni(txtGecikmeOran->text())))
        return red(txtGecikmeOran, "Lütfen Gecikme Oranı Bilgisini Girin", "Hatalı Giriş");
    if (!sayiMi(OranMetni(txtIskontoOran->text())))
        return red(txtIskontoOran, "Lütfen İskonto Oranı Bilgisini Girin", "Hatalı Giriş");
    // Texts the columns cannot hold are refused before anything is written.
    if (!tamSayi(txtSozlesmeNo, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), nullptr)) {
        hataGoster(QStringLiteral("Sözleşme No bir tam sayı olmalı"), QStringLiteral("Hata"));
        if (txtSozlesmeNo->isEnabled())
            txtSozlesmeNo->setFocus();
        return false;
    }
    if (!tamSayi(txtMusteriNo, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max(), nullptr)) {
        hataGoster(QStringLiteral("Müşteri seçilmemiş"), QStringLiteral("Hata"));
        return false;
    }
    // kaydet puts the new key into AktifSozlesmeID before its INSERT. After an error the old key
    // has to come back, or the window would go on with a key that has no contract.
    const qint32 oncekiID = AktifSozlesmeID;
    try {
        return kaydet();
    } catch (const db::Error& e) {
        AktifSozlesmeID = oncekiID;
        hataGoster(e.description(), QStringLiteral("Hata"));
    } catch (const DonusumHatasi& e) {
        AktifSozlesmeID = oncekiID;
        hataGoster(QStringLiteral("Sayı değil: ") + e.metin, QStringLiteral("Hata"));
    }
    return false;
}

// Writes the header from the boxes and shows the result through Goster. SozlesmeKaydet has to run
// first: contract and customer number are converted here without a test. An amount that SayiCevir
// cannot read throws DonusumHatasi, which SozlesmeKaydet reports.
bool frmSozles::kaydet()
{
    db::Connection& c = db::Baglanti();
    // The header and its number copies stand or fall together; inside a document write
    // the caller's transaction holds them.
    std::optional<db::Transaction> t;
    if (!c.inTransaction())
        t.emplace(c);

    // Without a chosen currency the contract is stored with "TRL".
    const QString doviz = cmbDoviz->currentText().isEmpty() ? QStringLiteral("TRL") : cmbDoviz->currentText();
    const QDate tarih = kutuTarihi(txtTarih);
    // Has to come before the amounts are read from the boxes below, because TutarHesap may rewrite
    // them. With calculation off, the typed Tutar is the amount to pay.
    if (HesaplaBayragi)
        TutarHesap();
    else
        OdenecekTutar = SayiCevir(txtTutar->text().trimmed());
    const QString yaziyla = OdenecekYaziyla(OdenecekTutar);
    const qlonglong no = txtSozlesmeNo->text().trimmed().toLongLong();
    const qlonglong musteriNo = txtMusteriNo->text().trimmed().toLongLong();
    const double tutar = SayiCevir(txtTutar->text().trimmed());
    // An update leaves FaizTutar out when its box is empty, so the stored value remains.
    const bool faizBos = txtFaizTutar->text().trimmed().isEmpty();
    const double faizTutar = SayiCevir(txtFaizTutar->text().trimmed());
    const double faizOran = SayiCevir(OranMetni(txtFaizOran->text().trimmed()));
    const double gecikmeOran = SayiCevir(OranMetni(txtGecikmeOran->text().trimmed()));
    const double iskontoOran = SayiCevir(OranMetni(txtIskontoOran->text().trimmed()));
    const int hesapla = HesaplaBayragi ? 1 : 0;

    if (SozlesmeModu == 2) {
        AktifSozlesmeID = YeniSozlesmeID(c);
        c.exec(QStringLiteral("INSERT INTO Sozlesme (SozlesmeID, SozlesmeSeri, SozlesmeNo, MusteriNo, Tarih, Tutar,"
                              " FaizOran, GecikmeOran, IskontoOran, FaizTutar, Yaziyla, Gun, ilaveGun, Doviz, Hesapla)"
                              " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
               {qlonglong(AktifSozlesmeID), FirmaSozlesmeSeri, no, musteriNo, tarih, tutar, faizOran, gecikmeOran,
                iskontoOran, faizTutar, yaziyla, GunYazisi, int(ilaveGun), doviz, hesapla});
        // t is empty when the caller had already opened a transaction; the commit is then the
        // caller's.
        if (t)
            t->commit();
        // In customer mode the list is the chosen customer's, as listing them would give it.
        if (!listeAcik_ || listeMusteri_)
            listeMusteri_ = QVariant(musteriNo);
        listeOku(AktifSozlesmeID);
    } else {
        // A stored contract keeps the customer it was stored for, whatever name the list shows.
        QString sql = QStringLiteral("UPDATE Sozlesme SET SozlesmeNo = ?, Tarih = ?, Tutar = ?,"
                                     " FaizOran = ?, GecikmeOran = ?, IskontoOran = ?,%1 Yaziyla = ?, Gun = ?,"
                                     " ilaveGun = ?, Doviz = ?, Hesapla = ? WHERE SozlesmeID = ?");
        QVariantList p{no, tarih, tutar, faizOran, gecikmeOran, iskontoOran};
        // The %1 stands between IskontoOran and Yaziyla, so FaizTutar must join the parameters
        // here, before the others are appended.
        if (faizBos) {
            sql = sql.arg(QString());
        } else {
            sql = sql.arg(QStringLiteral(" FaizTutar = ?,"));
            p << faizTutar;
        }
        p << yaziyla << GunYazisi << int(ilaveGun) << doviz << hesapla << qlonglong(AktifSozlesmeID);
        // The list holds keys in the order of date, series and number (one customer's by
        // date): unless the change moves the contract there, reading it again gives it back.
        auto once = c.query(QStringLiteral("SELECT Tarih, SozlesmeNo FROM Sozlesme WHERE SozlesmeID = ?"),
                            {qlonglong(AktifSozlesmeID)});
        // Compared with the row as it was before the update, since afterwards it would match the
        // boxes and a move would go unseen. A date changed from 10 May to 3 May, for example,
        // makes the list be read again.
        const bool yerDegisir = once->eof() || ui::isoDate(once->value(0)) != tarih
                                || once->value(1).toLongLong() != no || !listeAcik_ || SozlesmeSirasi() < 0
                                || liste_[size_t(konum_)] != AktifSozlesmeID;
        // Another program may have removed the contract meanwhile: nothing was saved then.
        if (c.exec(sql, p) == 0)
            throw db::Error(QStringLiteral("Sözleşme bulunamadı"));
        // Documents and invoice hold their own copy of the number, so both follow in the same
        // transaction when it has changed since cmdEdit_Click.
        if (qint32(YuvarlaCift(BasSayi(txtSozlesmeNo->text()), 0)) != EskiSozlesmeNo) {
            c.exec(QStringLiteral("UPDATE SozlesmeDetay SET SozlesmeNo = ? WHERE SozlesmeID = ?"),
                   {no, qlonglong(AktifSozlesmeID)});
            c.exec(QStringLiteral("UPDATE Fatura SET SozlesmeNo = ? WHERE SozlesmeID = ?"),
                   {no, qlonglong(AktifSozlesmeID)});
        }
        if (t)
            t->commit();
        if (yerDegisir)
            listeOku(AktifSozlesmeID);
    }
    Goster();
    SozlesmeModu = 0;
    return true;
}

void frmSozles::cmdSil_Click()
{
    try {
        if (listeAcik_ && konum_ < long(liste_.size()) && faturaEngeli())
            return;
        if (ui::MsgBox(QStringLiteral("Müşteriye Ait Sözleşme, Çek Senet Kayıtlarıyla Birlikte Silinecektir. "),
                       ui::Buttons::YesNo, ui::Icon::None, QStringLiteral("Emin Misiniz?"))
            != ui::Answer::Yes)
            return;
        db::Connection& c = db::Baglanti();
        {
            db::Transaction t(c);
            // Documents and header go in one transaction, so an error between the two statements
            // does not leave a contract stripped of its documents.
            c.exec(QStringLiteral("DELETE FROM SozlesmeDetay WHERE SozlesmeID = ?"), {qlonglong(AktifSozlesmeID)});
            c.exec(QStringLiteral("DELETE FROM Sozlesme WHERE SozlesmeID = ?"), {qlonglong(AktifSozlesmeID)});
            t.commit();
        }
        // The window goes to the first contract of the list, not to a neighbour of the deleted
        // one.
        listeOku(0);
        Goster();
    } catch (const db::Error& e) {
        hataGoster(e.description(), QStringLiteral("Hata"));
    }
}

// Changes the flag and the locks alone. The amounts are worked out at the next TutarHesap, at the
// latest when the contract is saved.
void frmSozles::chkHesapla_Click()
{
    HesaplaBayragi = chkHesapla->isChecked();
    HesapKilit();
}

// Check of the amount boxes; true accepts the text. A locked box passes, since the user cannot
// change it. An empty Meblağ becomes 0 first, while the other boxes go to TutarKurali as they are,
// and no result from it means refusal.
bool frmSozles::tutarDogrula(QLineEdit* kutu)
{
    if (ui::isLocked(kutu))
        return true;
    if (kutu == txtMeblag && kutu->text().isEmpty())
        kutu->setText(QStringLiteral("0"));
    if (TutarKurali(kutu->text(), kutu->property(kYazildi).toBool())) {
        // Leaving ran before this check: the rule again for a text the check has filled.
        kutuAyrildi(kutu);
        return true;
    }
    ui::MsgBox(QStringLiteral("Bir Miktar Girmelisiniz"), ui::Buttons::Ok, ui::Icon::Critical,
               QStringLiteral("UYARI"));
    return false;
}

// LostFocus of the boxes that act when they are left.
void frmSozles::kutuAyrildi(QLineEdit* kutu)
{
    if (kutu == txtTutar || kutu == txtFaizTutar || kutu == txtOdenecek || kutu == txtMeblag) {
        if (ui::isLocked(kutu))
            return;
        // Only a number typed during this visit is taken as old lira.
        const bool yazildi = kutu->property(kYazildi).toBool();
        if (const auto yeni = TutarKurali(kutu->text(), yazildi))
            kutu->setText(*yeni);
        // Cleared at once, because tutarDogrula calls this method again on the same leaving; the
        // number would otherwise be converted a second time.
        kutu->setProperty(kYazildi, false);
    } else if (kutu == txtValor) {
        // A text without a usable result leaves ilaveGun as it was. The clamp keeps the value
        // within its 16 bits.
        if (const auto ilave = ValorIlaveGun(txtValor->text()))
            ilaveGun = int16_t(std::clamp(*ilave, -32768, 32767));
    } else if (kutu == txtGun) {
        // Back to 0, because cmdDetayEkle_Click refuses an empty day box.
        if (txtGun->text().isEmpty())
            txtGun->setText(QStringLiteral("0"));
    }
    // Slots 1 to 4 remember the text with which each box was last left, for F3 and F4. An emptied
    // box empties its slot too.
    if (kutu == txtKesideci)
        SonDegerler[1] = kutu->text();
    else if (kutu == txtBanka)
        SonDegerler[2] = kutu->text();
    else if (kutu == txtSube)
        SonDegerler[3] = kutu->text();
    else if (kutu == txtHesapNo)
        SonDegerler[4] = kutu->text();
}

// F3 puts the remembered text back into the box it is pressed in; F4 in txtKesideci fills all four
// boxes. The slot numbers must match those in kutuAyrildi.
void frmSozles::anahtarBirakildi(QLineEdit* kutu, int tus)
{
    const std::pair<QLineEdit*, int> yuvalar[] = {{txtKesideci, 1}, {txtBanka, 2}, {txtSube, 3}, {txtHesapNo, 4}};
    if (tus == Qt::Key_F3) {
        for (auto [k, i] : yuvalar)
            if (k == kutu)
                kutu->setText(SonDegerler[size_t(i)]);
    } else if (tus == Qt::Key_F4 && kutu == txtKesideci) {
        for (auto [k, i] : yuvalar)
            k->setText(SonDegerler[size_t(i)]);
    }
}

// Acts first and then lets the event go on to the box, as the base class filter returns false.
bool frmSozles::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && gercekAyrilis(event)) {
        if (watched == cmbTip)
            cmbTip_LostFocus();
        else if (auto* t = qobject_cast<QLineEdit*>(watched))
            kutuAyrildi(t);
    } else if (event->type() == QEvent::KeyRelease) {
        if (auto* t = qobject_cast<QLineEdit*>(watched))
            anahtarBirakildi(t, static_cast<QKeyEvent*>(event)->key());
    }
    return QWidget::eventFilter(watched, event);
}

// ---- documents ----

void frmSozles::CekBosalt()
{
    // Readies the document boxes for the next entry. A chosen type and currency stay, so the next
    // document starts with them; otherwise they become "Çek" and "TRL". A BelgeModu of 3 makes
    // cmdDetayEkle_Click insert.
    if (cmbTip->currentIndex() < 0)
        ui::setListText(cmbTip, QStringLiteral("Çek"));
    for (QLineEdit* t : {txtKesideci, txtBanka, txtSube, txtHesapNo, txtCekNo, txtVade, txtMeblag})
        t->clear();
    txtGun->setText(QStringLiteral("0"));
    if (cmbDoviz->currentText().isEmpty())
        cmbDoviz->setCurrentIndex(cmbDoviz->findText(QStringLiteral("TRL")));
    BelgeModu = 3;
}

// A "Senet" has no bank, branch, account or cheque number: the four boxes are emptied, so that
// nothing left in them is inserted, and closed. The other type opens them again.
void frmSozles::cmbTip_Click()
{
    const bool senet = cmbTip->currentText() == kSenet;
    for (QLineEdit* t : {txtBanka, txtSube, txtHesapNo, txtCekNo}) {
        if (senet)
            t->clear();
        t->setEnabled(!senet);
    }
}

void frmSozles::cmbTip_LostFocus()
{
    // A note's drawer is the customer.
    if (cmbTip->currentText() == kSenet)
        txtKesideci->setText(cmbAd->currentText());
}

// Must hold before a value is read from belgeler_, since value takes the current row.
bool frmSozles::gridBelgede() const { return belgeler_ && !belgeler_->bof() && !belgeler_->eof(); }

// The document write and the save after it stand or fall together.
bool frmSozles::belgeYazVeKaydet(const std::function<void()>& yaz)
{
    // yaz makes the change itself; the documents, the amounts and the header follow here. When the
    // result is false the user has seen a message, and the document mode and boxes are left for
    // another try.
    db::Connection& c = db::Baglanti();
    std::optional<db::Transaction> t;
    // Dropping the uncommitted transaction takes the write back, and this has to come before the
    // reading, so that grid and amounts show what is really stored. An error in that reading is
    // passed over, because the first one has already been reported.
    auto geriAl = [&] {
        t.reset();
        try {
            belgeleriOku(AktifSozlesmeID);
            TutarHesap();
        } catch (const db::Error&) {
        }
    };
    try {
        t.emplace(c);
        yaz();
        // The header is saved with amounts taken from the documents, so the changed documents must
        // be read and added up first.
        belgeleriOku(AktifSozlesmeID);
        TutarHesap();
        // kaydet finds the transaction open and starts none of its own, so the commit below covers
        // document and header together.
        if (!SozlesmeKaydet()) {
            // The save has shown its message; the document goes back with it, and the boxes
            // keep what was typed for another try.
            geriAl();
            return false;
        }
        t->commit();
    } catch (const db::Error& e) {
        hataMesaji(e.description(), QStringLiteral("Hata Açıklaması"));
        geriAl();
        return false;
    }
    // Stored: only now is the entry done with.
    cmdDetayEkle->setText(QStringLiteral("Ekle"));
    CekBosalt();
    cmdDetaySil->hide();
    return true;
}

// Adds a document, or stores the corrected one when BelgeModu is 1. After the checks the header is
// saved once by itself; belgeYazVeKaydet then writes the document and saves the header again with
// the new amounts.
void frmSozles::cmdDetayEkle_Click()
{
    const int limit = ProgramAyarlari.DetayLimit;
    // The limit counts for new documents; one in a full contract can still be corrected. With a
    // limit of 20 the 20th document is taken and the 21st refused.
    if (BelgeSayisi >= limit && BelgeModu != 1) {
        ui::MsgBox(QStringLiteral("Bir Sözleşmeyle İlişkilendirilecek Belge Sayısı En Fazla %1 dir. Lütfen Yeni Bir "
                                  "Sözleşme Açınız")
                       .arg(limit),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    auto red = [](QWidget* kutu, const char* mesaj) {
        ui::MsgBox(QString::fromUtf8(mesaj), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Uyarı"));
        if (kutu->isEnabled())
            kutu->setFocus();
    };
    if (bosMu(txtSozlesmeNo))
        return red(txtSozlesmeNo, "Lütfen Sözleşme Numarası Girin!!");
    if (bosMu(txtKesideci))
        return red(txtKesideci, "Lütfen Keşideciyi Girin!!");
    if (cmbTip->currentIndex() < 0)
        ui::setListIndex(cmbTip, 0);
    // For a "Senet" the next four boxes may be empty, as cmbTip_Click has cleared them.
    const bool senet = cmbTip->currentText() == kSenet;
    if (!senet && bosMu(txtBanka))
        return red(txtBanka, "Lütfen Bankayı Girin!!");
    if (!senet && bosMu(txtSube))
        return red(txtSube, "Lütfen Şubeyi Girin!!");
    if (!senet && bosMu(txtHesapNo))
        return red(txtHesapNo, "Lütfen Hesap No'sunu Girin!!");
    if (!senet && bosMu(txtCekNo))
        return red(txtCekNo, "Lütfen Çek No'sunu Girin!!");
    const QDate vade = kutuTarihi(txtVade);
    if (!vade.isValid())
        return red(txtVade, "Lütfen Vade Bilgisini Girin!!");
    qint32 gun = 0;
    if (!tamSayi(txtGun, -32768, 32767, &gun))
        return red(txtGun, "Lütfen Gün bilgisine Gün Sayısını ya da 0 Girin!!");
    // Asks only whether the amount is usable; the text in the box is not changed.
    if (!TutarKurali(txtMeblag->text(), false))
        return red(txtMeblag, "Lütfen Meblağn bilgisini Girin!!");

    // A new contract gets its key here, and the document row needs that key. This save is
    // committed by itself and stays even if the document fails afterwards. Goster, run by the
    // save, leaves the document texts alone, so they can still be read below.
    if (!SozlesmeKaydet()) {
        ui::MsgBox(QStringLiteral("Bir Hata Oldu, Lütfen Sipariş Numarasını Kontrol Ediniz"), ui::Buttons::Ok,
                   ui::Icon::Critical, QStringLiteral("HATA"));
        return;
    }
    const double meblag = SayiCevir(txtMeblag->text().trimmed());
    const QString tip = cmbTip->currentText();
    const QString doviz = cmbDoviz->currentText();
    const bool ekle = BelgeModu != 1;
    const qint32 girisNo = DuzeltilenGirisNo;
    const bool tamam = belgeYazVeKaydet([&] {
        db::Connection& c = db::Baglanti();
        if (ekle) {
            // Odenmesi starts equal to Vadesi. The update below relies on this to see whether it
            // has been changed since.
            c.exec(QStringLiteral("INSERT INTO SozlesmeDetay (SozlesmeID, SozlesmeSeri, SozlesmeNo, Tip, Kesideci,"
                                  " Banka, Sube, HesapNo, CekNo, Vadesi, Odenmesi, Gun, Meblag, Doviz)"
                                  " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                   {qlonglong(AktifSozlesmeID), AktifSeri, txtSozlesmeNo->text().trimmed().toLongLong(), tip,
                    txtKesideci->text(), txtBanka->text(), txtSube->text(), txtHesapNo->text(), txtCekNo->text(), vade,
                    vade, gun, meblag, doviz});
        } else {
            // An empty box leaves its column as it was; the collection mark follows the due
            // date only while it still stood on the stored due date.
            QString sql = QStringLiteral("UPDATE SozlesmeDetay SET Tip = ?");
            QVariantList p{tip};
            for (auto [kutu, kolon] : {std::pair{txtKesideci, "Kesideci"}, std::pair{txtBanka, "Banka"},
                                       std::pair{txtSube, "Sube"}, std::pair{txtHesapNo, "HesapNo"},
                                       std::pair{txtCekNo, "CekNo"}}) {
                if (kutu->text().isEmpty())
                    continue;
                sql += QStringLiteral(", %1 = ?").arg(QLatin1String(kolon));
                p << kutu->text();
            }
            // The right-hand sides see the row as it was before the update. With both dates on 1
            // May, a new due date of 1 June moves both, while an Odenmesi of 5 May stays. IS also
            // counts two Nulls as equal. vade goes in twice, once for each date.
            sql += QStringLiteral(", Vadesi = ?, Odenmesi = CASE WHEN Odenmesi IS Vadesi THEN ? ELSE Odenmesi END,"
                                  " Gun = ?, Meblag = ?, Doviz = ? WHERE GirisNo = ?");
            p << vade << vade << gun << meblag << doviz << qlonglong(girisNo);
            c.exec(sql, p);
        }
    });
    if (!tamam)
        return;
    // The save has closed the entry through Goster, so it is opened again for the next document. A
    // contract that was new is in update mode from here on.
    cmdEdit_Click();
    cmbTip->setFocus();
    // Opening the entry has enabled all boxes; for a "Senet" the four bank boxes have to be closed
    // again.
    cmbTip_Click();
}

// Copies the current grid row into the document boxes and turns the next cmdDetayEkle_Click into
// an update of that row, found by DuzeltilenGirisNo. The callers have to check gridBelgede first.
// cmdVazgec_Click or a successful save ends the correction.
void frmSozles::duzeltmeBaslat()
{
    auto v = [this](const char* alan) { return belgeler_->value(QString::fromLatin1(alan)); };
    txtKesideci->setText(metin(v("Kesideci")));
    txtBanka->setText(metin(v("Banka")));
    txtSube->setText(metin(v("Sube")));
    txtHesapNo->setText(metin(v("HesapNo")));
    txtCekNo->setText(metin(v("CekNo")));
    const QDate vade = ui::isoDate(v("Vadesi"));
    txtVade->setText(vade.isValid() ? KisaTarih(vade) : QString());
    txtGun->setText(metin(v("Gun")));
    txtMeblag->setText(ui::formatPattern(v("Meblag"), QStringLiteral("###,###,###,###,###.00")));
    const QString tip = metin(v("Tip"));
    if (!tip.isEmpty())
        cmbTip->setCurrentIndex(cmbTip->findText(tip));
    DuzeltilenGirisNo = qint32(v("GirisNo").toLongLong());
    cmbDoviz->setCurrentIndex(cmbDoviz->findText(metin(v("Doviz"))));
    for (QWidget* w : std::initializer_list<QWidget*>{txtKesideci, txtBanka, txtSube, txtHesapNo, txtCekNo, txtVade,
                                                       txtMeblag, cmbTip, cmbDoviz})
        w->setEnabled(true);
    cmdDetayEkle->setText(QStringLiteral("Kaydet"));
    cmdDetaySil->show();
    BelgeModu = 1;
    txtVade->setFocus();
}

// An enabled "Değiştir" means that no entry is open, and a double-click then does nothing.
// cmdCekDuzelt_Click is the way that opens the entry by itself.
void frmSozles::dGridDetay_DblClick()
{
    if (ProgramAyarlari.SadeceGoster || cmdEdit->isEnabled() || !gridBelgede())
        return;
    duzeltmeBaslat();
}

// cmdEdit_Click can refuse, for instance because of an invoice, so SozlesmeModu is tested again
// before the correction starts.
void frmSozles::cmdCekDuzelt_Click()
{
    if (gridBelgede() && cmdEdit->isEnabled())
        cmdEdit_Click();
    if (gridBelgede() && SozlesmeModu == 1)
        duzeltmeBaslat();
}

void frmSozles::cmdDetaySil_Click()
{
    // Deleting a document also saves the header, which would be refused without a date, so this is
    // settled before the user is asked.
    if (!kutuTarihi(txtTarih).isValid()) {
        ui::MsgBox(QStringLiteral("Lütfen Tarih Bilgisini Doldurun"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Hatalı Giriş"));
        return;
    }
    if (ui::MsgBox(cmbTip->currentText() + QStringLiteral(" Kayıdı Silinecek, Emin misiniz? "), ui::Buttons::YesNo,
                   ui::Icon::None, QStringLiteral("Onay"))
        != ui::Answer::Yes)
        return;
    if (!gridBelgede())
        return;
    // Copied out first, because belgeYazVeKaydet replaces belgeler_ and with it the current row.
    const qlonglong girisNo = belgeler_->value(QStringLiteral("GirisNo")).toLongLong();
    const bool tamam = belgeYazVeKaydet([girisNo] {
        db::Baglanti().exec(QStringLiteral("DELETE FROM SozlesmeDetay WHERE GirisNo = ?"), {girisNo});
    });
    if (!tamam)
        return;
    cmdEdit_Click();
    cmbTip->setFocus();
    cmdDetaySil->hide();
}

void frmSozles::cmdVazgec_Click()
{
    // Read before CekBosalt, which sets BelgeModu back to 3.
    const bool duzeltme = BelgeModu == 1;
    CekBosalt();
    if (duzeltme) {
        cmdDetayEkle->setText(QStringLiteral("Ekle"));
        cmdDetaySil->hide();
    } else if (cmbTip->isEnabled()) {
        cmbTip->setFocus();
    }
}
