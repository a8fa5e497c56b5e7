/*
 * Runs a one-calculation worksheet: a customer, one header row in Hesap and its documents in
 * HesapDetay, from which amount, interest, tax and payable sum are worked out. Form_Load opens the
 * header as baslik_, and Goster fills the boxes from it, opens the documents as belgeler_ and
 * calls TutarHesap. Adding or correcting a document saves the header, writes the document and
 * saves the header again in one transaction, and each successful save ends in Goster. BelgeModu
 * tells whether the entry boxes hold a stored document (1) or a new one (3).
 */
#include "contracts/frmHesap.h"

#include "contracts/BelgeListesi.h"
#include "contracts/Bordro.h"
#include "contracts/Hesaplama.h"
#include "core/Ayarlar.h"
#include "core/Genel.h"
#include "core/Uygulama.h"
#include "core/Yukselt.h"
#include "customers/MusteriKayit.h"
#include "customers/MusteriListeModeli.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Grid.h"
#include "platform/Windows.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const QString kHataMesaji = QStringLiteral("Bir Hata Oldu, Lütfen Bilgileri Kontrol Edin");

// A whole number in the fixed-count column's range, blanks around it allowed.
std::optional<int> gunSayisi(const QString& metin)
{
    try {
        const double v = SayiCevir(metin.trimmed());
        // The range is tested before the cast because converting a double that int cannot hold is
        // undefined. 32767 passes and 32768 does not; 1.5 fails the floor test, and so does NaN,
        // which is unequal to everything.
        if (v != std::floor(v) || v < std::numeric_limits<int16_t>::min() || v > std::numeric_limits<int16_t>::max())
            return std::nullopt;
        return int(v);
    } catch (const DonusumHatasi&) {
        return std::nullopt;
    }
}

// A stored due date: the ISO text "YYYY-MM-DD" read digit by digit (the computation reads
// one per document), anything else as the display layer reads dates.
QDate vadeGunu(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString();
        if (s.size() == 10 && s.at(4) == u'-' && s.at(7) == u'-') {
            int parca[3] = {0, 0, 0};
            int p = 0;
            bool rakam = true;
            for (qsizetype i = 0; i < 10 && rakam; ++i) {
                if (i == 4 || i == 7) {
                    ++p;
                    continue;
                }
                const char16_t c = s.at(i).unicode();
                rakam = c >= u'0' && c <= u'9';
                // For 2024-03-05 the parts grow to 2024, 3 and 5. A character that is no digit is
                // still added in once, but rakam then ends the loop and the parts are dropped.
                parca[p] = parca[p] * 10 + (c - u'0');
            }
            // A text of the right shape that names no real day, such as 2024-02-31, returns an
            // invalid date here and does not go on to ui::isoDate.
            if (rakam)
                return QDate(parca[0], parca[1], parca[2]);
        }
    }
    return ui::isoDate(v);
}

// Blank and unreadable texts both give nullopt, and the caller decides what that means:
// HesapKaydet refuses such a rate but stores such a total as 0.
std::optional<double> sayi(const QString& metin)
{
    if (metin.trimmed().isEmpty())
        return std::nullopt;
    try {
        return SayiCevir(metin.trimmed());
    } catch (const DonusumHatasi&) {
        return std::nullopt;
    }
}

// The number of an amount box that the amount rule takes; nullopt for any other text.
std::optional<double> tutar(const QString& metin)
{
    // The false says the text was not just typed; the boxes' own checks pass their "yazildi"
    // property in that place.
    return TutarKurali(metin, false) ? sayi(metin) : std::nullopt;
}

void miktarUyarisi()
{
    ui::MsgBox(QStringLiteral("Bir Miktar Girmelisiniz"), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("UYARI"));
}

} // namespace

// Only builds the widgets. The database is first used in Form_Load, when the window is first
// shown.
frmHesap::frmHesap(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmHesap"));
    setWindowTitle(QStringLiteral("Ödünç Para"));
    kur();
}

frmHesap::~frmHesap()
{
    // Unloading closes the result sets; nothing is written.
    for (QObject* o : findChildren<QObject*>())
        QObject::disconnect(o, nullptr, this, nullptr);
    QObject::disconnect(qApp, nullptr, this, nullptr);
    // The grid is one of those children and outlives belgeler_, so it lets go of the result set
    // here.
    dGridDetay->setDataSource(nullptr);
}

