/*
 * Turns the filter boxes into a WHERE clause with bound values, runs the due-date listing over
 * SozlesmeDetay with it, and derives both the totals and the printed list from the recordset that
 * comes back. Totals and report find their columns by name, so a column renamed in the listing's
 * SELECT has to be renamed in them too. Running state lives only in TahsilatSayaci, which takes
 * rows in ranges and can be read between them. The bank list and the writing of a payment date go
 * to the table directly, outside that path.
 */
#include "contracts/Tahsilat.h"

#include "contracts/BelgeListesi.h"

#include "core/Genel.h"
#include "core/Sema.h"
#include "platform/Dialogs.h"
#include "platform/Format.h"
#include "platform/Turkish.h"

#include <QHash>
#include <QLineEdit>
#include <algorithm>
#include <cmath>

namespace {
// Vadesi is compared as text, and only the year-first form sorts in date order: 05/03/2024 is
// bound as 2024-03-05.
QVariant isoTarih(const QString& kutu) { return TarihCevir(kutu).toString(Qt::ISODate); }
}

// Each filled box adds its condition and its value in the same step, which keeps the ? marks and
// parametreler in one order. With only bas filled the result is " WHERE Vadesi >= ?" and one
// value; with nothing filled sql stays empty and the listing is unrestricted.
TahsilatKosulu TahsilatKosuluOlustur(const TahsilatFiltresi& f)
{
    QStringList kosullar;
    TahsilatKosulu k;
    if (!f.bas.isEmpty()) {
        kosullar << QStringLiteral("Vadesi >= ?");
        k.parametreler << isoTarih(f.bas);
    }
    if (!f.bit.isEmpty()) {
        kosullar << QStringLiteral("Vadesi <= ?");
        k.parametreler << isoTarih(f.bit);
    }
    if (f.banka != QStringLiteral("Hepsi")) {
        // Every spelling of the bank, as the bank list holds one entry for them all.
        kosullar << QStringLiteral("Banka = ? COLLATE TR_NOCASE");
        k.parametreler << f.banka;
    }
    // A column name cannot be bound, so the names come from this fixed table, while the typed
    // texts go in as parameters.
    const std::pair<const char*, const QString*> metinler[] = {{"Kesideci", &f.kesideci}, {"CekNo", &f.cekNo}};
    for (const auto& [kolon, metin] : metinler)
        if (!metin->isEmpty()) {
            // The outer % signs are added after likeLiteral has treated the typed text, so they
            // alone act as wildcards. The ESCAPE character has to stay the one likeLiteral writes.
            kosullar << QString::fromLatin1(kolon) + QStringLiteral(" LIKE ? ESCAPE '\\'");
            k.parametreler << QStringLiteral("%") + db::likeLiteral(*metin) + QStringLiteral("%");
        }
    // The leading blank is needed: TahsilatListeSql puts this text straight after the table name.
    if (!kosullar.isEmpty())
        k.sql = QStringLiteral(" WHERE ") + kosullar.join(QStringLiteral(" AND "));
    return k;
}

QString TahsilatListeSql(const TahsilatKosulu& k)
{
    // The columns the grid and the printout show, all in the due-date index that lists
    // them: walking a narrower one fetches every row out of place, several times slower.
    // Odendi is CekDurum's Durum as a number, cheap for the totals to read.
    return QStringLiteral("SELECT GirisNo, SozlesmeNo, Tip, Kesideci, Banka, Sube, HesapNo, CekNo, Vadesi, "
                          "Meblag, Doviz, Odenmesi, Odenmesi IS NOT NULL AS Odendi FROM SozlesmeDetay")
           + k.sql + QStringLiteral(" ORDER BY Vadesi");
}

db::RecordsetPtr TahsilatListesi(db::Connection& c, const TahsilatKosulu& k)
{
    return c.queryInBackground(TahsilatListeSql(k), k.parametreler);
}

// Neumaier's compensated sum: the rounding error of each addition gathers in duzeltme and is added
// in only when the total is read.
void TahsilatSayaci::Grup::ekle(double x)
{
    ++adet;
    const double t = toplam + x;
    // The smaller operand is the one that loses digits, so the error is taken from the larger.
    // With toplam 1e16 and x 1, t rounds to 1e16 and (1e16 - 1e16) + 1 saves the lost 1. Compiler
    // options that reorder floating-point sums would cancel this to 0.
    duzeltme += std::abs(toplam) >= std::abs(x) ? (toplam - t) + x : (x - t) + toplam;
    toplam = t;
}

