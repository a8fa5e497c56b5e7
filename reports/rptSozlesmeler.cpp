/*
 * Builds the page layout of the income report and returns it by value with no rows bound to it.
 * The sections get their heights first, then the headings, the record fields and the closing
 * totals are placed in them. One table of record fields drives both the detail row and the sums
 * below it, so an amount column and its total share left edge, width and format. The caller binds
 * the rows and fills the empty date label before the report is laid out.
 */
#include "reports/rptSozlesmeler.h"

namespace {

const QString kPara = QStringLiteral("###,###,###,###,##0.00");

rpt::Font yazi(double boy, bool kalin, bool alti = false)
{
    rpt::Font f;
    f.pointSize = boy;
    f.bold = kalin;
    f.underline = alti;
    return f;
}

} // namespace

rpt::Report rptSozlesmeler()
{
    using rpt::Align;
    rpt::Report r(QStringLiteral("rptSozlesmeler"));
    r.setTitle(QStringLiteral("Gelir Raporu"));
    r.setReportWidth(10200);
    r.setMargins(250, 200, 1440, 1440);
    r.setDefaultFont(yazi(8.25, false));

    const QString rh = QStringLiteral("Section4"), ph = QStringLiteral("Section2"), de = QStringLiteral("Section1"),
                  pf = QStringLiteral("Section3"), rf = QStringLiteral("Section5");
    r.setSectionHeight(rh, 720);
    r.setSectionHeight(ph, 450);
    r.setSectionHeight(de, 345);
    r.setSectionHeight(pf, 405);
    r.setSectionHeight(rf, 1017);

    // addLabel returns the new item by reference, so the assignment sets the font on the item
    // inside the report. Labels without it keep the default font.
    r.addLabel(rh, QStringLiteral("lblBaslik"), QStringLiteral("Gelir Raporu"), 345, 0, 9555, 330, Align::Center).font =
        yazi(12, true);
    r.addLabel(rh, QStringLiteral("lblTarihler"), QString(), 345, 405, 9555, 255, Align::Center).font = yazi(9.75, true);
    r.addLabel(rh, QStringLiteral("lblBugun"), QStringLiteral("%D"), 8700, 30, 1440, 240, Align::Right);

    struct Baslik {
        const char* ad;
        const char* metin;
        int sol, gen, boy;
        Align hiza;
        bool alti;
    };
    // Each amount heading ends where its field ends, for example 5550 + 990 = 5370 + 1170 = 6540,
    // so the right-aligned heading and figures line up. When one is moved, the other has to
    // follow.
    const Baslik basliklar[] = {
        {"lblSozNo", "Söz.No", 105, 735, 255, Align::Left, true},
        {"lblTarih", "Tarih", 1125, 810, 225, Align::Left, true},
        {"lblAdSoyad", "Ad Soyad", 2010, 1020, 240, Align::Left, true},
        {"lblBMVergi", "BM Vergi", 5550, 990, 255, Align::Right, false},
        {"lblFaizTutar", "Faiz Tutar", 6765, 990, 210, Align::Right, true},
        {"lblOdenen", "Ödenen", 7980, 990, 255, Align::Right, true},
        {"lblTutar", "Tutar", 9150, 1035, 240, Align::Right, true},
    };
    for (const Baslik& b : basliklar)
        r.addLabel(ph, QString::fromLatin1(b.ad), QString::fromUtf8(b.metin), b.sol, 105, b.gen, b.boy, b.hiza).font =
            yazi(9.75, true, b.alti);

    struct Alan {
        const char* alan;
        int sol, gen;
        bool para;
    };
    // The columns as drawn gave way to a contract number of seven digits and amounts to
    // 999.999.999,99 (the name gave up the room); the amounts keep the right edge.
    const Alan alanlar[] = {
        {"SozlesmeSeri", 135, 240, false}, {"SozlesmeNo", 420, 660, false}, {"Tarih", 1125, 840, false},
        {"AdSoyad", 2010, 3315, false},    {"BMVergisi", 5370, 1170, true}, {"FaizTutar", 6585, 1170, true},
        {"Odenecek2", 7800, 1170, true},   {"Tutar", 9015, 1170, true},
    };
    // One string serves as item name and as record column, so it has to match a column of the rows
    // that get bound.
    for (const Alan& a : alanlar)
        r.addField(de, QString::fromLatin1(a.alan), QString::fromLatin1(a.alan), a.sol, 75, a.gen, 255,
                   a.para ? Align::Right : Align::Left, a.para ? kPara : QString());

    r.addLabel(pf, QStringLiteral("lblSayfa"), QStringLiteral("Sayfa: "), 8850, 165, 600, 210);
    r.addLabel(pf, QStringLiteral("lblSayfaNo"), QStringLiteral("%p"), 9480, 165, 240, 240);
    r.addLabel(pf, QStringLiteral("lblBolu"), QStringLiteral("/"), 9780, 165, 120, 225);
    r.addLabel(pf, QStringLiteral("lblSayfaSayisi"), QStringLiteral("%P"), 9945, 165, 240, 240);

    r.addLine(rf, 5370, 90, 5370 + 4830, 90);
    // The count ends at 3330 + 555 = 3885, just before the label at 3930, so the footer reads as
    // one phrase: the number, "Adet", "Toplam:" and then the sums.
    r.addFunction(rf, QStringLiteral("fncAdet"), rpt::Func::Count, QStringLiteral("SozlesmeNo"), 3330, 195, 555, 255);
    r.addLabel(rf, QStringLiteral("lblToplam"), QStringLiteral("Adet         Toplam: "), 3930, 195, 1380, 255);
    for (const Alan& a : alanlar)
        if (a.para)
            r.addFunction(rf, QStringLiteral("fnc") + QString::fromLatin1(a.alan), rpt::Func::Sum,
                          QString::fromLatin1(a.alan), a.sol, 195, a.gen, 255, Align::Right, kPara);
    r.addLine(rf, 5355, 600, 5355 + 4830, 600);
    r.addLine(rf, 5370, 660, 5370 + 4830, 660);
    return r;
}
