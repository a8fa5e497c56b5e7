/*
 * Produces the printed statements of a contract and of the worksheet's calculation. For each, a
 * query works out interest and payable amount per document, a layout function places labels and
 * fields over the query's columns, and a preview shows the report. The contract's rows are filled
 * in the background and its preview is kept for the next call, while the worksheet's rows are
 * counted before a new preview is opened. Both layouts print SonOrtalamaGun, so it must already
 * hold the average for the documents being shown. Database errors caught on either path end in the
 * same message box.
 */
#include "contracts/Bordro.h"

#include "contracts/Hesaplama.h"
#include "contracts/frmSozles.h"
#include "core/Ayarlar.h"
#include "core/Uygulama.h"
#include "core/Yuvarlama.h"
#include "platform/Dialogs.h"
#include "platform/ReportPreview.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <array>

namespace {

// The section numbers do not follow the page from top to bottom: Section2 is the page header,
// Section1 the detail row and Section5 the report footer.
const QString kS2 = QStringLiteral("Section2");
const QString kS1 = QStringLiteral("Section1");
const QString kS5 = QStringLiteral("Section5");
const QString kTutar = QStringLiteral("###,###,###,###,##0.00");
const QString kNokta = QStringLiteral("#.##0,00");

// The display name as the statements print it; a missing part is empty.
const char* const kMusteriAdi =
    "CASE WHEN Musteri.HukukiDurum = 1 THEN ifnull(Musteri.Adi, '') || ' ' || ifnull(Musteri.Soyadi, '') "
    "ELSE ifnull(Musteri.Soyadi, '') || ' ' || ifnull(Musteri.Adi, '') || ' ' || ifnull(Musteri.BabaAdi, '') END";

// Faiz and Odenecek over the inner statement's Gunu, worked out by the database.
QString bordroSql(const QString& ic, const QString& ekler, const QString& sira)
{
    // The rate is a monthly percentage: times 12 it is yearly, and 36000 is 360 days times 100. An
    // amount of 1000 for 30 days at 5 gives 1000 * 30 * 5 * 12 / 36000 = 50 interest and 950
    // payable. The decimal point in 36000.0 keeps whole-number columns from being divided as
    // integers. Gunu comes by name from the inner statement, while the interest formula is written
    // twice because a column alias cannot be used beside its own definition. Only the text before
    // ic passes through arg, so ic is added unchanged.
    return QStringLiteral("SELECT SozlesmeID, Musteri, SozlesmeSeri, SozlesmeNo, Tarih, CekNo, Vadesi, Kesideci, "
                          "Banka, Sube, HesapNo, Meblag, Tip, Gunu, "
                          "Meblag * Gunu * FaizOran * 12 / 36000.0 AS Faiz, "
                          "Meblag - Meblag * Gunu * FaizOran * 12 / 36000.0 AS Odenecek%1 FROM (")
        .arg(ekler) + ic + QStringLiteral(") ORDER BY ") + sira;
}

QString icSql(const QString& baslik, const QString& detay, const QString& ekler, const QString& kosul)
{
    // The place of each "?" in the text fixes the order of the bound values: first the weekend
    // flag inside Gunu, then those in ekler, then those in kosul. A new placeholder must be put
    // into the callers' value lists at the matching position. FaizOran and GirisNo are selected
    // for the outer statement's formula and sort order. The joins are inner ones, so a header
    // without documents or without its customer gives no row.
    return QStringLiteral("SELECT %1.SozlesmeID AS SozlesmeID, %3 AS Musteri, %1.SozlesmeSeri AS SozlesmeSeri, "
                          "%1.SozlesmeNo AS SozlesmeNo, %1.Tarih AS Tarih, %2.CekNo AS CekNo, %2.Vadesi AS Vadesi, "
                          "%2.Kesideci AS Kesideci, %2.Banka AS Banka, %2.Sube AS Sube, %2.HesapNo AS HesapNo, "
                          "%2.Meblag AS Meblag, %2.Tip AS Tip, %2.GirisNo AS GirisNo, %1.FaizOran AS FaizOran, "
                          "%4 AS Gunu%5 "
                          "FROM %1 INNER JOIN %2 ON %1.SozlesmeID = %2.SozlesmeID "
                          "INNER JOIN Musteri ON Musteri.MusteriNo = %1.MusteriNo%6")
        .arg(baslik, detay, QString::fromLatin1(kMusteriAdi),
             GunuIfadesi(detay + QStringLiteral(".Gun"), detay + QStringLiteral(".Vadesi"),
                         baslik + QStringLiteral(".Tarih"), baslik + QStringLiteral(".ilaveGun"),
                         QStringLiteral("?")),
             ekler, kosul);
}

// Read when the layout is built and stored as label text, so a later change of SonOrtalamaGun does
// not reach a report already made.
QString ortGun() { return SayiBicim(SonOrtalamaGun, 2); }

// What both statements share: the section heights (report header, page header, detail,
// page footer, report footer) and the page header's labels at their tops (customer, rate,
// number, date, "Alınan Belgeler:").
void ortakKisim(rpt::Report& r, const BordroEtiketleri& e, const std::array<int, 5>& yukseklik,
                const std::array<int, 5>& ust)
{
    // The order must match that of the yukseklik values: in rptBordro the second, 2070, goes to
    // Section2 and the third, 423, to Section1.
    const char* const bolumler[] = {"Section4", "Section2", "Section1", "Section3", "Section5"};
    for (size_t i = 0; i < 5; ++i)
        r.setSectionHeight(QString::fromLatin1(bolumler[i]), yukseklik[i]);
    r.addLabel(kS2, QStringLiteral("lblMusteri"), QStringLiteral("Müşteri:   ") + e.musteri, 570, ust[0], 6105, 255);
    r.addLabel(kS2, QStringLiteral("lblFaizOran"), QStringLiteral("Faiz Oranı:   ") + e.faizOran, 570, ust[1], 6105,
               255);
    r.addLabel(kS2, QStringLiteral("lblSozlesmeNo"), QStringLiteral("Sözleşme No: ") + e.sozlesmeNo, 570, ust[2],
               6105, 255);
    r.addLabel(kS2, QStringLiteral("lblTarih"), QStringLiteral("Tarih: ") + e.tarih, 7965, ust[3], 2550, 255,
               rpt::Align::Right);
    r.addLabel(kS2, QStringLiteral("lblAlinan"), QStringLiteral("Alınan Belgeler:"), 75, ust[4], 2000, 255);
}

QPointer<rpt::ReportPreview>& paylasilanBordro()
{
    // The pointer turns null by itself when the preview is destroyed, so the next call sees that
    // there is none to use again. It is returned by reference because the caller also stores the
    // new preview in it.
    static QPointer<rpt::ReportPreview> p;
    return p;
}

QString kutuMetni(const QWidget* w, const char* ad)
{
    const QString n = QString::fromLatin1(ad);
    // The name must match exactly, so "cmbAd" does not find the combo box's inner editor
    // "cmbAdText" and goes on to the combo box itself. A name that no box or label bears gives an
    // empty text and no error.
    if (auto* t = w->findChild<QLineEdit*>(n)) return t->text();
    if (auto* c = w->findChild<QComboBox*>(n)) return c->currentText();
    if (auto* l = w->findChild<QLabel*>(n)) return l->text();
    return QString();
}

} // namespace

