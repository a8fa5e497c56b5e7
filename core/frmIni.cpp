/*
 * Builds a two-frame settings form, fills it from the settings file and the in-memory record
 * ProgramAyarlari, and writes the edited values back to that file. The constructor only creates
 * and wires widgets; the first showing or activation fills the printer lists, and the first
 * activation then fills the fields. From then on the widgets hold the working copy until saving.
 * Saving checks the printer names and then the numbers before it writes anything, writes each key
 * separately, and reloads the record from the file. AyarlarYuklendi tells whether the record can
 * be shown or the file's own text has to stand in for it.
 */
#include "core/frmIni.h"

#include "core/Ayarlar.h"
#include "core/Bakim.h"
#include "core/Baslangic.h"
#include "core/Genel.h"
#include "platform/Controls.h"
#include "platform/Dialogs.h"
#include "platform/Printer.h"
#include "platform/Profile.h"
#include "platform/Windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Section names of the settings file. The field tables in Etkinlestir repeat some of them as plain
// literals, so a renamed section has to change there too.
const QString kFatura = QStringLiteral("Fatura");
const QString kSozlesme = QStringLiteral("Sozlesme");
const QString kHesap = QStringLiteral("Hesap");
const QString kKoruma = QStringLiteral("Koruma");
// Not a section but the last entry of both printer lists. YaziciSecildi recognises the entry by
// comparing its text with this constant.
const QString kDiger = QStringLiteral("Diğer");

// The number at the start of a settings text, read as the loader reads it: blanks
// skipped, an optional sign, "." as the decimal point; no number gives 0.
double sayiBasi(const QString& s)
{
    // Both groups may be empty, so the pattern matches any text and the digit test below decides
    // whether there is a number. Blanks are accepted between digits too: "-1 2.5x" captures "-"
    // and "1 2.5", which becomes 12.5 and returns -12.5. A comma ends the number, so "1,5" gives
    // 1.
    static const QRegularExpression re(QStringLiteral("^[ \\t]*([+-]?)([0-9 \\t]*(?:\\.[0-9 \\t]*)?)"));
    const QRegularExpressionMatch m = re.match(s);
    QString rakamlar = m.captured(2);
    rakamlar.remove(u' ').remove(u'\t');
    // Catches an empty capture and a lone ".", neither of which is a number.
    if (!rakamlar.contains(QRegularExpression(QStringLiteral("[0-9]"))))
        return 0;
    // ".5" is turned into "0.5", so the conversion gets a whole part.
    if (rakamlar.startsWith(u'.'))
        rakamlar.prepend(u'0');
    const double v = rakamlar.toDouble();
    return m.captured(1) == QLatin1String("-") ? -v : v;
}

// Clamping comes before the cast because converting a double outside int's range is undefined. In
// the default rounding mode halves go to the even neighbour: "2.5" gives 2 and "3.5" gives 4.
int tamsayi(const QString& s) { return int(std::nearbyint(std::clamp(sayiBasi(s), -1e9, 1e9))); }

// A length above 0 sets a typing limit and makes the box narrower; the default 0 leaves typing
// unlimited and the box wider. The limit is only a help while typing, as SayilarGecerli decides
// what may be saved.
QLineEdit* kutu(QWidget* sahip, const char* ad, int uzunluk = 0)
{
    auto* k = ui::named<QLineEdit>(sahip, ad);
    if (uzunluk > 0) {
        ui::setTypingLimit(k, uzunluk);
        k->setMaximumWidth(36);
    } else {
        k->setMaximumWidth(48);
    }
    return k;
}

QCheckBox* secim(QWidget* sahip, const char* ad, const QString& baslik)
{
    return ui::named<QCheckBox>(sahip, ad, baslik);
}

// The list starts empty; Yukle adds its entries.
QComboBox* yaziciListesi(QWidget* sahip, const char* ad)
{
    auto* c = new QComboBox(sahip);
    c->setObjectName(QString::fromLatin1(ad));
    return c;
}

// Created without a parent: adding the label to a frame's grid hands it to that frame, which then
// deletes it.
QLabel* etiket(const QString& metin) { return new QLabel(metin); }

} // namespace

