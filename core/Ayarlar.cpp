/*
 * Finds the settings folder, reads the settings file and turns its texts into the global settings
 * record. AyarOku parses the file once and lends the parsed document to the small readers through
 * a file-wide pointer; each reader gets the text or its default from the key table, and the
 * numeric ones convert and range-check it. IniDosya has to be set before AyarOku runs, since both
 * the file protection and the load take the path from it. A separate step finds the thousands
 * separator of the user's locale.
 */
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
// Not a key of the file: AyarOku sets it to true on each load that gets as far as that line.
bool YTLModu = false;
QString IniDosya;
QString BinlikAyirici;

// XDG_CONFIG_HOME wins over HOME, and a value of blanks counts as unset. With neither set the
// result is empty, so a caller must check before building a path on it. HOME "/home/u/" gives
// "/home/u//.config", cleaned to "/home/u/.config".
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
    // Digits are gathered apart from the sign, because blanks inside the number are dropped: "- 1
    // 2.5x" leaves "-" and "12.5", joined below to "-012.5" and read as -12.5.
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
    // Texts such as "", "-" or "." end here as 0, not as the key's default.
    if (digits.find_first_of("0123456789") == std::string::npos)
        return 0.0;
    // The leading zero gives a text like ".5" a whole part. A plus sign was never copied, as
    // from_chars does not accept one.
    text = (text == "-" ? "-0" : "0") + digits;
    double v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars leaves v at 0 for a number too large for a double; infinity makes tamsayi refuse
    // it instead of taking it as 0.
    if (r.ec == std::errc::result_out_of_range)
        v = text.front() == '-' ? -HUGE_VAL : HUGE_VAL;
    return v;
}

// Defaults are kept as text so that they pass through the same conversion and range check as
// values from the file.
struct Anahtar {
    const char* bolum;
    const char* anahtar;
    const char* varsayilan;
};

// The keys' defaults: the values in effect when the file lacks them.
const Anahtar kAnahtarlar[] = {
    {"Fatura", "BasBosluk", "11"},        {"Fatura", "SonBosluk", "10"},
    {"Hesap", "IlaveGun", "3"},           {"Hesap", "HaftaSonu", "0"},
    {"Sozlesme", "Printer", "LPT1"},      {"Fatura", "Printer", "LPT2"},
    {"Fatura", "IsimBas", "24"},          {"Fatura", "TarihAtla", "4"},
    {"Fatura", "VergiAtla", "5"},         {"Fatura", "TarihBas", "59"},
    {"Fatura", "VergiBas", "22"},         {"Fatura", "TutarSatirAtla", "4"},
    {"Fatura", "TutarBas", "58"},         {"Fatura", "DetaySatirAtla", "9"},
    {"Fatura", "YeniSayfaAtla", "7"},     {"Sozlesme", "DetayBasBosluk", "0"},
    {"Fatura", "Sayfabasi", "0"},         {"Sozlesme", "MasrafGoster", "1"},
    {"Koruma", "SadeceGoster", "0"},      {"Fatura", "PulBedeli", "1"},
    {"Sozlesme", "Hesapla", "1"},         {"Sozlesme", "OrtalamaGun", "0"},
    {"Sozlesme", "DetayToplamYaz", "1"},  {"Sozlesme", "DetayLimit", "22"},
    {"Sozlesme", "SabitDuzen", "0"},
};

// The file of the load that runs: parsed once for all its keys.
const profile::Document* g_belge = nullptr;

// While AyarOku runs, the text comes from its parsed document; without one, the file is read
// through IniOku for this single key.
QString oku(const QString& bolum, const QString& anahtar)
{
    const QString varsayilan = AyarVarsayilani(bolum, anahtar);
    return g_belge ? g_belge->read(bolum, anahtar, varsayilan) : IniOku(IniDosya, bolum, anahtar, varsayilan);
}

int16_t tamsayi(const QString& bolum, const QString& anahtar)
{
    const QString metin = oku(bolum, anahtar);
    // The range is tested after rounding and before the cast, since casting an out-of-range double
    // to int16_t is undefined. The negated form also refuses NaN. "32767" passes; "40000" throws
    // with the key's name and the text as found.
    const double v = YuvarlaCift(sayiBasi(metin), 0);
    if (!(v >= -32768 && v <= 32767))
        throw AyarHatasi{anahtar, QStringLiteral("Taşma: [%1] %2 = %3 16 bitlik tamsayı sınırlarının dışında.")
                                     .arg(bolum, anahtar, metin)};
    return int16_t(v);
}