// Both ilk and son are included. Nothing remembers which rows were added, so the ranges of
// successive calls must not overlap.
void TahsilatSayaci::ekle(const db::Recordset& liste, long ilk, long son)
{
    const int odendi = liste.fieldIndex(QStringLiteral("Odendi"));
    const int meblag = liste.fieldIndex(QStringLiteral("Meblag"));
    for (long r = ilk; r <= son; ++r) {
        Grup& g = liste.integerAt(r, odendi) ? var_ : yok_;
        // A document without an amount counts as a document but leaves the sum alone, as count(*)
        // and sum do in SQL.
        if (liste.isNullAt(r, meblag))
            ++g.adet;
        else
            g.ekle(liste.numberAt(r, meblag));
    }
}

TahsilatToplami TahsilatSayaci::toplam() const
{
    TahsilatToplami t;
    // A group without rows leaves both texts empty instead of showing a zero. The correction is
    // added to a copy here, so later batches go on with the separate pair.
    auto yaz = [](const Grup& g, QString& adet, QString& tutar) {
        if (g.adet == 0)
            return;
        adet = ui::formatPattern(g.adet, QStringLiteral("###,###,###,###,###"));
        tutar = ui::formatPattern(g.toplam + g.duzeltme, QStringLiteral("###,###,###,###,###.00"));
    };
    yaz(var_, t.topAdet, t.topTutar);
    yaz(yok_, t.sizAdet, t.sizTutar);
    return t;
}

TahsilatToplami TahsilatToplamlari(const db::Recordset& liste)
{
    TahsilatSayaci s;
    // The last row is recordCount() - 1; no rows give the range 0 to -1, which the loop skips, and
    // four empty texts.
    s.ekle(liste, 0, liste.recordCount() - 1);
    return s.toplam();
}

QStringList TahsilatBankalari(db::Connection& c)
{
    const std::vector<QString> yazilislar = FarkliMetinler(c, QStringLiteral("SozlesmeDetay"), QStringLiteral("Banka"));
    // One entry per bank whatever its letter case, under the spelling most documents carry
    // (the first in Turkish order among equals); only a bank spelt several ways is counted.
    QHash<QString, size_t> grubu;
    // grubu keeps positions in this vector and not pointers, because the groups may move in memory
    // as it grows.
    std::vector<std::vector<QString>> gruplar;
    for (const QString& y : yazilislar) {
        const QString anahtar = tr::fold(y);
        auto it = grubu.constFind(anahtar);
        if (it == grubu.cend()) {
            // The size before emplace_back is the position the new group is about to take.
            it = grubu.insert(anahtar, gruplar.size());
            gruplar.emplace_back();
        }
        gruplar[*it].push_back(y);
    }
    std::vector<QString> bankalar;
    for (std::vector<QString>& g : gruplar) {
        if (g.size() > 1) {
            std::vector<QString> sirali;
            // Sorting first settles ties: the strict > below keeps the earlier spelling, so counts
            // of 5, 5 and 3 choose the first.
            for (int i : tr::sortOrder(g))
                sirali.push_back(g[size_t(i)]);
            qlonglong enCok = -1;
            QString secilen;
            for (const QString& y : sirali) {
                const qlonglong n = c.query(QStringLiteral("SELECT count(*) FROM SozlesmeDetay WHERE Banka = ?"), {y})
                                        ->value(0)
                                        .toLongLong();
                if (n > enCok) {
                    enCok = n;
                    secilen = y;
                }
            }
            bankalar.push_back(secilen);
        } else {
            bankalar.push_back(g.front());
        }
    }
    QStringList s;
    for (int i : tr::sortOrder(bankalar))
        s << bankalar[size_t(i)];
    return s;
}

// An invalid date binds Null and so moves the document back to the unpaid group, since Odendi is
// read from Odenmesi IS NOT NULL.
void OdemeTarihiYaz(db::Connection& c, qlonglong girisNo, const QDate& odenmesi)
{
    c.exec(QStringLiteral("UPDATE SozlesmeDetay SET Odenmesi = ? WHERE GirisNo = ?"),
           {odenmesi.isValid() ? QVariant(odenmesi.toString(Qt::ISODate)) : QVariant(), girisNo});
}