namespace {

const QString& sozlesmeBordroSql()
{
    // Built once and kept, since only the bound values differ between contracts. The direct query
    // and the background one both use it, so they give the same columns and order.
    static const QString sql = bordroSql(icSql(QStringLiteral("Sozlesme"), QStringLiteral("SozlesmeDetay"), QString(),
                                               QStringLiteral(" WHERE Sozlesme.SozlesmeID = ?")),
                                         QString(), QStringLiteral("GirisNo"));
    return sql;
}

} // namespace

db::RecordsetPtr SozlesmeBordroVerisi(db::Connection& c, qlonglong sozlesmeId, bool haftaSonu)
{
    // The flag comes before the number because Gunu stands in the select list, ahead of the WHERE.
    return c.query(sozlesmeBordroSql(), {haftaSonu ? 1 : 0, sozlesmeId});
}

db::RecordsetPtr HesapBordroVerisi(db::Connection& c, bool haftaSonu, double vergiTutari, double masrafToplami)
{
    // Tax and expense are bound as columns with the same value on each row, so the report can read
    // them like any other column. There is no WHERE, so all stored Hesap headers with documents
    // are taken.
    QString sql = icSql(QStringLiteral("Hesap"), QStringLiteral("HesapDetay"),
                        QStringLiteral(", ? AS BMVergisi, ? AS TahsilMasrafi, 0.0 AS KomisyonTutar"), QString());
    // The outer statement passes on only the columns it names, so the three extra ones are listed
    // again.
    sql = bordroSql(sql, QStringLiteral(", BMVergisi, TahsilMasrafi, KomisyonTutar"), QStringLiteral("Vadesi, GirisNo"));
    return c.query(sql, {haftaSonu ? 1 : 0, vergiTutari, masrafToplami});
}