void frmHesap::kur()
{
    auto etiket = [this](QWidget* ebeveyn, const QString& ad, const QString& yazi) {
        auto* l = new QLabel(yazi, ebeveyn);
        l->setObjectName(ad);
        return l;
    };
    auto alan = [&](int i, const char* yazi) {
        lblField[size_t(i)] = etiket(this, QStringLiteral("lblField%1").arg(i), QString::fromUtf8(yazi));
        return lblField[size_t(i)];
    };

    // Creation order is the tab order's start; setTabOrder below fixes the rest.
    frmSearch = ui::named<QGroupBox>(this, "frmSearch", QStringLiteral("Müşteri"));
    Label1 = etiket(frmSearch, QStringLiteral("Label1"), QStringLiteral("Soyad, Ad:"));
    cmbAd = ui::named<QComboBox>(frmSearch, "cmbAd");
    // Hidden store for the chosen customer's number. cmbAd_Validate and Goster write it, and
    // HesapKaydet takes the customer from it and not from the name shown.
    txtMusteriNo = Kutu(this, "txtMusteriNo");
    txtMusteriNo->hide();
    txtMusteriNo->setFocusPolicy(Qt::NoFocus);

    txtTarih = Kutu(this, "txtTarih");
    txtValor = Kutu(this, "txtValor", 2);
    txtFaizOran = Kutu(this, "txtFaizOran", 10);
    txtMasraf = Kutu(this, "txtMasraf", 15);
    txtMasraf->setAlignment(Qt::AlignRight);

    frmCek = ui::named<QGroupBox>(this, "frmCek", QStringLiteral("Belge  Giriş - Düzeltme"));
    lblEtiket[7] = etiket(frmCek, QStringLiteral("lblEtiket7"), QStringLiteral("Vade:"));
    lblEtiket[0] = etiket(frmCek, QStringLiteral("lblEtiket0"), QStringLiteral("Gün:"));
    lblEtiket[8] = etiket(frmCek, QStringLiteral("lblEtiket8"), QStringLiteral("Meblağ:"));
    txtVade = Kutu(frmCek, "txtVade");
    txtGun = Kutu(frmCek, "txtGun", 3);
    txtMeblag = Kutu(frmCek, "txtMeblag");
    cmdDetayEkle = Dugme(frmCek, "cmdDetayEkle", QStringLiteral("Ekle"));
    cmdVazgec = Dugme(frmCek, "cmdVazgec", QStringLiteral("Vazgeç"));
    cmdDetaySil = Dugme(frmCek, "cmdDetaySil", QStringLiteral("Sil"));
    cmdDetaySil->hide();
    dGridDetay = ui::named<ui::DataGrid>(frmCek, "dGridDetay");
    cmdCekDuzelt = Dugme(frmCek, "cmdCekDuzelt", QStringLiteral("DÜZELT"));
    cmdCekDuzelt->setFixedWidth(ui::twipsToPixels(900));
    cmdCekDuzelt->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    txtTutar = Kutu(this, "txtTutar", 20);
    txtFaizTutar = Kutu(this, "txtFaizTutar", 20);
    txtVergiProv = Kutu(this, "txtVergiProv", 20);
    txtOdenecek = Kutu(this, "txtOdenecek", 20);
    ui::setTypicalText({txtTarih, txtVade}, ui::typicalDate());
    ui::setTypicalText({txtMasraf, txtMeblag, txtTutar, txtFaizTutar, txtVergiProv, txtOdenecek}, ui::typicalAmount());
    ui::setTypicalDigits({txtValor, txtGun});
    // These four show results that TutarHesap writes. Click focus keeps them out of the Tab round
    // but still lets the user click in and copy a figure.
    for (QLineEdit* k : {txtTutar, txtFaizTutar, txtVergiProv, txtOdenecek}) {
        k->setAlignment(Qt::AlignRight);
        ui::setLocked(k, true);
        k->setFocusPolicy(Qt::ClickFocus);
    }
    lblFaizGun = etiket(this, QStringLiteral("lblFaizGun"), QStringLiteral("Muhtelif Gün"));

    cmdNew = Dugme(this, "cmdNew", QStringLiteral("&Yeni Hesaplama"));
    cmdBordro = Dugme(this, "cmdBordro", QStringLiteral("Bordro"));
    cmdExit = Dugme(this, "cmdExit", QStringLiteral("&Çıkış"));

    // Layout: customer, header row, documents, totals, buttons.
    auto* ana = new QVBoxLayout(this);
    ana->setContentsMargins(6, 4, 6, 6);
    ana->setSpacing(4);

    auto* musteri = new QHBoxLayout(frmSearch);
    musteri->addWidget(Label1);
    musteri->addWidget(cmbAd, 1);
    ana->addWidget(frmSearch);

    auto* baslik = new QHBoxLayout;
    // The number in each tuple is the label's index in lblField and part of its object name; the
    // order of the tuples is the order on screen.
    for (auto [i, yazi, k] : {std::tuple{0, "Tarih:", txtTarih}, std::tuple{8, "Valör:", txtValor},
                              std::tuple{3, "Faiz:", txtFaizOran}, std::tuple{5, "Provizyon", txtMasraf}}) {
        baslik->addWidget(alan(i, yazi));
        baslik->addWidget(k, k == txtValor ? 0 : 1);
    }
    txtValor->setMaximumWidth(ui::twipsToPixels(500));
    ana->addLayout(baslik);

    auto* cek = new QGridLayout(frmCek);
    auto* girdi = new QHBoxLayout;
    for (auto [l, k] : {std::pair{lblEtiket[7], txtVade}, std::pair{lblEtiket[0], txtGun},
                        std::pair{lblEtiket[8], txtMeblag}}) {
        girdi->addWidget(l);
        girdi->addWidget(k, k == txtGun ? 0 : 1);
    }
    txtGun->setMaximumWidth(ui::twipsToPixels(600));
    girdi->addWidget(cmdDetayEkle);
    girdi->addWidget(cmdVazgec);
    girdi->addWidget(cmdDetaySil);
    cek->addLayout(girdi, 0, 0, 1, 2);
    cek->addWidget(dGridDetay, 1, 0);
    cek->addWidget(cmdCekDuzelt, 1, 1);
    cek->setRowStretch(1, 1);
    ana->addWidget(frmCek, 1);

    auto* toplam = new QHBoxLayout;
    for (auto [i, yazi, k] : {std::tuple{2, "Tutar:", txtTutar}, std::tuple{4, "Faiz Tutar:", txtFaizTutar},
                              std::tuple{6, "Vergi / Prov. ", txtVergiProv},
                              std::tuple{7, "ÖdenecekTutar:", txtOdenecek}}) {
        toplam->addWidget(alan(i, yazi));
        toplam->addWidget(k, 1);
    }
    toplam->addWidget(lblFaizGun);
    ana->addLayout(toplam);

    auto* alt = new QHBoxLayout;
    alt->addWidget(cmdNew);
    alt->addWidget(cmdBordro);
    alt->addStretch(1);
    alt->addWidget(cmdExit);
    ana->addLayout(alt);

    // Each pair of neighbours is linked in turn, so 16 widgets take 15 calls and a new one can go
    // in anywhere. txtGun and txtValor stand late on purpose of the list: Tab goes from txtVade
    // straight to txtMeblag.
    QWidget* sira[] = {cmbAd, txtTarih, txtFaizOran, txtMasraf, txtVade, txtMeblag, cmdDetayEkle, cmdVazgec,
                       cmdDetaySil, txtGun, cmdNew, cmdExit, dGridDetay, cmdCekDuzelt, txtValor, cmdBordro};
    for (size_t i = 1; i < std::size(sira); ++i)
        setTabOrder(sira[i - 1], sira[i]);

    // The documents grid: the contract grid's columns, three of them shown.
    std::vector<ui::GridColumn> sutunlar = BelgeSutunlari();
    for (ui::GridColumn& c : sutunlar) {
        c.visible = c.field == u"Vadesi" || c.field == u"Gunu" || c.field == u"Meblag";
        if (c.field == u"Meblag")
            c.widthTwips = 1500;
    }
    dGridDetay->setColumns(sutunlar);

    adModel_ = new MusteriListeModeli(this);
    AdListesiKur(cmbAd, adModel_);
    // adSecili_ is the row the user really picked. Typing sets it back to -1, so a typed name is
    // no choice until it is picked from the list.
    connect(cmbAd, &QComboBox::activated, this, [this](int i) { adSecili_ = i; });
    connect(cmbAd->lineEdit(), &QLineEdit::textEdited, this, [this] { adSecili_ = -1; });
    ui::setValidator(cmbAd, [this] { return cmbAd_Validate(); });

    // Field handlers.
    ui::onFocusIn(txtTarih, [this] {
        if (txtTarih->text().isEmpty())
            txtTarih->setText(KisaTarih(Bugun()));
        txtTarih->setSelection(0, 15);
    });
    // 27 is Escape: it empties the date box, and returning 0 swallows the key.
    ui::setKeyFilter(txtTarih, [this](int16_t k) -> int16_t {
        if (k != 27)
            return k;
        txtTarih->clear();
        return 0;
    });
    ui::setValidator(txtTarih, [this] { return TarihKontrol(txtTarih); });
    ui::setValidator(txtVade, [this] { return TarihKontrol(txtVade); });
    // The rule's form of the rate is written back before TutarHesap, which reads the box. The
    // check returns true whatever was typed, so a rate never holds the focus; one that cannot be
    // read just leaves the figures unchanged.
    ui::setValidator(txtFaizOran, [this] {
        txtFaizOran->setText(FaizOranKurali(txtFaizOran->text()));
        TutarHesap();
        return true;
    });
    ui::setKeyFilter(txtMasraf, SayiTusu);
    ui::setValidator(txtMasraf, [this] {
        // Pasted text gets past the key filter.
        return txtMasraf->text().trimmed().isEmpty() || tutarKutusu(txtMasraf);
    });
    ui::setValidator(txtMeblag, [this] {
        // An empty box becomes 0 before the check, so the amount rule gets a number to judge.
        if (txtMeblag->text().isEmpty())
            txtMeblag->setText(QStringLiteral("0"));
        return tutarKutusu(txtMeblag);
    });
    for (QLineEdit* k : {txtTutar, txtFaizTutar, txtOdenecek}) {
        // Locked boxes: an empty one passes, or the focus could never leave it.
        ui::setValidator(k, [this, k] { return k->text().isEmpty() || tutarKutusu(k); });
    }
    for (QLineEdit* k : {txtFaizOran, txtMasraf, txtVade, txtGun, txtMeblag, txtTutar, txtFaizTutar, txtOdenecek}) {
        const QString ad = k->objectName();
        ui::onFocusIn(k, [this, ad] { TumunuSec(ad); });
    }
    // textEdited comes from the user's editing and not from setText, so the property marks text
    // entered since the rule was last applied. tutarKuraliniUygula clears it.
    for (QLineEdit* k : {txtMasraf, txtMeblag, txtTutar, txtFaizTutar, txtOdenecek})
        connect(k, &QLineEdit::textEdited, this, [k] { k->setProperty("yazildi", true); });

    // After a box is left (the focus moved on within this window).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* eski, QWidget* yeni) {
        // A refused check has put the focus back: the box was not left.
        if (!eski || !yeni || yeni->window() != eski->window() || !isAncestorOf(eski) || eski->hasFocus())
            return;
        // A value that ValorIlaveGun does not accept leaves the last IlaveGunSayisi in force.
        if (eski == txtValor) {
            if (const std::optional<int> g = ValorIlaveGun(txtValor->text()))
                IlaveGunSayisi = *g;
        } else if (eski == txtGun) {
            if (txtGun->text().isEmpty())
                txtGun->setText(QStringLiteral("0"));
        } else if (eski == txtMasraf) {
            if (txtMasraf->text().trimmed().isEmpty())
                txtMasraf->setText(QStringLiteral("0"));
            // The amount rule comes first because the computation reads the text of this box.
            tutarKuraliniUygula(txtMasraf);
            TutarHesap();
        } else if (eski == txtMeblag || eski == txtTutar || eski == txtFaizTutar || eski == txtOdenecek) {
            tutarKuraliniUygula(static_cast<QLineEdit*>(eski));
        }
    });

    connect(cmdDetayEkle, &QPushButton::clicked, this, [this] { cmdDetayEkle_Click(); });
    connect(cmdVazgec, &QPushButton::clicked, this, [this] { cmdVazgec_Click(); });
    connect(cmdDetaySil, &QPushButton::clicked, this, [this] { cmdDetaySil_Click(); });
    connect(cmdCekDuzelt, &QPushButton::clicked, this, [this] { cmdCekDuzelt_Click(); });
    connect(dGridDetay, &ui::DataGrid::rowDoubleClicked, this, [this] { dGridDetay_DblClick(); });
    connect(cmdNew, &QPushButton::clicked, this, [this] { cmdNew_Click(); });
    connect(cmdBordro, &QPushButton::clicked, this, [this] { cmdBordro_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { close(); });

    ArkaPlan(this, QColor(192, 196, 193));
    ArkaPlan(frmSearch, QColor(192, 196, 193));
    ArkaPlan(frmCek, QColor(255, 255, 192));
}

