/*
 * Turns amounts, numbers, dates and typed keys into the forms the windows and the printer need,
 * and reads the users' texts back. SayiCevir is the reader behind TutarBicim and KurBicim, and
 * throws on a bad number; the date readers return an invalid QDate instead. TarihKontrol passes a
 * box's text through KutuTarihi, which tries TarihCevir and then a day and month alone, and writes
 * the result back with KisaTarih. Dates without a year depend on the day held by bugunAyari, which
 * setBugun pins for the whole program. YaziylaTutar splits an amount into lira and kuruş and
 * spells both with the three-digit speller.
 */
#include "core/Genel.h"

#include "core/Ayarlar.h"
#include "core/Yuvarlama.h"
#include "platform/Codepage.h"
#include "platform/Dialogs.h"
#include "platform/Locale.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextEdit>

#include <array>
#include <charconv>
#include <cmath>

// ---- amount in words ----

namespace {

const std::array<const char*, 10> birler = {"", "BİR", "İKİ", "ÜÇ", "DÖRT", "BEŞ", "ALTI", "YEDİ", "SEKİZ", "DOKUZ"};
const std::array<const char*, 10> onlar = {"", "ON", "YİRMİ", "OTUZ", "KIRK", "ELLİ", "ALTMIŞ", "YETMİŞ", "SEKSEN", "DOKSAN"};

// Tells a group with some value from one of zeros alone; an empty text counts as zeros.
bool sifirDegil(const QString& rakamlar)
{
    for (QChar c : rakamlar)
        if (c != u'0')
            return true;
    return false;
}

// The words of a whole number given by its decimal digits.
QString tamYazi(QString rakamlar)
{
    QString yazi;
    // Digits above the last twelve count trillions. More than three of them go through this
    // function again, so the text may be longer than a qint64 could hold; the twelve left always
    // fit.
    if (rakamlar.size() > 12) {
        const QString t = rakamlar.left(rakamlar.size() - 12);
        if (sifirDegil(t))
            yazi += (t.size() <= 3 ? UcHaneYazi(t.toInt()) : tamYazi(t)) + QStringLiteral("TRİLYON ");
        rakamlar = rakamlar.right(12);
    }
    qint64 x = rakamlar.toLongLong();
    const qint64 b = x / 1000000000;
    if (b > 0) {
        yazi += UcHaneYazi(int(b)) + QStringLiteral("MİLYAR ");
        x -= b * 1000000000;
    }
    const qint64 m = x / 1000000;
    if (m > 0) {
        yazi += UcHaneYazi(int(m)) + QStringLiteral("MİLYON ");
        x -= m * 1000000;
    }
    const qint64 k = x / 1000;
    if (k > 0) {
        // One thousand is "BİN", not "BİRBİN". After a higher group the word is added bare, so
        // 1001000 gives "BİRMİLYON BİN"; at the start "BİRBİN" is built first and its first three
        // letters are cut below. 21000 keeps its "YİRMİBİRBİN", as it does not begin with
        // "BİRBİN".
        if (k != 1 || yazi.isEmpty())
            yazi += UcHaneYazi(int(k)) + QStringLiteral("BİN");
        else
            yazi += QStringLiteral("BİN");
        x -= k * 1000;
    }
    yazi += UcHaneYazi(int(x));
    if (yazi.startsWith(QStringLiteral("BİRBİN")))
        yazi.remove(0, 3);
    return yazi;
}

} // namespace

// Zero and negative values give an empty text, which lets callers append a group without testing
// it. 305 gives h = 3 and r = 5, so "ÜÇYÜZBEŞ"; a hundred alone is "YÜZ". Above 999 the work goes
// to tamYazi, which comes back here with at most three digits, so the two calls end.
QString UcHaneYazi(int uchane)
{
    if (uchane <= 0)
        return QString();
    if (uchane > 999)
        return tamYazi(QString::number(uchane));
    const int r = uchane % 100;
    const int h = (uchane - r) / 100;
    QString yazi;
    if (h >= 2)
        yazi = QString::fromUtf8(birler[h]) + QStringLiteral("YÜZ");
    else if (h == 1)
        yazi = QStringLiteral("YÜZ");
    yazi += QString::fromUtf8(onlar[r / 10]);
    yazi += QString::fromUtf8(birler[r % 10]);
    return yazi;
}