rpt::Report rptBordro(const db::RecordsetPtr& veri, const BordroEtiketleri& e)
{
    rpt::Report r(QStringLiteral("rptBordro"));
    r.setTitle(QStringLiteral("rptBordro"));
    r.setReportWidth(10550);
    r.setMargins(500, 500, 1440, 1440);
    r.setDefaultFont(rpt::Font{QStringLiteral("Arial"), 8.25, true});
    ortakKisim(r, e, {300, 2070, 423, 0, 2069}, {180, 480, 810, 150, 1380});
    // The columns as drawn gave way to an account and a cheque number of ten digits, the
    // average day count and amounts to 999.999.999,99; the names gave up the room. Each
    // caption stands over its column.
    struct Alan { const char* kolon; const char* baslikAd; const char* baslik; int left, width; const QString* bicim; };
    // Each column starts 45 after the end of the one before: Meblag runs from 6900 to 8070 and
    // Faiz starts at 8115. The last ends at 9330 + 1170 = 10500, inside the report width of 10550.
    // A wider column has to take its room from the others, and the totals in the footer repeat
    // these positions by hand.
    const Alan alanlar[] = {
        {"Tip", "lblTip", "Tip", 15, 525, nullptr},
        {"Kesideci", "lblKesideci", "Keşideci", 585, 1110, nullptr},
        {"Banka", "lblBanka", "Banka", 1740, 780, nullptr},
        {"Sube", "lblSube", "Şube", 2565, 900, nullptr},
        {"HesapNo", "lblHesapno", "Hesapno", 3510, 930, nullptr},
        {"CekNo", "lblCekno", "Çekno", 4485, 930, nullptr},
        {"Vadesi", "lblVade", "Tarih", 5460, 840, nullptr},
        {"Gunu", "lblGun", "Gün", 6345, 510, nullptr},
        {"Meblag", "lblTutar", "Tutar", 6900, 1170, &kTutar},
        {"Faiz", "lblFaiz", "Faiz", 8115, 1170, &kNokta},
        {"Odenecek", "lblOdenecek", "Ödenecek", 9330, 1170, &kTutar},
    };
    for (const Alan& a : alanlar) {
        // The caption reaches 15 beyond the field on both sides; for Meblag it is 1200 wide from
        // 6885, and the next caption begins at 8100.
        r.addLabel(kS2, QString::fromLatin1(a.baslikAd), QString::fromUtf8(a.baslik), a.left - 15, 1815, a.width + 30,
                   255);
        const QString k = QString::fromLatin1(a.kolon);
        // A format also decides the alignment: columns that have one stand right, the others left
        // with an empty format. The field name is the column name with txt before it.
        r.addField(kS1, QStringLiteral("txt") + k, k, a.left, 60, a.width, 255,
                   a.bicim ? rpt::Align::Right : rpt::Align::Left, a.bicim ? *a.bicim : QString());
    }
    // Lies within the detail height of 423, so a line is drawn under each document.
    r.addLine(kS1, 0, 400, 10550, 400);

    r.addLine(kS5, 6900, 30, 10500, 30);
    r.addLabel(kS5, QStringLiteral("lblOrtalamaToplam"), QStringLiteral("Ortalama ve Toplam:"), 4440, 90, 1860, 255);
    r.addLabel(kS5, QStringLiteral("lblOrtGun"), ortGun(), 6345, 90, 510, 255, rpt::Align::Right);
    // Faiz and Odenecek are unrounded in the query, so a total can differ from the sum of the
    // printed figures: three rows of 0.334 each print as 0.33, but their total is 1.00.
    r.addFunction(kS5, QStringLiteral("fnMeblag"), rpt::Func::Sum, QStringLiteral("Meblag"), 6900, 90, 1170, 255,
                  rpt::Align::Right, kNokta);
    r.addFunction(kS5, QStringLiteral("fnFaiz"), rpt::Func::Sum, QStringLiteral("Faiz"), 8115, 90, 1170, 255,
                  rpt::Align::Right, kNokta);
    r.addFunction(kS5, QStringLiteral("fnOdenecek"), rpt::Func::Sum, QStringLiteral("Odenecek"), 9330, 90, 1170, 255,
                  rpt::Align::Right, kNokta);
    r.addLabel(kS5, QStringLiteral("lblOrtGunBaslik"), QStringLiteral("Ortalama Gün:"), 210, 600, 1700, 255);
    // The block below the totals row gives the same average and sums once more, one under the
    // other with captions.
    r.addLabel(kS5, QStringLiteral("lblOrtGun2"), ortGun(), 2000, 600, 1170, 255, rpt::Align::Right);
    r.addLabel(kS5, QStringLiteral("lblToplamBaslik"), QStringLiteral("Toplam:"), 210, 900, 1700, 255);
    r.addFunction(kS5, QStringLiteral("fnToplam"), rpt::Func::Sum, QStringLiteral("Meblag"), 2000, 900, 1170, 255,
                  rpt::Align::Right, kNokta);
    r.addLabel(kS5, QStringLiteral("lblFaizBaslik"), QStringLiteral("Faiz Tutarı:"), 210, 1200, 1700, 255);
    r.addFunction(kS5, QStringLiteral("fnFaizTutari"), rpt::Func::Sum, QStringLiteral("Faiz"), 2000, 1200, 1170, 255,
                  rpt::Align::Right, kNokta);
    r.addLabel(kS5, QStringLiteral("lblOdenecekBaslik"), QStringLiteral("Ödenecek: "), 210, 1500, 1700, 255);
    r.addFunction(kS5, QStringLiteral("fnOdenecekTutari"), rpt::Func::Sum, QStringLiteral("Odenecek"), 2000, 1500,
                  1170, 255, rpt::Align::Right, kNokta);
    r.setDataSource(veri);
    return r;
}