void frmHesap::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (yuklendi_)
        return;
    // Set before loading, not after: Form_Load can open a message box, and a show event arriving
    // meanwhile must not start it again.
    yuklendi_ = true;
    Form_Load();
}

void frmHesap::Form_Load()
{
    FormOrtala(this, 7200, 10200);
    lblFaizGun->clear();
    txtMusteriNo->clear();
    try {
        db::Connection& c = db::Baglanti();
        // Has to precede the SELECT on Hesap below, which would fail where the table does not
        // exist yet.
        HesapTabloOlustur();   // an older database without the worksheet's tables
        musteriler_ = std::make_unique<MusteriDefteri>(MusteriDefteriOku(c));
        std::vector<int> numaralar(musteriler_->no.begin(), musteriler_->no.end());
        adModel_->doldurSirali(musteriler_->ad, numaralar);
        // The list position and adSecili_ are cleared together, so no customer counts as chosen
        // until one is picked or Goster finds the stored one.
        cmbAd->setCurrentIndex(-1);
        adSecili_ = -1;
        baslik_ = c.query(QStringLiteral("SELECT * FROM Hesap ORDER BY Tarih"));
    } catch (const db::Error& e) {
        hata(e.description(), QStringLiteral("Hata"));
    }
    SozlesmeModu = 0;
    Goster();
}