// Spells 1234.5 as "BİNİKİYÜZOTUZDÖRT Yeni Lira ELLİ Yeni Kuruş". Infinity and NaN give an empty
// text.
QString YaziylaTutar(double tutar)
{
    if (!std::isfinite(tutar))
        return QString();
    // The kuruş are rounded half to even on the amount's decimal text, and 0.995 carries
    // into the lira instead of giving a hundred kuruş.
    const double r = YuvarlaCift(std::fabs(tutar), 2);
    const double tam = std::floor(r);
    // The difference is a binary fraction, so 0.29 times 100 can fall just under 29; rounding, not
    // truncating, gives the right kuruş.
    const int kurus = int(std::llround((r - tam) * 100));
    // The largest double has 309 digits before the point, so the buffer holds any finite amount
    // written in full.
    char buf[400];
    auto res = std::to_chars(buf, buf + sizeof buf, tam, std::chars_format::fixed, 0);
    const QString rakamlar = QString::fromLatin1(buf, res.ptr - buf);

    QString yazi;
    // The rounded value is tested too, so that -0.001 does not become a negative zero in words.
    if (tutar < 0 && r != 0)
        yazi = QStringLiteral("Eksi ");
    yazi += tamYazi(rakamlar) + QStringLiteral(" Yeni Lira ");
    if (kurus > 0)
        yazi += UcHaneYazi(kurus) + QStringLiteral(" Yeni Kuruş");
    return yazi;
}

// ---- numbers ----

QString OranMetni(const QString& s)
{
    const QLocale yer = ui::userLocale();
    if (yer.groupSeparator() != u"." || yer.decimalPoint().size() != 1 || yer.decimalPoint() == u".")
        return s;
    const QChar ondalik = yer.decimalPoint().at(0);
    QString t = s;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t.at(i) != u'.')
            continue;
        qsizetype j = i + 1;
        while (j < t.size() && t.at(j).isDigit())
            ++j;
        // Exactly three digits after the dot mean a thousands group. "12.50" has two and becomes
        // "12,50" where the decimal mark is a comma; "1.500" is left alone.
        if (j - i - 1 != 3)
            t[i] = ondalik;
    }
    return t;
}

// Grouping marks are removed first, so their position is not checked. An empty text or a lone
// comma counts as 0, and anything else that does not give a finite number throws with the text as
// it was passed in.
double SayiCevir(const QString& s)
{
    QString t = s;
    if (!BinlikAyirici.isEmpty())
        t.remove(BinlikAyirici);
    if (t.isEmpty() || t == u",")
        return 0;
    const QLocale yer = ui::userLocale();
    // Plain digits with at most one decimal separator, the common case, read at once;
    // the result is the same correctly rounded number the locale's reading gives.
    if (t.size() < 64 && yer.decimalPoint().size() == 1 && yer.zeroDigit() == u"0") {
        const QChar ondalik = yer.decimalPoint().at(0);
        char buf[64];
        int n = 0, rakam = 0;
        bool ayirici = false, duz = true;
        for (qsizetype i = 0; i < t.size() && duz; ++i) {
            const QChar c = t.at(i);
            if (c >= u'0' && c <= u'9') {
                buf[n++] = char(c.unicode());
                ++rakam;
            } else if (c == ondalik && !ayirici && rakam > 0 && i + 1 < t.size()) {
                ayirici = true;
                buf[n++] = '.';
            } else if (c == u'-' && i == 0)
                buf[n++] = '-';
            else
                duz = false;
        }
        double v = 0;
        if (duz && rakam > 0 && buf[n - 1] != '.' && std::from_chars(buf, buf + n, v).ec == std::errc())
            return v;
    }
    bool ok = false;
    const double v = yer.toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        throw DonusumHatasi{s};
    return v;
}

QString TutarBicim(const QString& s) { return SayiBicim(SayiCevir(s.trimmed()), 2); }

QString KurBicim(const QString& s) { return SayiBicim(SayiCevir(s.trimmed()), 5); }