frmIni::frmIni(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmIni"));
    setWindowTitle(QStringLiteral("Program Çalışma Ayarları"));

    fraFatura = new QGroupBox(QStringLiteral("Fatura Yazıcı Ayarları"), this);
    fraFatura->setObjectName(QStringLiteral("fraFatura"));
    cmbFatura = yaziciListesi(fraFatura, "cmbFatura");
    txtFatura = new QLineEdit(fraFatura);
    txtFatura->setObjectName(QStringLiteral("txtFatura"));
    txtBasBosluk = kutu(fraFatura, "txtBasBosluk");
    txtSonBosluk = kutu(fraFatura, "txtSonBosluk");
    txtIsimBas = kutu(fraFatura, "txtIsimBas", 2);
    txtTarihBas = kutu(fraFatura, "txtTarihBas", 2);
    txtVergiBas = kutu(fraFatura, "txtVergiBas", 2);
    txtTarihAtla = kutu(fraFatura, "txtTarihAtla", 2);
    txtVergiAtla = kutu(fraFatura, "txtVergiAtla", 2);
    txtTutarSatir = kutu(fraFatura, "txtTutarSatir", 2);
    txtTutarBosluk = kutu(fraFatura, "txtTutarBosluk", 2);
    txtDetayAtla = kutu(fraFatura, "txtDetayAtla", 2);
    txtYeniSayfaAtla = kutu(fraFatura, "txtYeniSayfaAtla", 2);
    chkSayfaBasi = secim(fraFatura, "chkSayfaBasi", QStringLiteral("Sayfa sonunda yeni sayfa işareti gönder"));
    chkPulBedeli = secim(fraFatura, "chkPulBedeli", QStringLiteral("Pul Bedelini Yazdır"));

    auto* gf = new QGridLayout(fraFatura);
    gf->setVerticalSpacing(3);
    auto* yf = new QHBoxLayout;
    yf->addWidget(cmbFatura);
    yf->addWidget(txtFatura, 1);
    gf->addWidget(etiket(QStringLiteral("Yazıcı:")), 0, 0);
    gf->addLayout(yf, 0, 1, 1, 3);
    // The table copies the pointers, so it has to come after the boxes are created. Its order is
    // the order on screen.
    const std::pair<const char*, QLineEdit*> faturaAlanlari[] = {
        {"Baş Boşluk:", txtBasBosluk},         {"Son Boşluk:", txtSonBosluk},
        {"Müşteri Boşluk", txtIsimBas},        {"Tarih Boşluk", txtTarihBas},
        {"Vergi Boşluk", txtVergiBas},         {"Tarih Satır Atla:", txtTarihAtla},
        {"Vergi Satır Atla", txtVergiAtla},    {"Tutar Satır Atla", txtTutarSatir},
        {"Tutar Boşluk:", txtTutarBosluk},     {"Detay Satır Atla:", txtDetayAtla},
        {"Yeni Sayfa Atla:", txtYeniSayfaAtla},
    };
    int i = 0;
    // Two label and box pairs go on each row, starting at row 1. Index 3 gives row 2, column 2;
    // the last index, 10, gives row 6, column 0. The check boxes start at row 7, so a thirteenth
    // entry would land on top of them.
    for (auto [baslik, k] : faturaAlanlari) {
        const int satir = 1 + i / 2, sutun = (i % 2) * 2;
        gf->addWidget(etiket(QString::fromUtf8(baslik)), satir, sutun);
        gf->addWidget(k, satir, sutun + 1);
        ++i;
    }
    gf->addWidget(chkSayfaBasi, 7, 0, 1, 4);
    gf->addWidget(chkPulBedeli, 8, 0, 1, 4);
    gf->setColumnStretch(1, 1);
    gf->setColumnStretch(3, 1);

    fraSozlesme = new QGroupBox(QStringLiteral("Sözleşme Ayarları"), this);
    fraSozlesme->setObjectName(QStringLiteral("fraSozlesme"));
    cmbSozlesme = yaziciListesi(fraSozlesme, "cmbSozlesme");
    txtSozlesme = new QLineEdit(fraSozlesme);
    txtSozlesme->setObjectName(QStringLiteral("txtSozlesme"));
    txtIlave = kutu(fraSozlesme, "txtIlave");
    txtLimitAdet = kutu(fraSozlesme, "txtLimitAdet");
    txtDetayBasBosluk = kutu(fraSozlesme, "txtDetayBasBosluk");
    chkMasraf = secim(fraSozlesme, "chkMasraf", QStringLiteral("Masrafları Sözleşmede Göster"));
    chkHaftaSonu = secim(fraSozlesme, "chkHaftaSonu", QStringLiteral("Hafta Sonunu Dikkate Al"));
    chkOrtalamaGun = secim(fraSozlesme, "chkOrtalamaGun", QStringLiteral("Ortalama Günü Tam Yazdır"));
    chkHesapla = secim(fraSozlesme, "chkHesapla", QStringLiteral("Faiz Miktarını Hesapla"));
    chkDetayToplam = secim(fraSozlesme, "chkDetayToplam", QStringLiteral("Detay Toplamını Yazdır"));
    cmdSipTanim = new QPushButton(QStringLiteral("Sözleşme Alanları Tanımlama"), fraSozlesme);
    cmdSipTanim->setObjectName(QStringLiteral("cmdSipTanim"));

    auto* gs = new QGridLayout(fraSozlesme);
    gs->setVerticalSpacing(3);
    auto* ys = new QHBoxLayout;
    ys->addWidget(cmbSozlesme);
    ys->addWidget(txtSozlesme, 1);
    gs->addWidget(etiket(QStringLiteral("Yazıcı:")), 0, 0);
    gs->addLayout(ys, 0, 1, 1, 3);
    gs->addWidget(etiket(QStringLiteral("İlave Gün:")), 1, 0);
    gs->addWidget(txtIlave, 1, 1);
    gs->addWidget(etiket(QStringLiteral("Detay Baş Boşluk:")), 1, 2);
    gs->addWidget(txtDetayBasBosluk, 1, 3);
    gs->addWidget(etiket(QStringLiteral("En Fazla Detay Belge Adedi")), 2, 0, 1, 3);
    gs->addWidget(txtLimitAdet, 2, 3);
    gs->addWidget(chkMasraf, 3, 0, 1, 2);
    gs->addWidget(chkHaftaSonu, 3, 2, 1, 2);
    gs->addWidget(chkOrtalamaGun, 4, 0, 1, 2);
    gs->addWidget(chkHesapla, 4, 2, 1, 2);
    gs->addWidget(chkDetayToplam, 5, 0, 1, 2);
    gs->addWidget(cmdSipTanim, 6, 0, 1, 4);
    gs->setColumnStretch(1, 1);
    gs->setColumnStretch(3, 1);

    chkIslem = secim(this, "chkIslem", QStringLiteral("Sadece Görüntüleyebilir"));
    chkYTL = secim(this, "chkYTL", QStringLiteral("YTL Çalış"));
    // Hidden, but still part of the round trip: Etkinlestir sets it from YTLModu and Kaydet writes
    // its state under the key YTL. Without it the save would have no value for that key.
    chkYTL->setVisible(false);
    cmdVazgec = new QPushButton(QStringLiteral("Vazgeç"), this);
    cmdVazgec->setObjectName(QStringLiteral("cmdVazgec"));
    cmdKaydet = new QPushButton(QStringLiteral("Kaydet"), this);
    cmdKaydet->setObjectName(QStringLiteral("cmdKaydet"));

    auto* alt = new QHBoxLayout;
    alt->addWidget(chkIslem);
    alt->addWidget(chkYTL);
    alt->addStretch(1);
    alt->addWidget(cmdVazgec);
    alt->addWidget(cmdKaydet);
    auto* l = new QVBoxLayout(this);
    l->setSpacing(4);
    l->addWidget(fraFatura);
    l->addWidget(fraSozlesme);
    l->addLayout(alt);

    // QComboBox emits activated only for a choice made by the user. The selections that
    // YaziciGoster makes from code therefore do not come back through YaziciSecildi and clear the
    // name just loaded.
    connect(cmbFatura, &QComboBox::activated, this, [this] { YaziciSecildi(cmbFatura, txtFatura); });
    connect(cmbSozlesme, &QComboBox::activated, this, [this] { YaziciSecildi(cmbSozlesme, txtSozlesme); });
    connect(cmdKaydet, &QPushButton::clicked, this, &frmIni::Kaydet);
    connect(cmdVazgec, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdSipTanim, &QPushButton::clicked, this, [] { ui::showChild(QStringLiteral("frmSipYazTanim")); });

    // Whole text selected on entering these boxes ("Detay Baş Boşluk" has no such handler).
    for (QLineEdit* k : {txtBasBosluk, txtSonBosluk, txtIsimBas, txtTarihBas, txtVergiBas, txtTarihAtla, txtVergiAtla,
                         txtTutarSatir, txtTutarBosluk, txtDetayAtla, txtYeniSayfaAtla, txtFatura, txtSozlesme, txtIlave,
                         txtLimitAdet}) {
        const QString ad = k->objectName();
        ui::onFocusIn(k, [this, ad] { MetinSec(this, ad); });
    }

    ui::onActivated(this, [this] { Etkinlestir(); });
}

