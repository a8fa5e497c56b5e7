/*
 * Builds a customer's address label as a report and shows it. One query fetches the row, joining
 * the name parts according to HukukiDurum, and the report function sets up the page and binds its
 * fields to that row's columns. The laid-out page and the preview both go through this pair, so
 * they share one row format and one set of positions.
 */
#include "customers/rptEtiket.h"

#include "platform/Dialogs.h"
#include "platform/ReportPreview.h"

// IFNULL guards each name part because || with a Null operand gives Null, which would lose the
// whole name.
db::RecordsetPtr EtiketVerisi(db::Connection& c, qlonglong musteriNo)
{
    // A company's name keeps its second continuation (BabaAdi); a missing part is empty.
    return c.query(QStringLiteral(
        "SELECT CASE WHEN HukukiDurum = 1 "
        "THEN IFNULL(Adi, '') || ' ' || IFNULL(Soyadi, '') "
        "ELSE IFNULL(Soyadi, '') || ' ' || IFNULL(Adi, '') || ' ' || IFNULL(BabaAdi, '') END AS AdSoyad, "
        "Adres, PostaKod, Ilce, Il_Ad FROM Musteri WHERE MusteriNo = ?"),
        {musteriNo});
}

rpt::Report rptEtiket(const db::RecordsetPtr& veri)
{
    rpt::Report r(QStringLiteral("rptEtiket"));
    r.setTitle(QStringLiteral("DataReport1"));
    r.setOrientation(rpt::Orientation::Landscape);
    r.setReportWidth(13395);
    r.setMargins(1440, 1440, 1440, 700);
    r.setDefaultFont(rpt::Font{QStringLiteral("Arial"), 8.25});

    r.setSectionHeight(QStringLiteral("Section4"), 150);
    r.setSectionHeight(QStringLiteral("Section2"), 6315);   // blank band above the text
    r.setSectionHeight(QStringLiteral("Section1"), 1425);
    r.setSectionHeight(QStringLiteral("Section3"), 0);
    r.setSectionHeight(QStringLiteral("Section5"), 0);

    struct Alan {
        const char* ad;
        const char* kolon;
        int left, top, width, height;
        bool bold;
        rpt::Align align;
    };
    // The second string must be a column name from EtiketVerisi. The fields end inside Section1's
    // height of 1425: the lowest reach 1050 + 255 = 1305 and 1035 + 270 = 1305.
    static const Alan alanlar[] = {
        {"txtAdSoyad", "AdSoyad", 2232, 150, 8865, 285, true, rpt::Align::Left},
        {"txtAdres", "Adres", 2277, 525, 8790, 300, false, rpt::Align::Left},
        {"txtPostaKod", "PostaKod", 4227, 1050, 1560, 255, false, rpt::Align::Left},
        {"txtIlce", "Ilce", 5937, 1035, 2520, 270, false, rpt::Align::Right},
        {"txtIlAd", "Il_Ad", 8727, 1020, 2355, 255, false, rpt::Align::Left},
    };
    for (const Alan& a : alanlar) {
        rpt::Item& it = r.addField(QStringLiteral("Section1"), QString::fromLatin1(a.ad),
                                   QString::fromLatin1(a.kolon), a.left, a.top, a.width, a.height, a.align);
        it.font = rpt::Font{QStringLiteral("Arial"), 12, a.bold};
    }
    r.setDataSource(veri);
    return r;
}

rpt::Layout EtiketSayfasi(db::Connection& c, qlonglong musteriNo)
{
    return rptEtiket(EtiketVerisi(c, musteriNo)).layout();
}

void EtiketYazdir(qlonglong musteriNo)
{
    // A db::Error, such as a failed query, ends in a message box and does not reach the caller.
    try {
        rpt::showPreview(rptEtiket(EtiketVerisi(db::Baglanti(), musteriNo)));
    } catch (const db::Error& e) {
        ui::MsgBox(e.description(), ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("HATA"));
    }
}