rpt::Report rptHesap(const db::RecordsetPtr& veri, const BordroEtiketleri& e)
{
    rpt::Report r(QStringLiteral("rptHesap"));
    r.setTitle(QStringLiteral("rptHesap"));
    r.setReportWidth(10575);
    r.setMargins(500, 500, 500, 1440);
    r.setDefaultFont(rpt::Font{QStringLiteral("Arial"), 8.25});
    // The report header has height 0 here, so the page header comes first on the page.
    ortakKisim(r, e, {0, 2010, 405, 0, 2025}, {90, 390, 720, 90, 1560});
    r.addLabel(kS2, QStringLiteral("lblVade"), QStringLiteral("Tarih"), 4779, 1635, 900, 255);
    r.addLabel(kS2, QStringLiteral("lblGun"), QStringLiteral("Gün"), 5859, 1635, 480, 255);
    // The amount columns gave way to 999.999.999,99.
    r.addLabel(kS2, QStringLiteral("lblTutar"), QStringLiteral("Tutar"), 6489, 1635, 1191, 255, rpt::Align::Right);
    r.addLabel(kS2, QStringLiteral("lblFaiz"), QStringLiteral("Faiz"), 7725, 1635, 1170, 255, rpt::Align::Right);
    r.addLine(kS2, 0, 1950, 10575, 1950);

    r.addField(kS1, QStringLiteral("txtVadesi"), QStringLiteral("Vadesi"), 4800, 60, 840, 255);
    r.addField(kS1, QStringLiteral("txtGunu"), QStringLiteral("Gunu"), 5880, 60, 480, 255);
    r.addField(kS1, QStringLiteral("txtMeblag"), QStringLiteral("Meblag"), 6510, 60, 1170, 255, rpt::Align::Right,
               kTutar);
    r.addField(kS1, QStringLiteral("txtFaiz"), QStringLiteral("Faiz"), 7725, 60, 1170, 255, rpt::Align::Right, kNokta);

    r.addLine(kS5, 6510, 30, 8895, 30);
    // The count is of rows and needs no column, hence the empty name.
    r.addFunction(kS5, QStringLiteral("fnAdet"), rpt::Func::Count, QString(), 2340, 90, 600, 255);
    r.addLabel(kS5, QStringLiteral("lblAdetBelge"), QStringLiteral("Adet Belge"), 3000, 90, 1000, 255);
    r.addLabel(kS5, QStringLiteral("lblOrtalamaToplam"), QStringLiteral("Ortalama ve Toplam:"), 4140, 90, 1700, 255);
    r.addLabel(kS5, QStringLiteral("lblOrtGun"), ortGun(), 5880, 90, 480, 255, rpt::Align::Right);
    r.addFunction(kS5, QStringLiteral("fnMeblag"), rpt::Func::Sum, QStringLiteral("Meblag"), 6510, 90, 1170, 255,
                  rpt::Align::Right, kNokta);
    r.addFunction(kS5, QStringLiteral("fnFaiz"), rpt::Func::Sum, QStringLiteral("Faiz"), 7725, 90, 1170, 255,
                  rpt::Align::Right, kNokta);
    struct Satir { const char* baslikAd; const char* baslik; const char* ad; rpt::Func f; const char* kolon; };
    // Tax and expense are the same on each row, so Max returns the value once; with three
    // documents and a tax of 10, Sum would print 30.
    static const Satir satirlar[] = {
        {"lblToplamBaslik", "Toplam:", "fnToplam", rpt::Func::Sum, "Meblag"},
        {"lblFaizBaslik", "Faiz Tutarı:", "fnFaizTutari", rpt::Func::Sum, "Faiz"},
        {"lblMasrafBaslik", "Masraf:", "fnMasraf", rpt::Func::Max, "TahsilMasrafi"},
        {"lblVergiBaslik", "BM Vergisi:", "fnVergi", rpt::Func::Max, "BMVergisi"},
    };
    // The four rows stand at 500, 800, 1100 and 1400, which leaves 1700 for the payable amount
    // after the loop. That label ends at 1955, within the footer height of 2025; a fifth row would
    // need a taller footer.
    int ust = 500;
    for (const Satir& s : satirlar) {
        r.addLabel(kS5, QString::fromLatin1(s.baslikAd), QString::fromUtf8(s.baslik), 210, ust, 1700, 255);
        r.addFunction(kS5, QString::fromLatin1(s.ad), s.f, QString::fromLatin1(s.kolon), 2000, ust, 1170, 255,
                      rpt::Align::Right, kNokta);
        ust += 300;
    }
    r.addLabel(kS5, QStringLiteral("lblOdenecekBaslik"), QStringLiteral("Ödenecek Tutar: "), 210, ust, 1700, 255);
    // Taken as text from the worksheet's box and not worked out from the rows, so it shows what
    // the window shows.
    r.addLabel(kS5, QStringLiteral("Label20"), e.odenecek, 2000, ust, 1170, 255, rpt::Align::Right);
    r.setDataSource(veri);
    return r;
}