// Runs at each showing, but Yukle does its work only once, so a later showing leaves the lists and
// their selection alone.
void frmIni::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    Yukle();
}

// Called from both showEvent and Etkinlestir, because either may come first. Repeating the work
// would clear the lists and lose the selected printer, hence the flag.
void frmIni::Yukle()
{
    if (yuklendi_)
        return;
    // Set before the work, so that a nested call arriving while the window is being placed returns
    // at once.
    yuklendi_ = true;
    FormOrtala(this, 6915, 6420);
    for (QComboBox* c : {cmbFatura, cmbSozlesme}) {
        c->clear();
        c->addItems({QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3"), kDiger});
    }
}

// The text box holds the printer name that Kaydet checks and writes, even while it is hidden; the
// list is only a way to fill it. Choosing "Diğer" empties the box, and Kaydet refuses an empty
// name, so one has to be typed. Choosing "Diğer" a second time clears a typed name again, since
// activated also fires for the current entry.
void frmIni::YaziciSecildi(QComboBox* liste, QLineEdit* kutu)
{
    if (liste->currentText() != kDiger) {
        kutu->setText(liste->currentText());
        kutu->setVisible(false);
    } else {
        kutu->clear();
        kutu->setVisible(true);
        kutu->setFocus();
    }
}

// The counterpart of YaziciSecildi for a stored name: it keeps the name in the box in both
// branches. "LPT2" is found at index 1 and the box is hidden; "lpt2" fails the case-sensitive
// tests and is shown as a free name.
void frmIni::YaziciGoster(QComboBox* liste, QLineEdit* kutu, const QString& ad)
{
    // A name beginning with "LPT" that the list does not hold (LPT4) is shown as "Diğer".
    const int sira = liste->findText(ad, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The prefix test is needed besides the search: a stored name equal to "Diğer" is in the list,
    // yet has to appear in the visible box.
    if (!ad.startsWith(QLatin1String("LPT")) || sira < 0) {
        ui::setListText(liste, kDiger);
        kutu->setText(ad);
        kutu->setVisible(true);
    } else {
        kutu->setVisible(false);
        kutu->setText(ad);
        ui::setListIndex(liste, sira);
    }
}

void frmIni::Etkinlestir()
{
    Yukle();   // the load comes first, also when activation is met before the first display
    // Stands before the once-only guard, so the button is brought up to date at every activation.
    cmdSipTanim->setEnabled(ui::hasWindow(QStringLiteral("frmSipYazTanim")));
    // Filled once: what the operator typed stays, also over a visit to the layout editor,
    // until "Kaydet" or "Vazgeç" closes the window.
    if (dolduruldu_)
        return;
    dolduruldu_ = true;
    // The file is read once for every field. A missing key shows the value in effect: the
    // loader's default, so that saving the window unchanged changes nothing.
    const profile::Document belge = profile::Document::load(IniDosya);
    auto oku = [&belge](const QString& bolum, const char* anahtar) {
        const QString a = QString::fromLatin1(anahtar);
        return belge.read(bolum, a, AyarVarsayilani(bolum, a));
    };
    // These three, the two printer names and the detail limit are shown as the file's own text,
    // whether or not the record was loaded.
    txtBasBosluk->setText(oku(kFatura, "BasBosluk"));
    txtSonBosluk->setText(oku(kFatura, "SonBosluk"));
    txtIlave->setText(oku(kHesap, "IlaveGun"));

    const QString faturaYazici = oku(kFatura, "Printer");
    const QString sozlesmeYazici = oku(kSozlesme, "Printer");
    YaziciGoster(cmbFatura, txtFatura, faturaYazici);
    YaziciGoster(cmbSozlesme, txtSozlesme, sozlesmeYazici);

    const ProgramAyarlariT& a = ProgramAyarlari;
    struct Alan {
        QLineEdit* kutu;
        const char* bolum;
        const char* anahtar;
        int16_t deger;
    };
    // Box and key names differ in places: txtTutarBosluk holds TutarBas and txtTutarSatir holds
    // TutarSatirAtla. Kaydet has the same pairs in its own table, and a change to one table must
    // be made in the other, or a value would be saved under a different key.
    const Alan alanlar[] = {
        {txtIsimBas, "Fatura", "IsimBas", a.IsimBas},
        {txtTarihBas, "Fatura", "TarihBas", a.TarihBas},
        {txtVergiBas, "Fatura", "VergiBas", a.VergiBas},
        {txtTarihAtla, "Fatura", "TarihAtla", a.TarihAtla},
        {txtVergiAtla, "Fatura", "VergiAtla", a.VergiAtla},
        {txtTutarSatir, "Fatura", "TutarSatirAtla", a.TutarSatirAtla},
        {txtTutarBosluk, "Fatura", "TutarBas", a.TutarBas},
        {txtDetayAtla, "Fatura", "DetaySatirAtla", a.DetaySatirAtla},
        {txtYeniSayfaAtla, "Fatura", "YeniSayfaAtla", a.YeniSayfaAtla},
        {txtDetayBasBosluk, "Sozlesme", "DetayBasBosluk", a.DetayBasBosluk},
    };
    // Until the record has been loaded in full it holds zeros: the file's own values are
    // shown instead, so that saving does not write the zeros over them.
    for (const Alan& f : alanlar)
        f.kutu->setText(AyarlarYuklendi ? QString::number(f.deger) : oku(QString::fromLatin1(f.bolum), f.anahtar));

    struct Bayrak {
        QCheckBox* kutu;
        const char* bolum;
        const char* anahtar;
        bool tamBir;   // on only for exactly 1 (else for any number but 0)
        bool deger;
    };
    // The values are copied from the record here and used only when it was loaded in full;
    // otherwise the loop below works each one out from the file.
    const Bayrak bayraklar[] = {
        {chkSayfaBasi, "Fatura", "Sayfabasi", false, a.Sayfabasi},
        {chkPulBedeli, "Fatura", "PulBedeli", false, a.PulBedeli},
        {chkMasraf, "Sozlesme", "MasrafGoster", false, a.MasrafGoster},
        {chkHaftaSonu, "Hesap", "HaftaSonu", true, a.HaftaSonu},
        {chkOrtalamaGun, "Sozlesme", "OrtalamaGun", true, a.OrtalamaGun},
        {chkHesapla, "Sozlesme", "Hesapla", true, a.Hesapla},
        {chkDetayToplam, "Sozlesme", "DetayToplamYaz", true, a.DetayToplamYaz},
        {chkIslem, "Koruma", "SadeceGoster", false, a.SadeceGoster},
    };
    for (const Bayrak& b : bayraklar) {
        bool acik = b.deger;
        if (!AyarlarYuklendi) {
            // A stored "2" ticks chkSayfaBasi, where any number but 0 counts, but not
            // chkHaftaSonu, which needs exactly 1. The text is rounded first, so "0.4" counts as 0
            // and leaves both off.
            const int n = tamsayi(oku(QString::fromLatin1(b.bolum), b.anahtar));
            acik = b.tamBir ? n == 1 : n != 0;
        }
        b.kutu->setChecked(acik);
    }
    chkYTL->setChecked(YTLModu);

    const QString limit = oku(kSozlesme, "DetayLimit");
    txtLimitAdet->setText(limit);
    // The box keeps the file's text while the record gets a bounded number: "1" and a text without
    // a number both give 2. The upper bound keeps the cast to int16_t from overflowing.
    ProgramAyarlari.DetayLimit = int16_t(std::clamp(tamsayi(limit), 2, 32767));
}

// Checks the boxes in table order and stops at the first bad one, naming it by its label and
// moving the focus there. The accepted range is that of int16_t, the type in which Etkinlestir
// handles these settings.
bool frmIni::SayilarGecerli()
{
    const std::pair<QLineEdit*, const char*> sayilar[] = {
        {txtBasBosluk, "Baş Boşluk"},
        {txtSonBosluk, "Son Boşluk"},
        {txtIlave, "İlave Gün"},
        {txtIsimBas, "Müşteri Boşluk"},
        {txtTarihAtla, "Tarih Satır Atla"},
        {txtVergiAtla, "Vergi Satır Atla"},
        {txtTarihBas, "Tarih Boşluk"},
        {txtVergiBas, "Vergi Boşluk"},
        {txtTutarSatir, "Tutar Satır Atla"},
        {txtTutarBosluk, "Tutar Boşluk"},
        {txtDetayAtla, "Detay Satır Atla"},
        {txtYeniSayfaAtla, "Yeni Sayfa Atla"},
        {txtLimitAdet, "En Fazla Detay Belge Adedi"},
        {txtDetayBasBosluk, "Detay Baş Boşluk"},
    };
    // Requires a whole number with at least one digit, so an empty box, "2.5" and "12a" are
    // refused while "+5" passes. Blanks around the number are ignored by the check but stay in the
    // text that Kaydet writes.
    static const QRegularExpression tam(QStringLiteral("^[+-]?[0-9]+$"));
    for (auto [k, ad] : sayilar) {
        const QString s = k->text().trimmed();
        bool ok = tam.match(s).hasMatch();
        if (ok) {
            // The pattern sets no limit on length, so the conversion may still fail for more
            // digits than 64 bits hold; ok then turns false and the box is refused like any other.
            const qlonglong v = s.toLongLong(&ok);
            ok = ok && v >= -32768 && v <= 32767;
        }
        if (!ok) {
            ui::MsgBox(QStringLiteral("\"%1\" alanına -32768 ile 32767 arasında bir tam sayı girmelisiniz.")
                           .arg(QString::fromUtf8(ad)),
                       ui::Buttons::Ok, ui::Icon::Exclamation, QStringLiteral("Hatalı Giriş"));
            k->setFocus();
            MetinSec(this, k->objectName());
            return false;
        }
    }
    return true;
}

// Every check comes before the first write, so a refused value leaves the file as it was. Each
// failure returns with the window open and the typed values still in it.
void frmIni::Kaydet()
{
    if (txtFatura->text().isEmpty() || txtSozlesme->text().isEmpty()) {
        ui::MsgBox(QStringLiteral("Geçersiz Yazıcı Tanımı"), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("HATA"));
        return;
    }
    // A name that leads to one of the program's files, a folder, a FIFO or a disk is
    // refused here, where it is typed, and nothing is written.
    ProgramDosyalariniKoru();
    for (QLineEdit* kutu : {txtFatura, txtSozlesme}) {
        const prn::Hedef h = prn::HedefCoz(kutu->text());
        if (!h.gecerli()) {
            ui::MsgBox(QStringLiteral("Geçersiz Yazıcı Tanımı\n") + h.hata, ui::Buttons::Ok, ui::Icon::Critical,
                       QStringLiteral("HATA"));
            kutu->setFocus();
            return;
        }
    }
    // A value the loader could not take would be written and then fail every start-up.
    if (!SayilarGecerli())
        return;

    // "1" and "0" read the same under both flag rules of Etkinlestir, so one form serves every
    // check box.
    auto bayrak = [](QCheckBox* c) { return c->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); };
    // The section is held by reference because the constants outlive the table. The value is held
    // as a copy, since text() and bayrak return temporaries that would be gone before the loop
    // reads them.
    const std::tuple<const QString&, const char*, QString> yazilacak[] = {
        {kFatura, "BasBosluk", txtBasBosluk->text()},
        {kFatura, "SonBosluk", txtSonBosluk->text()},
        {kHesap, "IlaveGun", txtIlave->text()},
        {kFatura, "Printer", txtFatura->text()},
        {kSozlesme, "Printer", txtSozlesme->text()},
        {kFatura, "IsimBas", txtIsimBas->text()},
        {kFatura, "TarihAtla", txtTarihAtla->text()},
        {kFatura, "VergiAtla", txtVergiAtla->text()},
        {kFatura, "TarihBas", txtTarihBas->text()},
        {kFatura, "VergiBas", txtVergiBas->text()},
        {kFatura, "TutarSatirAtla", txtTutarSatir->text()},
        {kFatura, "TutarBas", txtTutarBosluk->text()},
        {kFatura, "DetaySatirAtla", txtDetayAtla->text()},
        {kFatura, "YeniSayfaAtla", txtYeniSayfaAtla->text()},
        {kSozlesme, "DetayLimit", txtLimitAdet->text()},
        {kSozlesme, "DetayBasBosluk", txtDetayBasBosluk->text()},
        {kFatura, "Sayfabasi", bayrak(chkSayfaBasi)},
        {kSozlesme, "MasrafGoster", bayrak(chkMasraf)},
        {kKoruma, "SadeceGoster", bayrak(chkIslem)},
        {kFatura, "PulBedeli", bayrak(chkPulBedeli)},
        {kHesap, "HaftaSonu", bayrak(chkHaftaSonu)},
        {kHesap, "YTL", bayrak(chkYTL)},
        {kSozlesme, "Hesapla", bayrak(chkHesapla)},
        {kSozlesme, "OrtalamaGun", bayrak(chkOrtalamaGun)},
        {kSozlesme, "DetayToplamYaz", bayrak(chkDetayToplam)},
    };
    // A failed key does not stop the loop; the remaining keys are still tried and each failure is
    // listed. Once neden holds a reason, later calls get a null pointer, so the first reason is
    // the one reported.
    QStringList yazilamayan;
    QString neden;
    for (const auto& [bolum, anahtar, deger] : yazilacak)
        if (!IniYaz(IniDosya, bolum, QString::fromLatin1(anahtar), deger, neden.isEmpty() ? &neden : nullptr))
            yazilamayan << QStringLiteral("[%1] %2").arg(bolum, QString::fromLatin1(anahtar));

    // The record follows the file, whatever part of it was written.
    QString okumaHatasi;
    // The flag follows the outcome of the reload. After a failure the record may be incomplete,
    // and a settings window filled later then takes its values from the file.
    try {
        AyarOku();
        AyarlarYuklendi = true;
    } catch (const AyarHatasi& h) {
        AyarlarYuklendi = false;
        okumaHatasi = h.mesaj;
    }

    // Write failures are reported first; if the reload failed as well, only this message appears.
    if (!yazilamayan.isEmpty()) {
        ui::MsgBox(QStringLiteral("Ayarlar kaydedilemedi: %1\n%2\n%3")
                       .arg(IniDosya, neden, yazilamayan.join(QStringLiteral(", "))),
                   ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("HATA"));
        return;
    }
    if (!okumaHatasi.isEmpty()) {
        ui::MsgBox(QStringLiteral("Ayarlar okunamadı: %1").arg(okumaHatasi), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("HATA"));
        return;
    }
    // Reached only when every key was written and the record was read back without an error.
    close();
}