// ---- texts ----

QString AranacakOlustur(const QString& soyadi, const QString& adi, const QString& babaAdi)
{
    QString s = soyadi + adi + babaAdi;
    s.remove(u' ');
    s.remove(u'.');
    return s;
}

// The table is searched before Windows-1254, because the same letters have other bytes there.
// Going through UCS-4 makes a surrogate pair one character, so it prints as a single "?" and
// columns keep their width.
QByteArray YaziciKarakter(const QString& s)
{
    // The printer's twelve Turkish letters, as its code page 857 holds them; fixed here so
    // that they never depend on the code-page tables the system happens to carry.
    static const struct {
        char32_t harf;
        unsigned char bayt;
    } harfler[] = {{U'ö', 148}, {U'Ö', 153}, {U'ü', 129}, {U'Ü', 154}, {U'Ç', 128}, {U'ç', 135},
                   {U'Ş', 158}, {U'ş', 159}, {U'ı', 141}, {U'İ', 152}, {U'ğ', 167}, {U'Ğ', 166}};
    QByteArray out;
    out.reserve(s.size());
    for (char32_t c : s.toUcs4()) {
        int b = -1;
        for (const auto& h : harfler)
            if (h.harf == c) {
                b = h.bayt;
                break;
            }
        if (b < 0)
            b = cp::windows1254Byte(c);
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

// 5 gives "05"; numbers of 100 or more keep all their digits.
QString IkiHane(int16_t n)
{
    return n >= 10 ? QString::number(n) : QStringLiteral("0") + QString::number(n);
}

// Cuts or pads with blanks to n characters. A surrogate pair counts as one and is never split, so
// the result can hold more than n QChars.
QString SabitUzunluk(const QString& s, int16_t n)
{
    if (n <= 0)
        return QString();
    QString out;
    int count = 0;
    for (qsizetype i = 0; i < s.size() && count < n; ++i, ++count) {
        out += s.at(i);
        if (s.at(i).isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate())
            out += s.at(++i);
    }
    if (count < n)
        out += QString(n - count, u' ');
    return out;
}

// ---- controls and keys ----

void MetinSec(QWidget* frm, const QString& controlName)
{
    if (!frm)
        return;
    QWidget* w = frm->objectName() == controlName ? frm : frm->findChild<QWidget*>(controlName);
    if (!w)
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->lineEdit())
            combo->lineEdit()->selectAll();
    } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w))
        spin->selectAll();
    else if (auto* text = qobject_cast<QTextEdit*>(w))
        text->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w))
        plain->selectAll();
}

// The dotted and dotless i are handled first, since QChar::toUpper knows no Turkish rule and would
// turn "i" into "I". A key outside 0..255, or one whose capital has no byte in the code page,
// comes back unchanged.
int16_t BuyukHarf(int16_t keyAscii)
{
    if (keyAscii < 0 || keyAscii > 255)
        return keyAscii;
    const char32_t c = cp::windows1254Char(static_cast<unsigned char>(keyAscii));
    if (c == U'i')
        return 221;   // İ
    if (c == U'ı')
        return 73;    // I
    if (c > 0xFFFF)
        return keyAscii;
    const int b = cp::windows1254Byte(QChar(char16_t(c)).toUpper().unicode());
    return b < 0 ? keyAscii : int16_t(b);
}

// Returns the key itself when it may be typed into a number box and 0 when it is refused.
int16_t SayiTusu(int16_t keyAscii)
{
    if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == '.' || keyAscii == ',' || keyAscii == 8
        || keyAscii == 12 || keyAscii == 27)
        return keyAscii;
    return 0;
}

// ---- dates ----

namespace {
QDate& bugunAyari()
{
    static QDate d;
    return d;
}
}

// The unset static is an invalid date, which is why the clock is used until setBugun gives a valid
// one.
QDate Bugun() { return bugunAyari().isValid() ? bugunAyari() : QDate::currentDate(); }

void setBugun(const QDate& bugun) { bugunAyari() = bugun; }

