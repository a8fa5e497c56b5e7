#include "core/Ayarlar.h"

#include "core/Bakim.h"
#include "core/Yuvarlama.h"
#include "platform/Dialogs.h"
#include "platform/Locale.h"
#include "platform/Profile.h"

#include <QDir>

#include <charconv>
#include <cmath>
#include <string>

ProgramAyarlariT ProgramAyarlari;
bool YTLModu = false;
QString IniDosya;
QString BinlikAyirici;

QString WindowsDizini()
{
    QString dir = qEnvironmentVariable("XDG_CONFIG_HOME").trimmed();
    if (dir.isEmpty()) {
        const QString home = qEnvironmentVariable("HOME").trimmed();
        if (home.isEmpty())
            return QString();
        dir = home + QStringLiteral("/.config");
    }
    // No doubled or trailing separators: the settings file's path is shown and compared as it is.
    return QDir::cleanPath(dir);
}

QString IniOku(const QString& dosya, const QString& bolum, const QString& anahtar, const QString& varsayilan)
{
    return profile::read(dosya, bolum, anahtar, varsayilan);
}

bool IniYaz(const QString& dosya, const QString& bolum, const QString& anahtar, const QString& deger, QString* neden)
{
    return profile::write(dosya, bolum, anahtar, deger, neden);
}

namespace {

// The number at the start of a text, read as the settings always were: leading blanks
// skipped, an optional sign, blanks between the digits ignored, "." as the decimal
// point, the first other character ends it; no number gives 0.
double sayiBasi(const QString& s)
{
    qsizetype i = 0;
    auto blank = [&](qsizetype j) { return j < s.size() && (s.at(j) == u' ' || s.at(j) == u'\t'); };
    while (blank(i))
        ++i;
    std::string text;
    if (i < s.size() && (s.at(i) == u'-' || s.at(i) == u'+')) {
        if (s.at(i) == u'-')
            text += '-';
        ++i;
    }
    std::string digits;
    bool point = false;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c == u' ' || c == u'\t')
            continue;
        if (c >= u'0' && c <= u'9')
            digits += char(c.unicode());
        else if (c == u'.' && !point) {
            point = true;
            digits += '.';
        } else
            break;
    }
    if (digits.find_first_of("0123456789") == std::string::npos)
        return 0.0;
    text = (text == "-" ? "-0" : "0") + digits;
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec == std::errc::result_out_of_range)
        v = text.front() == '-' ? -HUGE_VAL : HUGE_VAL;
    return v;
}

// The file of the load that runs: parsed once for all its keys.
const profile::Document* g_belge = nullptr;

QString oku(const QString& bolum, const QString& anahtar, const QString& varsayilan)
{
    return g_belge ? g_belge->read(bolum, anahtar, varsayilan) : IniOku(IniDosya, bolum, anahtar, varsayilan);
}

int16_t tamsayi(const QString& bolum, const QString& anahtar, const QString& varsayilan)
{
    const QString metin = oku(bolum, anahtar, varsayilan);
    const double v = YuvarlaCift(sayiBasi(metin), 0);
    if (!(v >= -32768 && v <= 32767))
        throw AyarHatasi{anahtar, QStringLiteral("Taşma: [%1] %2 = %3 16 bitlik tamsayı sınırlarının dışında.")
                                     .arg(bolum, anahtar, metin)};
    return int16_t(v);
}

bool sifirDegil(const QString& bolum, const QString& anahtar, const QString& varsayilan)
{
    return tamsayi(bolum, anahtar, varsayilan) != 0;
}

bool tamBir(const QString& bolum, const QString& anahtar, const QString& varsayilan)
{
    return tamsayi(bolum, anahtar, varsayilan) == 1;
}

QString metin(const QString& bolum, const QString& anahtar, const QString& varsayilan)
{
    return oku(bolum, anahtar, varsayilan);
}

QString g_not;

} // namespace

void AyarOku()
{
    const QString F = QStringLiteral("Fatura"), S = QStringLiteral("Sozlesme"), H = QStringLiteral("Hesap"),
                  K = QStringLiteral("Koruma");
    // No other writer and no printer name may touch the program's files.
    ProgramDosyalariniKoru();
    const profile::Document belge = profile::Document::load(IniDosya);
    g_not = belge.why().isEmpty()
        ? QString()
        : QStringLiteral("%1 %2; varsayılan ayarlar kullanılıyor.").arg(IniDosya, belge.why());
    struct Birak {
        ~Birak() { g_belge = nullptr; }
    } birak;
    g_belge = &belge;
    ProgramAyarlariT& a = ProgramAyarlari;
    a.BasBosluk = tamsayi(F, "BasBosluk", "11");
    a.SonBosluk = tamsayi(F, "SonBosluk", "10");
    a.IlaveGun = tamsayi(H, "IlaveGun", "3");
    a.HaftaSonu = tamBir(H, "HaftaSonu", "0");
    a.SozlesmeYazici = metin(S, "Printer", "LPT1");
    a.FaturaYazici = metin(F, "Printer", "LPT2");
    a.IsimBas = tamsayi(F, "IsimBas", "24");
    a.TarihAtla = tamsayi(F, "TarihAtla", "4");
    a.VergiAtla = tamsayi(F, "VergiAtla", "5");
    a.TarihBas = tamsayi(F, "TarihBas", "59");
    a.VergiBas = tamsayi(F, "VergiBas", "22");
    a.TutarSatirAtla = tamsayi(F, "TutarSatirAtla", "4");
    a.TutarBas = tamsayi(F, "TutarBas", "58");
    a.DetaySatirAtla = tamsayi(F, "DetaySatirAtla", "9");
    a.YeniSayfaAtla = tamsayi(F, "YeniSayfaAtla", "7");
    a.DetayBasBosluk = tamsayi(S, "DetayBasBosluk", "0");
    a.Sayfabasi = sifirDegil(F, "Sayfabasi", "0");
    a.MasrafGoster = sifirDegil(S, "MasrafGoster", "1");
    a.SadeceGoster = sifirDegil(K, "SadeceGoster", "0");
    a.PulBedeli = sifirDegil(F, "PulBedeli", "1");
    a.Hesapla = tamBir(S, "Hesapla", "1");
    a.OrtalamaGun = tamBir(S, "OrtalamaGun", "0");
    a.DetayToplamYaz = tamBir(S, "DetayToplamYaz", "1");
    YTLModu = true;
    a.DetayLimit = std::max<int16_t>(tamsayi(S, "DetayLimit", "22"), 2);
    a.SabitDuzen = sifirDegil(S, "SabitDuzen", "0");
}

QString AyarDosyasiNotu() { return g_not; }

void BinlikAyiriciBul()
{
    QLocale loc = ui::userLocale();
    loc.setNumberOptions(loc.numberOptions() & ~QLocale::OmitGroupSeparator);
    const QString s = loc.toString(100000);
    if (s.contains(u'.'))
        BinlikAyirici = QStringLiteral(".");
    else if (s.contains(u','))
        BinlikAyirici = QStringLiteral(",");
    else
        ui::MsgBox(QStringLiteral("Bilinmeyen binlik numara ayırıcısı!!"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("UYARI"));
}