void SozlesmeHatasiGoster(const QString& aciklama)
{
    ui::MsgBox(QStringLiteral("Bir Hata Oldu, Lütfen Bilgileri Kontrol Edin\n") + aciklama, ui::Buttons::Ok,
               ui::Icon::Critical, QStringLiteral("Hata"));
}

void SozlesmeBordrosuGoster(qlonglong sozlesmeId, const BordroEtiketleri& e)
{
    try {
        // A contract of thousands of documents: its rows come on a worker while the preview
        // shows the first page and lays out the rest as they come.
        const db::RecordsetPtr veri =
            db::Baglanti().queryInBackground(sozlesmeBordroSql(), {ProgramAyarlari.HaftaSonu ? 1 : 0, sozlesmeId});
        // A fill still running is not waited for, as that would hold up the window; its failure is
        // reported through the signal connected below.
        if (veri->filled())
            veri->waitFilled();   // the failure of a fill already ended, if any
        rpt::ReportPreview* eski = paylasilanBordro().data();
        rpt::ReportPreview* p = rpt::showPreview(rptBordro(veri, e), eski);
        // Connected only when showPreview returns a different preview. With a reused one each
        // press would add another handler, and a single failure would bring up several messages.
        if (p != eski)
            QObject::connect(p, &rpt::ReportPreview::failed, p, [](const QString& neden) { SozlesmeHatasiGoster(neden); });
        paylasilanBordro() = p;
    } catch (const db::Error& x) {
        SozlesmeHatasiGoster(x.description());
    }
}