rpt::Report rptCekler(const db::RecordsetPtr& veri, const QString& bas, const QString& bit)
{
    rpt::Report r(QStringLiteral("rptCekler"));
    r.setTitle(QStringLiteral("Cek Raporu"));
    r.setReportWidth(10200);
    r.setMargins(200, 250, 1440, 1440);
    r.setDefaultFont(rpt::Font{QStringLiteral("Arial"), 8.25});
    // The names are not in page order: s4 takes the title, s2 the column headings, s1 a document's
    // fields, s3 the page number and s5 the totals.
    const QString s4 = QStringLiteral("Section4"), s2 = QStringLiteral("Section2"), s1 = QStringLiteral("Section1"),
                  s3 = QStringLiteral("Section3"), s5 = QStringLiteral("Section5");
    r.setSectionHeight(s4, 720);
    r.setSectionHeight(s2, 360);
    r.setSectionHeight(s1, 375);
    r.setSectionHeight(s3, 405);
    r.setSectionHeight(s5, 735);

    r.addLabel(s4, QStringLiteral("lblBaslik"), QStringLiteral("Çek Bordro Raporu"), 345, 0, 9555, 330,
               rpt::Align::Center)
        .font = rpt::Font{QStringLiteral("Arial"), 12, true};
    r.addLabel(s4, QStringLiteral("lblTarihler"), QStringLiteral("Tarih Aralığı: ") + bas + QStringLiteral(" - ") + bit,
               345, 390, 9555, 255, rpt::Align::Center)
        .font = rpt::Font{QStringLiteral("Arial"), 9.75, true};
    r.addLabel(s4, QStringLiteral("lblBugun"), QStringLiteral("%D"), 8700, 0, 1440, 255, rpt::Align::Right);

    struct Baslik { const char* ad; const char* metin; int left, width; };
    static const Baslik basliklar[] = {
        {"lblTur", "Tür", 495, 580}, {"lblKesideci", "Keşideci", 1080, 1950}, {"lblBanka", "Banka", 3060, 1100},
        {"lblSube", "Şube", 4200, 1150}, {"lblHesapNo", "Hesap No", 5370, 1200}, {"lblCekNo", "Çek No", 6615, 1150},
        {"lblVade", "Vade", 7800, 950},
    };
    const rpt::Font baslikYazi{QStringLiteral("Arial"), 9.75, true, false, true};
    // The headings hold Turkish letters and need fromUtf8; the control names are plain ASCII.
    for (const Baslik& b : basliklar)
        r.addLabel(s2, QString::fromLatin1(b.ad), QString::fromUtf8(b.metin), b.left, 60, b.width, 255).font =
            baslikYazi;
    r.addLabel(s2, QStringLiteral("lblTutar"), QStringLiteral("Tutar"), 8775, 60, 1395, 255, rpt::Align::Right).font =
        baslikYazi;

    // The 0 before the decimal point keeps a leading zero for amounts below one, which the pattern
    // of the total boxes does not.
    const QString tutar = QStringLiteral("###,###,###,###,##0.00");
    struct Alan { const char* kolon; int left, width; };
    static const Alan alanlar[] = {
        {"Tip", 480, 600}, {"Kesideci", 1155, 1830}, {"Banka", 3090, 1080}, {"Sube", 4230, 1080},
        {"HesapNo", 5415, 1125}, {"CekNo", 6615, 1110}, {"Vadesi", 7800, 840},
    };
    // Each column named here must be in the listing's SELECT. Its position belongs with that of
    // its heading above: Kesideci stands at 1155 under a heading at 1080, so the two are moved
    // together.
    for (const Alan& a : alanlar) {
        const QString k = QString::fromLatin1(a.kolon);
        r.addField(s1, QStringLiteral("txt") + k, k, a.left, 60, a.width, 255);
    }
    r.addField(s1, QStringLiteral("txtMeblag"), QStringLiteral("Meblag"), 8805, 60, 1380, 255, rpt::Align::Right,
               tutar);

    r.addLabel(s3, QStringLiteral("lblSayfa"), QStringLiteral("Sayfa: "), 8850, 60, 600, 255);
    r.addLabel(s3, QStringLiteral("lblSayfaNo"), QStringLiteral("%p"), 9480, 60, 300, 255);
    r.addLabel(s3, QStringLiteral("lblBolu"), QStringLiteral("/"), 9780, 60, 150, 255);
    r.addLabel(s3, QStringLiteral("lblSayfaSayisi"), QStringLiteral("%P"), 9945, 60, 255, 255);

    r.addLine(s5, 6060, 60, 10200, 60);
    r.addFunction(s5, QStringLiteral("fnAdet"), rpt::Func::Count, QString(), 6105, 150, 1080, 255);
    r.addLabel(s5, QStringLiteral("lblAdetToplam"), QStringLiteral("Adet         Toplam: "), 7230, 150, 1400, 255);
    r.addFunction(s5, QStringLiteral("fnMeblag"), rpt::Func::Sum, QStringLiteral("Meblag"), 8655, 150, 1545, 255,
                  rpt::Align::Right, tutar);
    r.addLine(s5, 6060, 600, 10200, 600);
    r.addLine(s5, 6060, 660, 10200, 660);
    r.setDataSource(veri);
    return r;
}