// Differs from tamBir for values other than 0 and 1: "2" or "-1" is true here and false there.
bool sifirDegil(const QString& bolum, const QString& anahtar) { return tamsayi(bolum, anahtar) != 0; }

bool tamBir(const QString& bolum, const QString& anahtar) { return tamsayi(bolum, anahtar) == 1; }

QString metin(const QString& bolum, const QString& anahtar) { return oku(bolum, anahtar); }

// Rewritten by each AyarOku, so it describes the latest load.
QString g_not;

} // namespace

// Fields are stored one by one straight into the global record. When a value throws AyarHatasi,
// the fields before it already hold new values and the rest keep their old ones.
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
    // Clears the pointer on return and on a throw alike. Declared after belge, it is destroyed
    // first, so g_belge never points to a dead document.
    struct Birak {
        ~Birak() { g_belge = nullptr; }
    } birak;
    g_belge = &belge;
    ProgramAyarlariT& a = ProgramAyarlari;
    a.BasBosluk = tamsayi(F, "BasBosluk");
    a.SonBosluk = tamsayi(F, "SonBosluk");
    a.IlaveGun = tamsayi(H, "IlaveGun");
    a.HaftaSonu = tamBir(H, "HaftaSonu");
    a.SozlesmeYazici = metin(S, "Printer");
    a.FaturaYazici = metin(F, "Printer");
    a.IsimBas = tamsayi(F, "IsimBas");
    a.TarihAtla = tamsayi(F, "TarihAtla");
    a.VergiAtla = tamsayi(F, "VergiAtla");
    a.TarihBas = tamsayi(F, "TarihBas");
    a.VergiBas = tamsayi(F, "VergiBas");
    a.TutarSatirAtla = tamsayi(F, "TutarSatirAtla");
    a.TutarBas = tamsayi(F, "TutarBas");
    a.DetaySatirAtla = tamsayi(F, "DetaySatirAtla");
    a.YeniSayfaAtla = tamsayi(F, "YeniSayfaAtla");
    a.DetayBasBosluk = tamsayi(S, "DetayBasBosluk");
    a.Sayfabasi = sifirDegil(F, "Sayfabasi");
    a.MasrafGoster = sifirDegil(S, "MasrafGoster");
    a.SadeceGoster = sifirDegil(K, "SadeceGoster");
    a.PulBedeli = sifirDegil(F, "PulBedeli");
    a.Hesapla = tamBir(S, "Hesapla");
    a.OrtalamaGun = tamBir(S, "OrtalamaGun");
    a.DetayToplamYaz = tamBir(S, "DetayToplamYaz");
    YTLModu = true;
    // Values below 2 are raised to 2: "0" gives 2, while the default "22" stays.
    a.DetayLimit = std::max<int16_t>(tamsayi(S, "DetayLimit"), 2);
    a.SabitDuzen = sifirDegil(S, "SabitDuzen");
}

QString AyarDosyasiNotu() { return g_not; }

// Section and key must both match, with case, because a key name can occur in two sections:
// "Printer" is "LPT1" under Sozlesme and "LPT2" under Fatura.
QString AyarVarsayilani(const QString& bolum, const QString& anahtar)
{
    for (const Anahtar& a : kAnahtarlar)
        if (bolum == QLatin1String(a.bolum) && anahtar == QLatin1String(a.anahtar))
            return QString::fromLatin1(a.varsayilan);
    return QString();
}

void BinlikAyiriciBul()
{
    QLocale loc = ui::userLocale();
    // A locale set to omit group separators would print "100000" and leave nothing to find.
    loc.setNumberOptions(loc.numberOptions() & ~QLocale::OmitGroupSeparator);
    // A whole number has no decimal mark, so a "." or "," in the text can only be the group
    // separator: "100.000" gives ".", "100,000" gives ",". With another separator, such as a
    // space, BinlikAyirici keeps its earlier value and the user is warned.
    const QString s = loc.toString(100000);
    if (s.contains(u'.'))
        BinlikAyirici = QStringLiteral(".");
    else if (s.contains(u','))
        BinlikAyirici = QStringLiteral(",");
    else
        ui::MsgBox(QStringLiteral("Bilinmeyen binlik numara ayırıcısı!!"), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("UYARI"));
}