void frmHesap::hata(const QString& aciklama, const QString& baslik)
{
    ui::MsgBox(kHataMesaji + QLatin1Char('\n') + aciklama, ui::Buttons::Ok, ui::Icon::Critical, baslik);
}

// ---- showing the calculation ----

void frmHesap::Goster()
{
    // No header row means a blank calculation. bosalt empties both tables as well as the boxes, so
    // documents without a header go too.
    if (!baslik_ || baslik_->recordCount() == 0) {
        bosalt();
        KontrolText(true);
        KontrolButon(QString());
        TutarHesap();
        return;
    }
    if (baslik_->bof() || baslik_->eof())
        baslik_->moveFirst();
    // The grid is detached before the recordset it shows is released.
    dGridDetay->setDataSource(nullptr);
    belgeler_.reset();
    // A stored calculation is always computed again, whereas bosalt takes this flag from the
    // program settings.
    HesaplaBayragi = true;
    HesapKilit();

    auto v = [this](const char* ad) { return baslik_->value(QString::fromLatin1(ad)); };
    txtTarih->setText(KisaTarih(ui::isoDate(v("Tarih"))));
    txtTutar->setText(HesapTutari(v("Tutar").toDouble()));
    txtFaizOran->setText(ui::formatGeneral(v("FaizOran")));
    txtMasraf->setText(HesapTutari(v("Masraf").toDouble()));
    // The single header is saved under SozlesmeID 1, and belgeleriAc finds the documents by this
    // value.
    AktifSozlesmeID = 1;
    IlaveGunSayisi = v("ilaveGun").isNull() ? 0 : v("ilaveGun").toInt();
    // The box shows one day less than is stored: ilaveGun 1 appears as 0, and a Null, counted as
    // 0, appears as -1.
    txtValor->setText(QString::number(IlaveGunSayisi - 1));
    txtMusteriNo->setText(v("MusteriNo").isNull() ? QString() : v("MusteriNo").toString());
    MusteriBul();
    // A first display from the stored figures: 1000 with interest of 50 shows 950 payable.
    // TutarHesap at the end replaces whatever it can compute anew.
    if (!v("FaizTutar").isNull()) {
        txtFaizTutar->setText(HesapTutari(v("FaizTutar").toDouble()));
        OdenecekTutar = v("Tutar").toDouble() - v("FaizTutar").toDouble();
        txtOdenecek->setText(HesapTutari(OdenecekTutar));
        lblFaizGun->clear();
    }
    KontrolText(true);
    KontrolButon(QStringLiteral("Normal"));
    // Comes after the date and IlaveGunSayisi are set, because the Gunu column is computed from
    // them, and before TutarHesap, which reads the documents opened here.
    belgeleriAc();
    TutarHesap();
}

void frmHesap::belgeleriAc()
{
    dGridDetay->setDataSource(nullptr);
    const QString sql = QStringLiteral(
        "SELECT GirisNo, SozlesmeNo, Tip, Kesideci, Banka, Sube, HesapNo, CekNo, Vadesi, Gun, Meblag, Doviz,"
        " Karsilik, Odenmesi, SozlesmeSeri, SozlesmeID, %1 AS Gunu, %2 AS Durum"
        " FROM HesapDetay WHERE SozlesmeID = ? ORDER BY GirisNo").arg(GunuIfadesi(), DurumIfadesi());
    // Values are bound in the order of the ? marks: first those inside the Gunu expression, then
    // today's date for Durum, then the ID in the WHERE clause. Moving a column in the SELECT means
    // moving its values here.
    QVariantList p = GunuParametreleri(TarihCevir(txtTarih->text()), IlaveGunSayisi, ProgramAyarlari.HaftaSonu);
    p << Bugun() << AktifSozlesmeID;
    belgeler_ = db::Baglanti().query(sql, p);
    dGridDetay->setDataSource(belgeler_);
}