void SozlesmeBordrosu(frmSozles* f)
{
    // The payable amount stays empty because rptBordro does not print it.
    BordroEtiketleri e;
    e.musteri = f->cmbAd->currentText();
    e.faizOran = f->txtFaizOran->text();
    // Series "A" and number "12" give "A 12".
    e.sozlesmeNo = f->AktifSeri + QStringLiteral(" ") + f->txtSozlesmeNo->text();
    e.tarih = f->txtTarih->text();
    SozlesmeBordrosuGoster(f->AktifSozlesmeID, e);
}

void HesapBordrosuBos()
{
    ui::MsgBox(QStringLiteral("Bordro Dökebilmek için Fatura Bilgilerini Girmeniz Gerekmektedir"), ui::Buttons::Ok,
               ui::Icon::Information, QStringLiteral("UYARI"));
}

void HesapBordrosuGoster(QWidget* acan)
{
    if (!acan)
        return;
    BordroEtiketleri e;
    // The boxes are found by object name, so renaming one in the worksheet leaves its label blank
    // here without a compile error.
    e.musteri = kutuMetni(acan, "cmbAd");
    e.faizOran = kutuMetni(acan, "txtFaizOran");
    e.sozlesmeNo = QStringLiteral("Hesaplama");
    e.tarih = kutuMetni(acan, "txtTarih");
    e.odenecek = kutuMetni(acan, "txtOdenecek");
    try {
        // A property that was never set converts to 0, so the tax or expense is then printed as
        // zero.
        const db::RecordsetPtr veri =
            HesapBordroVerisi(db::Baglanti(), ProgramAyarlari.HaftaSonu, acan->property("VergiTutari").toDouble(),
                              acan->property("MasrafToplami").toDouble());
        // Tested before the layout is built, so an empty calculation opens no preview.
        if (veri->recordCount() == 0) {
            HesapBordrosuBos();
            return;
        }
        // No earlier preview is passed, so statements of several calculations can stay open side
        // by side.
        rpt::showPreview(rptHesap(veri, e));
    } catch (const db::Error& x) {
        SozlesmeHatasiGoster(x.description());
    }
}
