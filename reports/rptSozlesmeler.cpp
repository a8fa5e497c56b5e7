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
    const Baslik basliklar[] = {
        {"lblSozNo", "Söz.No", 105, 735, 255, Align::Left, true},
        {"lblTarih", "Tarih", 945, 810, 225, Align::Left, true},
        {"lblAdSoyad", "Ad Soyad", 1935, 1020, 240, Align::Left, true},
        {"lblBMVergi", "BM Vergi", 5910, 990, 255, Align::Right, false},
        {"lblFaizTutar", "Faiz Tutar", 7000, 990, 210, Align::Right, true},
        {"lblOdenen", "Ödenen", 8050, 990, 255, Align::Right, true},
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
    const Alan alanlar[] = {
        {"SozlesmeSeri", 135, 240, false}, {"SozlesmeNo", 420, 375, false}, {"Tarih", 930, 840, false},
        {"AdSoyad", 1950, 3870, false},    {"BMVergisi", 5910, 990, true}, {"FaizTutar", 7000, 990, true},
        {"Odenecek2", 8050, 990, true},    {"Tutar", 9165, 1020, true},
    };
    for (const Alan& a : alanlar)
        r.addField(de, QString::fromLatin1(a.alan), QString::fromLatin1(a.alan), a.sol, 75, a.gen, 255,
                   a.para ? Align::Right : Align::Left, a.para ? kPara : QString());

    r.addLabel(pf, QStringLiteral("lblSayfa"), QStringLiteral("Sayfa: "), 8850, 165, 600, 210);
    r.addLabel(pf, QStringLiteral("lblSayfaNo"), QStringLiteral("%p"), 9480, 165, 240, 240);
    r.addLabel(pf, QStringLiteral("lblBolu"), QStringLiteral("/"), 9780, 165, 120, 225);
    r.addLabel(pf, QStringLiteral("lblSayfaSayisi"), QStringLiteral("%P"), 9945, 165, 240, 240);

    r.addLine(rf, 6060, 90, 6060 + 4140, 90);
    r.addFunction(rf, QStringLiteral("fncAdet"), rpt::Func::Count, QStringLiteral("SozlesmeNo"), 3330, 195, 1080, 255);
    r.addLabel(rf, QStringLiteral("lblToplam"), QStringLiteral("Adet         Toplam: "), 4455, 195, 1380, 255);
    for (const Alan& a : alanlar)
        if (a.para)
            r.addFunction(rf, QStringLiteral("fnc") + QString::fromLatin1(a.alan), rpt::Func::Sum,
                          QString::fromLatin1(a.alan), a.sol, 195, a.gen, 255, Align::Right, kPara);
    r.addLine(rf, 6045, 600, 6045 + 4140, 600);
    r.addLine(rf, 6060, 660, 6060 + 4140, 660);
    return r;
}