QDate TarihCevir(const QString& s)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*([0-9]{1,2})[./-]([0-9]{1,2})[./-]([0-9]{2}|[0-9]{4})\s*$)"));
    const QRegularExpressionMatch m = re.match(s);
    if (!m.hasMatch())
        return QDate();
    // "0045" is refused by the test on four-digit years, while "45" is read as 1945. QDate itself
    // rejects days such as 31/02, so the result needs no further check.
    int yil = m.captured(3).toInt();
    if (m.captured(3).size() == 2)
        yil += yil < 30 ? 2000 : 1900;
    else if (yil < 100)
        return QDate();
    return QDate(yil, m.captured(2).toInt(), m.captured(1).toInt());
}

QString KisaTarih(const QDate& d)
{
    if (!d.isValid())
        return QString();
    QString ayirici = QStringLiteral(".");
    for (QChar c : ui::userLocale().dateFormat(QLocale::ShortFormat))
        if (!c.isLetter() && c != u'\'') {
            ayirici = c;
            break;
        }
    // The separator stands in quotes so that toString copies it as it is. Only the separator
    // follows the user's format; the day comes first even where that format begins with the year.
    return d.toString(QStringLiteral("dd'%1'MM'%1'yyyy").arg(ayirici));
}

namespace {
// A day and a month alone ("12/5", "12.5") in the current year, as the user's date
// conversion always took them.
QDate gunVeAy(const QString& s)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*([0-9]{1,2})[./-]([0-9]{1,2})\s*$)"));
    const QRegularExpressionMatch m = re.match(s);
    return m.hasMatch() ? QDate(Bugun().year(), m.captured(2).toInt(), m.captured(1).toInt()) : QDate();
}
}

QDate KutuTarihi(const QString& metin)
{
    QString s = metin;
    if (s.isEmpty())
        return QDate();
    // The lambda looks at s as it is now. "120505" becomes "12/05/05", which has eight characters,
    // and the slashes just added keep the eight-digit step from cutting it again.
    auto noktaYok = [&] { return !s.contains(u'.') && !s.contains(u'/'); };
    if (s.size() == 5 && s.at(2) == u'/')
        s.remove(u'/');
    if (s.size() == 6 && noktaYok())
        s = s.mid(0, 2) + u'/' + s.mid(2, 2) + u'/' + s.mid(4, 2);
    if (s.size() == 8 && noktaYok())
        s = s.mid(0, 2) + u'/' + s.mid(2, 2) + u'/' + s.mid(4, 4);
    QDate d = TarihCevir(s);
    if (!d.isValid())
        d = gunVeAy(s);
    if (d.isValid())
        return d;
    if (s.size() == 4)
        s = s.mid(0, 2) + u'/' + s.mid(2, 2);
    // Reached by "1205" and by "12/05" after its slash was taken out: with four characters it
    // becomes "12/05" and then gets the current year. Other leftovers fail in TarihCevir.
    return TarihCevir(s + u'/' + QString::number(Bugun().year()));
}

// Returns true when the window may go on. A null box gives false without a message.
bool TarihKontrol(QLineEdit* txt, const TarihKurali& kural)
{
    if (!txt)
        return false;
    if (txt->text().isEmpty())
        return true;
    const QDate d = KutuTarihi(txt->text());
    if (d.isValid() && kural.yenidenYaz)
        txt->setText(KisaTarih(d));
    if (d.isValid() && d.year() >= kural.enErkenYil)
        return true;
    ui::MsgBox(kural.mesaj, ui::Buttons::Ok, kural.ikon, kural.baslik);
    // Every window leaves a refused date the same way: the focus in the box, its text selected.
    txt->setFocus(Qt::OtherFocusReason);
    txt->selectAll();
    return false;
}

bool TarihKontrol(QLineEdit* txt)
{
    return TarihKontrol(txt, {QStringLiteral("Hatalı Tarih Bilgisi."), QStringLiteral("Giriş Hatası"),
                              ui::Icon::Exclamation, 0, true});
}

bool TarihKontrol2000(QLineEdit* txt)
{
    return TarihKontrol(txt, {QStringLiteral("Hatalı Tarih"), QStringLiteral("Dikkat"), ui::Icon::Critical, 2000, true});
}
