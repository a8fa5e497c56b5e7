/*
 * Builds the contract printout as a stream of printer bytes, either from the layout rows of
 * SozlesmeTanim or as a fixed four-page form. SozlesmeBaskiOku gathers the header row, the
 * documents and the layout rows first; after that the database is not used. SozlesmeCiktisi
 * collects the items of one SIRA in a line buffer and writes it when SIRA changes, while
 * SozlesmeSabitCiktisi writes its lines in turn. Columns are counted in bytes, one to a character,
 * so text is converted before it is padded. A layout row that cannot be carried out throws
 * TanimHatasi with its ID.
 */
#include "contracts/SozlesmeYazdir.h"

#include "core/Genel.h"
#include "platform/Codepage.h"
#include "platform/Database.h"
#include "platform/Format.h"

#include <cmath>
#include <tuple>

namespace {

constexpr char kFormFeed = 12;
constexpr char kSikistirAc = 15;
constexpr char kSikistirKapa = 18;
constexpr int kTutarGenislik = 18;
constexpr int kEnCokSutun = 15;

// Trim as the layout means it: blanks only, not tabs or line ends.
QString boslukSil(const QString& s)
{
    qsizetype bas = 0, son = s.size();
    while (bas < son && s.at(bas) == u' ')
        ++bas;
    while (son > bas && s.at(son - 1) == u' ')
        --son;
    return s.mid(bas, son - bas);
}

int sayi(const QVariant& v) { return v.isNull() ? 0 : v.toInt(); }

QString metin(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Printer bytes right-aligned in genislik columns; wider ones stand whole.
QByteArray sagaYasla(const QByteArray& b, int genislik)
{
    return b.size() >= genislik ? b : QByteArray(genislik - b.size(), ' ') + b;
}

// The line cut or blank-padded to n columns (SabitUzunluk on printer bytes, a byte a character).
void sutunaKes(QByteArray& satir, int n)
{
    if (satir.size() > n)
        satir.truncate(n);
    else
        satir.append(n - satir.size(), ' ');
}

QByteArray tutarBayti(const QVariant& v) { return cp::toWindows1254(BaskiSayisi(v, 2)); }

// A field's value as text without a pattern: numbers in the user's format without grouping,
// dates as dd.MM.yyyy.
QString duzMetin(const QVariant& v) { return ui::formatGeneral(v); }

// A negative count gives no blanks.
QByteArray bosluklar(int n) { return QByteArray(std::max(n, 0), ' '); }

// ---- the document block of a "D" item ----

struct Sutun {
    QChar harf;
    int bitis;
};

// "K30,V42,C56": letter and end column of each entry; empty on a list that cannot be printed.
std::vector<Sutun> sutunListesi(const QString& alan)
{
    static const QString harfler = QStringLiteral("KBSHCVDTM");
    std::vector<Sutun> liste;
    const QStringList girdiler = alan.split(u',');
    if (alan.isEmpty() || girdiler.size() > kEnCokSutun)
        return {};
    // Starting at 1 makes 2 the smallest end column that is accepted.
    int onceki = 1;
    for (const QString& g : girdiler) {
        if (g.isEmpty() || !harfler.contains(g.at(0)))
            return {};
        bool ok = false;
        const double d = g.mid(1).trimmed().toDouble(&ok);
        // Rounded as a whole number is, half to even.
        if (!ok || !std::isfinite(d) || d > 32767)
            return {};
        const int bitis = int(std::nearbyint(d));
        // End columns must rise: "K30,V30" is refused, since the second column would have no
        // width.
        if (bitis <= onceki)
            return {};
        liste.push_back({g.at(0), bitis});
        onceki = bitis;
    }
    return liste;
}

QString belgeAlani(const BaskiBelgesi& b, QChar harf)
{
    switch (harf.unicode()) {
    case u'K': return b.Kesideci;
    case u'B': return b.Banka;
    case u'S': return b.Sube;
    case u'H': return b.HesapNo;
    case u'C': return b.CekNo;
    case u'V': return ui::shortDate(ui::isoDate(b.Vadesi));
    case u'D': return b.Doviz;
    case u'T': return b.Tip;
    case u'M': return duzMetin(b.Meblag);
    }
    return QString();
}

void belgeBlogu(prn::Cikti& out, const SozlesmeBaskiVerisi& v, const SozlesmeBaskiAyari& ayar,
                const TanimSatiri& r)
{
    // A field list that is faulty in any entry comes back empty, so this one test covers them all.
    const std::vector<Sutun> sutunlar = sutunListesi(r.ALAN);
    if (sutunlar.empty())
        throw TanimHatasi{r.ID};
    // DECIMAL is the number of document rows the block fills, BOY the blank lines before it. Each
    // document uses up one row and the rest are fed as blank lines at the end: 10 with 3 documents
    // leaves 7. With more documents than rows the block simply grows.
    int bos = sayi(r.DECIMAL);
    for (int i = 0; i < sayi(r.BOY); ++i)
        out.satir();
    out.bayt(kSikistirAc).satir();

    // With an "M" column the amount stands inside the list; without one it is added right-aligned
    // after the last column.
    bool tutarSutunu = false;
    for (const Sutun& s : sutunlar)
        tutarSutunu = tutarSutunu || s.harf == u'M';
    // The rule and the total start at the last column's end, which is where the added amounts
    // start.
    const int genislik = sutunlar.back().bitis;
    const QByteArray girinti = bosluklar(ayar.DetayBasBosluk);

    double toplam = 0;
    for (const BaskiBelgesi& b : v.belgeler) {
        QByteArray satir = girinti;
        int onceki = 1;
        for (const Sutun& s : sutunlar) {
            // For "K30,V42" the first field takes up to 29 characters and is padded to column 30;
            // the second takes up to 12 and ends at 42. Padding counts from the end of the indent,
            // so DetayBasBosluk shifts all columns alike.
            satir += YaziciKarakter(belgeAlani(b, s.harf).left(s.bitis - onceki));
            sutunaKes(satir, girinti.size() + s.bitis);
            onceki = s.bitis;
        }
        if (!tutarSutunu)
            satir += sagaYasla(tutarBayti(b.Meblag), kTutarGenislik);
        out.ham(satir).satir();
        toplam += b.Meblag.toDouble();
        --bos;
    }
    out.ham(girinti).bosluk(genislik).ham(QByteArray(kTutarGenislik, char(196))).satir();
    if (ayar.DetayToplamYaz) {
        out.ham(girinti).bosluk(genislik).ham(sagaYasla(tutarBayti(toplam), kTutarGenislik)).satir();
        out.ham(girinti).bosluk(genislik).ham(QByteArray(kTutarGenislik, char(205))).satir();
    }
    for (; bos > 0; --bos)
        out.satir();
    // Ends the compressed mode switched on before the list; otherwise the rest of the layout would
    // print narrow.
    out.bayt(kSikistirKapa).satir();
}

QVariant alanDegeri(const SozlesmeBaskiVerisi& v, const TanimSatiri& r)
{
    const int i = v.alanNo(r.ALAN);
    // A field name the print data lacks stops the layout here, whereas alan() answers it with an
    // empty value.
    if (i < 0)
        throw TanimHatasi{r.ID};
    return v.satir.value(i);
}

} // namespace

int SozlesmeBaskiVerisi::alanNo(const QString& ad) const
{
    // Without a header row no column is found, even though the names may be known.
    if (!bulundu())
        return -1;
    for (int i = 0; i < alanlar.size(); ++i)
        if (alanlar[i].compare(ad, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant SozlesmeBaskiVerisi::alan(const QString& ad) const
{
    const int i = alanNo(ad);
    return i < 0 ? QVariant() : satir.value(i);
}

QString BaskiSayisi(const QVariant& deger, int ondalik)
{
    QString desen = QStringLiteral("###,###,###,###,###");
    // Two decimals end the pattern in ".00"; with 0 it has no decimal point at all.
    if (ondalik > 0)
        desen += u'.' + QString(ondalik, u'0');
    return ui::formatPattern(deger, desen);
}

SozlesmeBaskiVerisi SozlesmeBaskiOku(db::Connection& c, qlonglong sozlesmeID, bool tanimIle)
{
    SozlesmeBaskiVerisi v;
    std::vector<QVariant> h;   // every cell, row after row
    c.fetchCells(QStringLiteral("SELECT * FROM SozlesmePrint WHERE SozlesmeID = ?"), {sozlesmeID}, v.alanlar, h);
    // The cells come as one flat list, so the first row is as many cells as there are column
    // names. Further rows are ignored.
    if (!h.empty())
        v.satir = QVariantList(h.begin(), h.begin() + v.alanlar.size());

    QStringList alanlar;
    c.fetchCells(QStringLiteral("SELECT Kesideci, Banka, Sube, HesapNo, CekNo, Vadesi, Doviz, Tip, Meblag"
                                " FROM SozlesmeDetay WHERE SozlesmeID = ? ORDER BY Vadesi, GirisNo"),
                 {sozlesmeID}, alanlar, h);
    // Nine cells make one document, in the order of the SELECT; the step, the offsets and the
    // column list must change together.
    v.belgeler.reserve(h.size() / 9);
    for (size_t i = 0; i + 9 <= h.size(); i += 9)
        v.belgeler.push_back({metin(h[i]), metin(h[i + 1]), metin(h[i + 2]), metin(h[i + 3]), metin(h[i + 4]),
                              h[i + 5], metin(h[i + 6]), metin(h[i + 7]), h[i + 8]});

    if (tanimIle) {
        // SozlesmeCiktisi starts a new line at each change of SIRA, so the rows must come sorted
        // by it; SUTUN then orders the items within the line.
        c.fetchCells(QStringLiteral("SELECT ID, SIRA, SUTUN, TIP, ALAN, BOY, [DECIMAL], FORMAT"
                                    " FROM SozlesmeTanim ORDER BY SIRA, SUTUN, ID"),
                     {}, alanlar, h);
        v.tanim.reserve(h.size() / 8);
        for (size_t i = 0; i + 8 <= h.size(); i += 8)
            v.tanim.push_back({h[i].toLongLong(), sayi(h[i + 1]), sayi(h[i + 2]), metin(h[i + 3]), metin(h[i + 4]),
                               h[i + 5], h[i + 6], metin(h[i + 7])});
    }
    return v;
}

// A line of the layout: its codes (type C, the form feed of Y) go out as control bytes; its
// texts were made free of them as they were put in.
static void tanimSatiri(prn::Cikti& out, const QByteArray& satir)
{
    qsizetype bas = 0;
    // The cast matters where char is signed: letters above 127 would be negative and pass for
    // control codes. "AB", 15, "CD" goes out as text, one control byte, text.
    for (qsizetype i = 0; i < satir.size(); ++i)
        if (static_cast<unsigned char>(satir[i]) < 0x20) {
            out.ham(satir.mid(bas, i - bas)).bayt(satir[i]);
            bas = i + 1;
        }
    out.ham(satir.mid(bas)).satir();
}

prn::Cikti SozlesmeCiktisi(const SozlesmeBaskiVerisi& v, const SozlesmeBaskiAyari& ayar)
{
    prn::Cikti out;
    if (v.tanim.empty())
        return out;
    QByteArray acik;      // the line being built
    bool basilacak = true;  // "P" and "D" drop it
    int sira = v.tanim.front().SIRA;

    for (const TanimSatiri& r : v.tanim) {
        // Only the change counts, not the distance: SIRA 1 followed by 5 gives two adjacent lines,
        // with no blank ones between.
        if (r.SIRA != sira) {
            if (basilacak)
                tanimSatiri(out, acik);
            sira = r.SIRA;
            acik.clear();
            basilacak = true;
        }
        // Skipped after the line change above, so a SIRA holding nothing but such rows still
        // prints an empty line.
        if (r.TIP.size() != 1)
            continue;
        switch (r.TIP.at(0).unicode()) {
        case u'C': {
            const int kod = sayi(r.BOY);
            if (kod < 0 || kod > 255)
                throw TanimHatasi{r.ID};
            acik.append(char(kod));
            break;
        }
        case u'S':
            if (sayi(r.BOY) < 0)
                throw TanimHatasi{r.ID};
            acik.append(bosluklar(sayi(r.BOY)));
            break;
        case u'A': {
            const int boy = sayi(r.BOY);
            if (boy < 0)
                throw TanimHatasi{r.ID};
            // An absolute position, unlike "S": with BOY 30 a line of 20 bytes gets 10 blanks,
            // with BOY 15 it loses its last 5. Control codes put in earlier count as columns here.
            sutunaKes(acik, boy);
            break;
        }
        case u'T':
            acik.append(prn::veri(cp::toWindows1254(boslukSil(r.ALAN))));
            break;
        case u'Y':
            // Replaces whatever the line held so far. The pause goes into the output at once, the
            // form feed only when the line is written, so the pause stands first.
            acik = QByteArray(1, kFormFeed);
            out.bekle();
            break;
        case u'N': {
            const QVariant deger = alanDegeri(v, r);
            const int ondalik = sayi(r.DECIMAL);
            if (ondalik < 0)
                throw TanimHatasi{r.ID};
            if (deger.isNull())
                break;   // an empty value prints nothing, not even its padding
            const QString s = BaskiSayisi(deger, ondalik);
            // Only "NUMR" pads to BOY; in other formats the number takes just its own width.
            if (r.FORMAT == u"NUMR")
                acik.append(sagaYasla(cp::toWindows1254(s), sayi(r.BOY)));
            else
                acik.append(cp::toWindows1254(s));
            break;
        }
        case u'B': {
            const QString s = boslukSil(duzMetin(alanDegeri(v, r)));
            // FORMAT picks the character set: "TURKCE" goes through YaziciKarakter, anything else
            // out as Windows-1254.
            acik.append(prn::veri(r.FORMAT == u"TURKCE" ? YaziciKarakter(s) : cp::toWindows1254(s)));
            break;
        }
        case u'P':
            // The blank lines go straight to the output, and the line buffer of this SIRA is
            // dropped, whatever else was put into it.
            basilacak = false;
            for (int i = 0; i < sayi(r.BOY); ++i)
                out.satir();
            break;
        case u'D':
            // The block writes complete lines of its own, so the buffer of this SIRA must not
            // follow as one more.
            basilacak = false;
            belgeBlogu(out, v, ayar, r);
            break;
        default:
            break;
        }
    }
    // No change of SIRA follows the last line, so it is written here.
    if (basilacak)
        tanimSatiri(out, acik);
    return out;
}

prn::Cikti SozlesmeSabitCiktisi(const SozlesmeBaskiVerisi& v)
{
    prn::Cikti out;
    auto bos = [&](int n) {
        for (int i = 0; i < n; ++i)
            out.satir();
    };
    // Ends with a line end, so each call also moves the paper one line; dropping or adding a call
    // shifts everything below it on the page.
    auto bayt = [&](std::initializer_list<int> baytlar) {
        for (int b : baytlar)
            out.bayt(char(b));
        out.satir();
    };
    // A column missing from the print data gives an empty text in these helpers, so the fixed form
    // keeps its line count.
    auto yazi = [&](const char* alan) { return YaziciKarakter(metin(v.alan(QString::fromLatin1(alan)))); };
    auto tutar = [&](const char* alan) { return tutarBayti(v.alan(QString::fromLatin1(alan))); };
    auto duz = [&](const char* alan) { return cp::toWindows1254(duzMetin(v.alan(QString::fromLatin1(alan)))); };
    auto satir = [&](int girinti, const QByteArray& b) { out.bosluk(girinti).ham(b).satir(); };
    // Postal code, district and province on one line, each from a fixed column.
    auto adres = [&](int girinti, int ilce, int il) {
        QByteArray s = bosluklar(girinti) + yazi("PostaKod");
        sutunaKes(s, ilce);
        s += YaziciKarakter(boslukSil(metin(v.alan(QStringLiteral("Ilce")))));
        sutunaKes(s, il);
        out.ham(s + yazi("Il_Ad")).satir();
    };

    // Page 1: the contract.
    bayt({27, 37, 57, 5});
    bos(1);
    bayt({27, 37, 57, 24});
    bayt({kSikistirKapa});
    // Fields are placed by counting lines only. A change in one count moves all the fields below
    // it, up to the next form feed.
    bos(6);
    satir(12, yazi("AdSoyad"));
    bos(2);
    satir(12, yazi("AdSoyad"));
    bos(8);
    satir(14, yazi("AdSoyad"));
    satir(12, yazi("Adres"));
    adres(12, 22, 40);
    bos(7);
    satir(40, tutar("Tutar"));
    bos(1);
    satir(55, tutar("FaizTutar"));
    satir(55, tutar("BMVergisi"));
    satir(45, "(" + tutar("Odenecek") + ")");
    // Only the amount in words is printed compressed; the mode ends right after it.
    bayt({kSikistirAc});
    satir(25, yazi("Yaziyla"));
    bayt({kSikistirKapa});
    bos(9);
    satir(23, duz("Gun"));
    bos(3);
    satir(36, duz("FaizOran"));
    bos(1);
    satir(61, duz("GecikmeOran"));
    bos(2);
    satir(39, duz("IskontoOran"));
    // The line end that bayt adds comes after the form feed, so page 2 starts one line down before
    // the 13 blank ones.
    bayt({kFormFeed});

    // Page 2: the documents, every one of them.
    bos(13);
    bayt({kSikistirAc});
    double toplam = 0;
    for (const BaskiBelgesi& b : v.belgeler) {
        // Each field from its own column: (text, characters taken, line width after it).
        const std::tuple<const QString&, int, int> sutunlar[] = {
            {b.Kesideci, 26, 28}, {b.Banka, 13, 42}, {b.Sube, 15, 56}, {b.HesapNo, 15, 75}, {b.CekNo, 15, 90},
        };
        QByteArray s;
        // 102 columns of fields and 18 of amount make 120.
        s.reserve(120);
        // Kesideci takes 26 characters and is padded to 28, Banka 13 from there and is padded to
        // 42. sutunaKes has the last word on the width, so a long field cannot push the next one
        // aside.
        for (const auto& [alan, al, bitis] : sutunlar) {
            s += YaziciKarakter(alan.left(al));
            sutunaKes(s, bitis);
        }
        s += belgeAlani(b, u'V').left(11).toLatin1();
        sutunaKes(s, 102);
        out.ham(s + sagaYasla(tutarBayti(b.Meblag), kTutarGenislik)).satir();
        toplam += b.Meblag.toDouble();
    }
    // 102 is the width of the fields above, which puts the rule and the total under the amounts.
    satir(102, QByteArray(kTutarGenislik, char(196)));
    satir(102, sagaYasla(tutarBayti(toplam), kTutarGenislik));
    satir(102, QByteArray(kTutarGenislik, char(205)));
    bayt({kFormFeed});
    // Pauses once page 2 has been fed out, before the lines of page 3.
    out.bekle();

    // Page 3 is only fed through.
    bos(55);
    bayt({kFormFeed});

    // Page 4: the stamp-duty declaration and the address.
    bayt({kSikistirAc});
    bos(33);
    // An amount of 10000 gives 75. The pattern has a 0 before the decimal point where BaskiSayisi
    // has #. An empty Tutar counts as 0.
    const QString damga =
        ui::formatPattern(v.alan(QStringLiteral("Tutar")).toDouble() * 0.0075, QStringLiteral("###,###,###,###,##0.00"));
    satir(88, YaziciKarakter(QStringLiteral("İşbu Ödünç Sözleşmesi İle İlgili Matraha")));
    // The amount underlined (ESC - 1 ... ESC - 0).
    out.bosluk(88).ham(YaziciKarakter(QStringLiteral("Tekabül Eden "))).bayt(27).bayt('-').bayt(1);
    // The line ends only in the next statement, so the words, the underlined amount and the
    // closing words share one printed line.
    out.ham(YaziciKarakter(damga + QStringLiteral(" TL"))).bayt(27).bayt('-').bayt(0);
    out.ham(YaziciKarakter(QStringLiteral(" Damga Vergisi Bedeli"))).satir();
    satir(88, YaziciKarakter(QStringLiteral("Vergi Dairesine Tarafımdan Ödenecektir.")));
    satir(88, YaziciKarakter(QStringLiteral("         RANTO DORUVAL - ORVIN RANTO")));
    bos(9);
    satir(40, yazi("AdSoyad"));
    satir(40, yazi("Adres"));
    adres(40, 50, 70);
    // Switched off at the end, so that the next printout does not start compressed.
    bayt({kSikistirKapa});
    bos(14);
    return out;
}