void frmHesap::BilgiBul()
{
    // Without MusteriModu nothing is opened and baslik_ stays as it was, which is why HesapKaydet
    // tests the pointer again after calling this.
    if (!MusteriModu)
        return;
    baslik_ = db::Baglanti().query(QStringLiteral("SELECT * FROM Hesap WHERE MusteriNo = ? ORDER BY Tarih"),
                                   {txtMusteriNo->text().toLongLong()});
    Goster();
}

void frmHesap::MusteriBul()
{
    bool ok = false;
    const qint32 no = txtMusteriNo->text().toInt(&ok);
    // -1 stands for three cases alike: a number that cannot be read, a customer list that was not
    // loaded, and a number the list does not hold.
    const long satir = ok && musteriler_ ? musteriler_->bul(no) : -1;
    if (satir < 0) {
        ui::MsgBox(QStringLiteral("Aranan Kayıt Bulunamadı!"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Arama"));
        if (isVisible())
            cmbAd->setFocus();
        return;
    }
    cmbAd->setEditText(musteriler_->ad[size_t(satir)]);
    // Of two customers with the same name, the one with this number.
    for (int i = 0; i < adModel_->satirSayisi(); ++i)
        if (adModel_->veri(i) == no) {
            // setCurrentIndex does not emit activated, so adSecili_ has to be set by hand;
            // otherwise cmbAd_Validate would refuse the stored customer.
            cmbAd->setCurrentIndex(i);
            adSecili_ = i;
            break;
        }
}

bool frmHesap::cmbAd_Validate()
{
    // Even a correctly typed name is refused, since two customers can share it and only a picked
    // row leads to one number.
    if (adSecili_ < 0 || adSecili_ >= adModel_->satirSayisi()) {
        ui::MsgBox(QStringLiteral("Lütfen Listeden Bir Müşteri Seçiniz"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Müşteri Seçimi"));
        return false;
    }
    txtMusteriNo->setText(QString::number(adModel_->veri(adSecili_)));
    return true;
}

// ---- states ----

void frmHesap::KontrolText(bool)
{
    // The boxes are enabled in every state. What keeps the four totals from being edited is the
    // lock set by HesapKilit, not disabling.
    for (QLineEdit* k : {txtMusteriNo, txtTarih, txtValor, txtFaizOran, txtMasraf, txtVade, txtGun, txtMeblag,
                         txtTutar, txtFaizTutar, txtVergiProv, txtOdenecek})
        k->setEnabled(true);
}

void frmHesap::KontrolButon(const QString&)
{
    Gorunum(true);
    for (QPushButton* b : {cmdNew, cmdBordro, cmdDetayEkle, cmdVazgec})
        b->setEnabled(true);
    // Delete belongs to a document loaded for correction, so it is hidden here and belgeyiYukle
    // shows it again.
    cmdDetaySil->hide();
}

void frmHesap::Gorunum(bool)
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtTarih, txtValor, txtFaizOran, txtVade, txtMeblag,
                                                      cmdDetayEkle, cmdVazgec, txtTutar, txtFaizTutar, txtVergiProv,
                                                      txtOdenecek, dGridDetay, cmdBordro, frmCek, cmdCekDuzelt})
        w->setVisible(true);
    for (QLabel* l : findChildren<QLabel*>())
        l->setVisible(true);
}

void frmHesap::HesapKilit()
{
    for (QLineEdit* k : {txtTutar, txtFaizTutar, txtVergiProv, txtOdenecek}) {
        ui::setLocked(k, true);
        k->setFocusPolicy(Qt::ClickFocus);
    }
}

void frmHesap::TumunuSec(const QString& ad)
{
    MetinSec(this, ad);
}

void frmHesap::DuzenlemeBaslat()
{
    // Without a current header row this returns silently and SozlesmeModu does not change;
    // cmdCekDuzelt_Click reads the mode afterwards.
    if (!baslik_ || baslik_->bof() || baslik_->eof())
        return;
    SozlesmeModu = 1;
    KontrolText(true);
    KontrolButon(QStringLiteral("Edit"));
    txtTarih->setFocus();
}

void frmHesap::CekBosalt()
{
    txtGun->setText(QStringLiteral("0"));
    txtVade->clear();
    txtMeblag->clear();
    // From here cmdDetayEkle_Click inserts instead of updating. The button's caption is not
    // touched, so callers that end a correction set it back to "Ekle" themselves.
    BelgeModu = 3;
}

// ---- computation and save ----

void frmHesap::TutarHesap()
{
    // Boxes and documents are copied into a plain input, HesapTutarHesapla works on that copy, and
    // only the values it returns are written back to the boxes and members.
    TutarHesapGirdisi g;
    if (belgeler_) {
        const int gun = belgeler_->fieldIndex(QStringLiteral("Gun"));
        const int vadesi = belgeler_->fieldIndex(QStringLiteral("Vadesi"));
        const int meblag = belgeler_->fieldIndex(QStringLiteral("Meblag"));
        const long n = belgeler_->recordCount();
        g.belgeler.reserve(size_t(n));
        // Rows are read by number, so the loop needs no current row and does not move it.
        for (long r = 0; r < n; ++r) {
            g.belgeler.push_back({belgeler_->valueAt(r, gun), vadeGunu(belgeler_->valueAt(r, vadesi)),
                                  belgeler_->valueAt(r, meblag).toDouble(), {}, {}});
        }
    }
    // Set ahead of the early returns, so the document limit in cmdDetayEkle_Click has a count even
    // when no figures can be computed.
    BelgeSayisi = int(g.belgeler.size());
    g.tarih = TarihCevir(txtTarih->text());
    // Without a date (or with a rate or expense that is no number) the figures stay as shown.
    if (!g.belgeler.empty() && !g.tarih.isValid())
        return;
    g.ilaveGun = IlaveGunSayisi;
    g.faizOran = txtFaizOran->text();
    g.hesapla = HesaplaBayragi;
    g.haftaSonu = ProgramAyarlari.HaftaSonu;
    g.ortalamaGun = ProgramAyarlari.OrtalamaGun;
    g.ytlModu = YTLModu;
    HesapTutarSonucu s;
    try {
        s = HesapTutarHesapla(g, txtMasraf->text());
    } catch (const DonusumHatasi&) {
        return;
    }
    BelgeSayisi = s.BelgeSayisi;
    // A missing result leaves its box as it is. An equal text is not set again, because setText
    // would drop the selection and move the cursor.
    auto koy = [](QLineEdit* k, const std::optional<QString>& metin) {
        if (metin && k->text() != *metin)
            k->setText(*metin);
    };
    koy(txtTutar, s.txtTutar);
    koy(txtFaizTutar, s.txtFaizTutar);
    koy(txtVergiProv, s.txtVergiProv);
    koy(txtOdenecek, s.txtOdenecek);
    if (s.lblFaizGun && lblFaizGun->text() != *s.lblFaizGun)
        lblFaizGun->setText(*s.lblFaizGun);
    if (s.GunYazisi)
        GunYazisi = *s.GunYazisi;
    if (s.OdenecekTutar)
        OdenecekTutar = *s.OdenecekTutar;
    if (s.VergiTutari)
        VergiTutari = *s.VergiTutari;
    if (s.MasrafToplami)
        MasrafToplami = *s.MasrafToplami;
    if (s.SonOrtalamaGun)
        ::SonOrtalamaGun = *s.SonOrtalamaGun;
    // The computation leaves the grid after its last document: no current row until one is chosen.
    if (belgeler_ && belgeler_->recordCount() > 0 && !belgeler_->eof()) {
        // moveLast followed by moveNext ends at eof, so the correction handlers find no row to
        // load until the user chooses one.
        belgeler_->moveLast();
        belgeler_->moveNext();
    }
}

// Checks every input before anything is written, then recalculates, replaces the header row and
// shows it through Goster. On false a message has been shown and the header row is not replaced.
// The calls from cmdDetayEkle_Click run inside that method's transaction.
bool frmHesap::HesapKaydet()
{
    const QDate tarih = TarihCevir(txtTarih->text());
    if (!tarih.isValid()) {
        ui::MsgBox(QStringLiteral("Lütfen Tarih Bilgisini Doldurun"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Hatalı Giriş"));
        txtTarih->setFocus();
        return false;
    }
    const std::optional<double> oran = sayi(OranMetni(txtFaizOran->text()));
    if (!oran) {
        ui::MsgBox(QStringLiteral("Lütfen Faiz Oranı Bilgisini Girin"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Hatalı Giriş"));
        txtFaizOran->setFocus();
        return false;
    }
    // A blank expense counts as 0; any other text must pass the amount rule.
    const std::optional<double> masraf =
        txtMasraf->text().trimmed().isEmpty() ? std::optional<double>(0.0) : tutar(txtMasraf->text());
    if (!masraf) {
        miktarUyarisi();
        txtMasraf->setFocus();
        return false;
    }
    // The header row needs its customer: checked before anything is written.
    bool ok = false;
    const qint32 musteriNo = txtMusteriNo->text().trimmed().toInt(&ok);
    if (!ok) {
        hata(QStringLiteral("Müşteri Seçilmedi"), QStringLiteral("Hata"));
        cmbAd->setFocus();
        return false;
    }

    const int eskiMod = SozlesmeModu;
    const qint32 eskiID = AktifSozlesmeID;
    SozlesmeModu = 2;
    // With calculation switched off, the payable sum is simply the amount standing in txtTutar.
    if (HesaplaBayragi)
        TutarHesap();
    else
        OdenecekTutar = sayi(txtTutar->text()).value_or(0);
    // Has to follow the step above, since the words are made from the OdenecekTutar it has just
    // set.
    const QString yaziyla = OdenecekYaziyla(OdenecekTutar);
    AktifSozlesmeID = 1;
    try {
        db::Connection& c = db::Baglanti();
        // The one header row is replaced whole, or not at all; a document entry that holds
        // a transaction of its own takes the save into it.
        std::optional<db::Transaction> t;
        if (!c.inTransaction())
            t.emplace(c);
        c.exec(QStringLiteral("DELETE FROM Hesap"));
        // Number and ID are the constant 1, so the documents, which are tied to the header by
        // SozlesmeID, still belong to it after it is deleted and inserted again.
        c.exec(QStringLiteral("INSERT INTO Hesap (SozlesmeSeri, SozlesmeNo, SozlesmeID, MusteriNo, Tarih, Tutar,"
                              " FaizOran, FaizTutar, Masraf, Yaziyla, Gun, ilaveGun)"
                              " VALUES (?, 1, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {FirmaSozlesmeSeri, musteriNo, tarih, sayi(txtTutar->text()).value_or(0), *oran,
                sayi(txtFaizTutar->text()).value_or(0), *masraf, yaziyla, GunYazisi, IlaveGunSayisi});
        // Only a transaction begun here is committed here. During a document entry t is empty, and
        // the new header stays provisional until cmdDetayEkle_Click commits.
        if (t)
            t->commit();
        if (baslik_)
            baslik_->requery();
    } catch (const db::Error& e) {
        SozlesmeModu = eskiMod;
        AktifSozlesmeID = eskiID;
        hata(e.description(), QStringLiteral("Hata"));
        return false;
    }
    if (!baslik_)
        BilgiBul();
    if (baslik_)
        baslik_->moveFirst();
    // Fills the boxes from the row just stored and opens the documents anew, so any earlier
    // position in belgeler_ is lost.
    Goster();
    SozlesmeModu = 0;
    return true;
}

void frmHesap::bosalt()
{
    for (QLineEdit* k : {txtTarih, txtTutar, txtFaizTutar, txtOdenecek})
        k->clear();
    // AktifSozlesmeID stays 0 until HesapKaydet or Goster sets it to 1.
    AktifSozlesmeID = 0;
    lblFaizGun->clear();
    // A new calculation starts from the program settings; an IlaveGun of 1 shows as 0 in txtValor.
    IlaveGunSayisi = ProgramAyarlari.IlaveGun;
    HesaplaBayragi = ProgramAyarlari.Hesapla;
    txtValor->setText(QString::number(IlaveGunSayisi - 1));
    txtVergiProv->clear();
    dGridDetay->setDataSource(nullptr);
    belgeler_.reset();
    try {
        db::Connection& c = db::Baglanti();
        // Header and documents are deleted in one transaction, so a failure cannot leave documents
        // without their header.
        db::Transaction t(c);
        c.exec(QStringLiteral("DELETE FROM Hesap"));
        c.exec(QStringLiteral("DELETE FROM HesapDetay"));
        t.commit();
        if (baslik_)
            baslik_->requery();
        // Opens the now empty list, so the grid keeps a data source and its columns have something
        // to bind to.
        belgeleriAc();
    } catch (const db::Error& e) {
        hata(e.description(), QStringLiteral("Hata"));
    }
}

// ---- amount boxes ----

bool frmHesap::tutarKutusu(QLineEdit* k)
{
    // Only judges the text and warns. The form the rule gives it is written later by
    // tutarKuraliniUygula, once the box has really been left.
    if (TutarKurali(k->text(), k->property("yazildi").toBool()))
        return true;
    miktarUyarisi();
    return false;
}

void frmHesap::tutarKuraliniUygula(QLineEdit* k)
{
    if (const std::optional<QString> metin = TutarKurali(k->text(), k->property("yazildi").toBool()))
        k->setText(*metin);
    // Cleared even when the rule refuses the text, so until the next keystroke it no longer counts
    // as typed.
    k->setProperty("yazildi", false);
}

// ---- documents ----

void frmHesap::cmdDetayEkle_Click()
{
    // At least two documents are allowed whatever the setting: a DetayLimit of 0 gives 2.
    // Correcting a document (BelgeModu 1) passes the limit, as it adds none.
    const int limit = std::max<int>(ProgramAyarlari.DetayLimit, 2);
    if (BelgeSayisi >= limit && BelgeModu != 1) {
        ui::MsgBox(QStringLiteral("Bir Sözleşmeyle İlişkilendirilecek Belge Sayısı En Fazla %1"
                                  " dir. Lütfen Yeni Bir Sözleşme Açınız").arg(limit),
                   ui::Buttons::Ok, ui::Icon::Exclamation);
        return;
    }
    // Returns nothing, which lets the checks below warn and leave the method in a single return
    // statement.
    auto uyari = [](QLineEdit* k, const char* metin) {
        ui::MsgBox(QString::fromUtf8(metin), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("Uyarı"));
        if (k->isEnabled())
            k->setFocus();
    };
    const QDate vade = TarihCevir(txtVade->text());
    if (!vade.isValid())
        return uyari(txtVade, "Lütfen Vade Bilgisini Girin!!");
    if (txtGun->text().isEmpty())
        txtGun->setText(QStringLiteral("0"));
    const std::optional<int> gun = gunSayisi(txtGun->text());
    if (!gun)
        return uyari(txtGun, "Lütfen Gün bilgisine Gün Sayısını ya da 0 Girin!!");
    const std::optional<double> meblag = tutar(txtMeblag->text());
    if (!meblag)
        return uyari(txtMeblag, "Lütfen Meblağn bilgisini Girin!!");

    // The header, the document and the header with the new totals stand or fall together.
    db::Connection& c = db::Baglanti();
    std::optional<db::Transaction> islem;
    auto geriAl = [&] {
        // Ending the transaction comes first, so that the requery and the reopened documents show
        // the rows as they were before the entry. An error while rereading is swallowed because
        // the failure that led here gets its own message.
        islem.reset();
        try {
            if (baslik_)
                baslik_->requery();
            belgeleriAc();
        } catch (const db::Error&) {
        }
        TutarHesap();
    };
    try {
        islem.emplace(c);
    } catch (const db::Error& e) {
        hata(e.description(), QStringLiteral("Hata Açıklaması"));
        return;
    }
    // Besides storing the header, this sets AktifSozlesmeID to 1. On a new worksheet it is still
    // 0, and the INSERT below would tie the document to no header.
    if (!HesapKaydet()) {
        islem.reset();
        ui::MsgBox(QStringLiteral("Bir Hata Oldu, Lütfen Tekrar Deneyiniz"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("HATA"));
        return;
    }
    // BelgeModu changes before the commit, so each later failure puts this value back and the next
    // attempt is again an insert or an update as before.
    const int eskiBelgeModu = BelgeModu;
    try {
        // In both statements vade is bound twice, for Vadesi and for Odenmesi, so a later
        // correction sets Odenmesi to the due date again.
        if (BelgeModu != 1) {
            c.exec(QStringLiteral("INSERT INTO HesapDetay (SozlesmeID, SozlesmeNo, Tip, Kesideci, Banka, Sube,"
                                  " HesapNo, CekNo, SozlesmeSeri, Vadesi, Odenmesi, Gun, Meblag)"
                                  " VALUES (?, 1, 'Çek', '', '', '', '', '', '', ?, ?, ?, ?)"),
                   {AktifSozlesmeID, vade, vade, *gun, *meblag});
        } else {
            c.exec(QStringLiteral("UPDATE HesapDetay SET Tip = 'Çek', Vadesi = ?, Odenmesi = ?, Gun = ?, Meblag = ?"
                                  " WHERE GirisNo = ?"),
                   {vade, vade, *gun, *meblag, DuzeltilenGirisNo});
            BelgeModu = 3;
        }
        belgeleriAc();
    } catch (const db::Error& e) {
        BelgeModu = eskiBelgeModu;
        geriAl();
        hata(e.description(), QStringLiteral("Hata Açıklaması"));
        return;
    }
    TutarHesap();
    // The first save held the totals without this document; this one stores the header with it
    // included.
    if (!HesapKaydet()) {
        BelgeModu = eskiBelgeModu;
        geriAl();
        return;
    }
    try {
        islem->commit();
    } catch (const db::Error& e) {
        BelgeModu = eskiBelgeModu;
        geriAl();
        hata(e.description(), QStringLiteral("Hata Açıklaması"));
        return;
    }
    // The entry boxes are cleared only after the commit, so after a failure the user's figures are
    // still there to try again.
    cmdDetayEkle->setText(QStringLiteral("Ekle"));
    CekBosalt();
    cmdDetaySil->hide();
    DuzenlemeBaslat();
    // Must come after DuzenlemeBaslat, which puts the focus on txtTarih; here it goes to the due
    // date, ready for the next document.
    txtVade->setFocus();
}

void frmHesap::belgeyiYukle()
{
    // Nothing is loaded when SadeceGoster is set or when the grid has no current row, which is its
    // state after each calculation.
    if (ProgramAyarlari.SadeceGoster || !belgeler_ || belgeler_->bof() || belgeler_->eof())
        return;
    txtVade->setText(KisaTarih(ui::isoDate(belgeler_->value(QStringLiteral("Vadesi")))));
    txtGun->setText(ui::formatGeneral(belgeler_->value(QStringLiteral("Gun"))));
    txtMeblag->setText(ui::formatPattern(belgeler_->value(QStringLiteral("Meblag")),
                                         QStringLiteral("###,###,###,###,###.00")));
    // The entry number is kept rather than the row, because the grid may move or be reloaded
    // before the user presses Kaydet or Sil.
    DuzeltilenGirisNo = qint32(belgeler_->value(QStringLiteral("GirisNo")).toLongLong());
    txtVade->setEnabled(true);
    txtMeblag->setEnabled(true);
    cmdDetayEkle->setText(QStringLiteral("Kaydet"));
    cmdDetaySil->show();
    BelgeModu = 1;
    txtVade->setFocus();
}

void frmHesap::dGridDetay_DblClick() { belgeyiYukle(); }

void frmHesap::cmdCekDuzelt_Click()
{
    auto belgeVar = [this] { return belgeler_ && !belgeler_->bof() && !belgeler_->eof(); };
    if (!belgeVar())
        return;
    DuzenlemeBaslat();
    // DuzenlemeBaslat returns nothing, so the mode is tested before the document is loaded for
    // correction.
    if (belgeVar() && SozlesmeModu == 1)
        belgeyiYukle();
}

void frmHesap::cmdVazgec_Click()
{
    // Read before CekBosalt, which overwrites BelgeModu with 3.
    const bool duzeltiliyordu = BelgeModu == 1;
    CekBosalt();
    if (duzeltiliyordu) {
        cmdDetayEkle->setText(QStringLiteral("Ekle"));
        cmdDetaySil->hide();
    }
}

void frmHesap::cmdDetaySil_Click()
{
    if (ui::MsgBox(QStringLiteral("Kayıt Silinecek, Emin misiniz? "), ui::Buttons::YesNo, ui::Icon::None,
                   QStringLiteral("Onay"))
        != ui::Answer::Yes)
        return;
    try {
        // The document in the boxes, wherever the grid stands now.
        db::Baglanti().exec(QStringLiteral("DELETE FROM HesapDetay WHERE GirisNo = ?"), {DuzeltilenGirisNo});
        // The documents are read again before TutarHesap, so the totals that HesapKaydet then
        // stores no longer include the deleted one.
        belgeleriAc();
    } catch (const db::Error& e) {
        hata(e.description(), QStringLiteral("Hata"));
        return;
    }
    cmdDetayEkle->setText(QStringLiteral("Ekle"));
    CekBosalt();
    TutarHesap();
    HesapKaydet();
    DuzenlemeBaslat();
    cmdDetaySil->hide();
}

void frmHesap::cmdNew_Click()
{
    if (MusteriModu && txtMusteriNo->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Önce Bir Müşteri Seçmelisiniz"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("Giriş Hatası"));
        cmbAd->setFocus();
        return;
    }
    SozlesmeModu = 2;
    BelgeModu = 3;
    BelgeSayisi = 0;
    // The stored calculation is deleted at this point, without a question. The customer, rate and
    // expense boxes are not cleared by bosalt, so they carry over into the new calculation.
    bosalt();
    CekBosalt();
    cmdDetayEkle->setText(QStringLiteral("Ekle"));
    KontrolText(true);
    KontrolButon(QStringLiteral("Edit"));
    txtTarih->setFocus();
}

void frmHesap::cmdBordro_Click()
{
    // A refused save must not print the calculation stored before it.
    if (!HesapKaydet()) {
        // HesapKaydet has already said which entry it refused; this second message explains why no
        // slip opens.
        ui::MsgBox(QStringLiteral("Bordro Dökebilmek için Fatura Bilgilerini Girmeniz Gerekmektedir"),
                   ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("UYARI"));
        return;
    }
    HesapBordrosuGoster(this);
}
