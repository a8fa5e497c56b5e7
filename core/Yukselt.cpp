#include "core/Yukselt.h"

#include "core/Sema.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Progress.h"
#include "platform/Windows.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QPointer>
#include <sqlite3.h>

namespace {

bool g_calisiyor = false;

// Shows the command's progress in the frame's title and gives the title back at the end.
// Only paint and timer events are processed meanwhile: a click cannot start another
// statement on the shared connection while the command's transaction is open.
class Baslik {
public:
    Baslik() : frame_(ui::frame())
    {
        if (frame_)
            eski_ = frame_->windowTitle();
    }
    ~Baslik() { geriVer(); }

    void goster(const QString& metin, bool olaylar = true)
    {
        if (frame_) {
            frame_->setWindowTitle(metin);
            degisti_ = true;
        }
        if (olaylar)
            olaylariIsle();
    }
    void geriVer()
    {
        if (frame_ && degisti_)
            frame_->setWindowTitle(eski_);
        degisti_ = false;
    }
    static void olaylariIsle() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

private:
    QPointer<QMainWindow> frame_;
    QString eski_;
    bool degisti_ = false;
};

bool kolonVar(const QStringList& kolonlar, const QString& ad)
{
    return kolonlar.contains(ad, Qt::CaseInsensitive);
}

bool nesneVar(db::Connection& c, const QString& tur, const QString& ad)
{
    auto rs = c.query(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE"),
                      {tur, ad});
    return !rs->eof();
}

// Adds the columns that the table lacks, in the order given, defined as a new database has them.
void kolonlariEkle(db::Connection& c, const QString& tablo, const QStringList& adlar)
{
    const QStringList mevcut = TabloKolonlari(tablo);
    for (const QString& ad : adlar)
        if (!kolonVar(mevcut, ad))
            c.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(tablo, KolonTanimi(tablo, ad)));
}

QString hataMetni(const std::exception& e)
{
    if (auto d = dynamic_cast<const db::Error*>(&e))
        return d->description();
    return QString::fromLocal8Bit(e.what());
}

} // namespace

bool KomutCalisiyor() { return g_calisiyor; }

KomutKilidi::KomutKilidi() : alindi_(!g_calisiyor) { if (alindi_) g_calisiyor = true; }
KomutKilidi::~KomutKilidi() { if (alindi_) g_calisiyor = false; }

void KomutHatasiGoster(const QString& aciklama)
{
    ui::MsgBox(QStringLiteral("Bir Hata Oluştu") + QLatin1Char('\n') + aciklama, ui::Buttons::Ok,
               ui::Icon::Critical, QStringLiteral("HATA"));
}

QStringList TabloKolonlari(const QString& tablo)
{
    auto rs = db::Baglanti().query(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tablo});
    QStringList adlar;
    for (; !rs->eof(); rs->moveNext())
        adlar << rs->value(0).toString();
    if (adlar.isEmpty())
        throw db::Error(QStringLiteral("%1 tablosu bulunamadı.").arg(tablo));
    return adlar;
}

bool HesapTabloOlustur()
{
    db::Connection& c = db::Baglanti();
    bool yapildi = false;
    // Each worksheet table on its own, so a database holding only one of them gets the other.
    if (!nesneVar(c, QStringLiteral("table"), QStringLiteral("Hesap"))) {
        c.exec(HesapTabloSql());
        yapildi = true;
    }
    if (!nesneVar(c, QStringLiteral("table"), QStringLiteral("HesapDetay"))) {
        c.exec(HesapDetayTabloSql());
        yapildi = true;
    }
    return yapildi;
}

namespace {

// SQLite calls this every so many steps of a long statement: the progress window repaints.
int canliTut(void* ilerleme)
{
    static_cast<ui::Ilerleme*>(ilerleme)->canli();
    return 0;
}

bool indeksleriYap(bool adimdaBoya)
{
    db::Connection& c = db::Baglanti();
    // An older file lacks the indexes added since it was made; each is made as a new file has it.
    QStringList eksik;
    for (const QString& sql : IndexSql())
        if (!nesneVar(c, QStringLiteral("index"), sql.section(QLatin1Char(' '), 2, 2)))
            eksik << sql;
    if (eksik.isEmpty())
        return false;
    ui::Ilerleme ilerleme(QStringLiteral("Veri tabanı dizinleri oluşturuluyor..."), eksik.size());
    struct Isleyici {
        sqlite3* h;
        ~Isleyici()
        {
            if (h)
                sqlite3_progress_handler(h, 0, nullptr, nullptr);
        }
    } isleyici{adimdaBoya ? c.handle() : nullptr};
    if (isleyici.h)
        sqlite3_progress_handler(isleyici.h, 100000, canliTut, &ilerleme);
    for (int i = 0; i < eksik.size(); ++i) {
        ilerleme.metin(QStringLiteral("Veri tabanı dizinleri oluşturuluyor: %1 (%2 / %3)")
                           .arg(eksik[i].section(QLatin1Char(' '), 2, 2))
                           .arg(i + 1)
                           .arg(eksik.size()));
        c.exec(eksik[i]);
        ilerleme.adim(i + 1);
    }
    return true;
}

} // namespace

bool IndeksleriTamamla() { return indeksleriYap(false); }

void BaslangicYukselt()
{
    db::Connection& c = db::Baglanti();
    // The program works on an older file either way, so a failed step stops nothing; what
    // failed is tried again at the next start.
    try {
        SemaOnar(c);
    } catch (const db::Error&) {
    }
    try {
        // Nothing else reads the connection yet, so the window may repaint mid-statement.
        indeksleriYap(true);
    } catch (const db::Error&) {
    }
}

void VersiyonYukselt()
{
    KomutKilidi kilit;
    if (!kilit)
        return;
    db::Connection& c = db::Baglanti();
    bool yapildi = false;
    try {
        db::Transaction t(c);
        // The saved query is replaced, never created: without it the database is not ours to change.
        if (!nesneVar(c, QStringLiteral("view"), QStringLiteral("SozlesmePrint"))) {
            ui::MsgBox(QStringLiteral("SozlesmePrint sorgusu bulunamadı, versiyon güncellemesi yapılamadı."),
                       ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("HATA"));
            return;
        }
        c.exec(QStringLiteral("DROP VIEW SozlesmePrint"));
        c.exec(SozlesmePrintSql());
        yapildi = HesapTabloOlustur();
        yapildi = IndeksleriTamamla() || yapildi;
        t.commit();
    } catch (const std::exception& e) {
        KomutHatasiGoster(hataMetni(e));
        return;
    }
    if (yapildi)
        ui::MsgBox(QStringLiteral("Versiyon Güncellemesi Yapıldı"));
    else
        ui::MsgBox(QStringLiteral("Versiyon Güncellemesi Daha Önce Çalışmış."), ui::Buttons::Ok,
                   ui::Icon::Information, QStringLiteral("BİLGİ"));
}

void PulBedeliGuncelle()
{
    KomutKilidi kilit;
    if (!kilit)
        return;
    db::Connection& c = db::Baglanti();
    try {
        // Column names are compared as the database compares them, without regard to case.
        if (kolonVar(TabloKolonlari(QStringLiteral("Fatura")), QStringLiteral("PulBedeli"))) {
            ui::MsgBox(QStringLiteral("Bu işlem daha önce yapılmış"), ui::Buttons::Ok, ui::Icon::Information,
                       QStringLiteral("UYARI"));
            return;
        }
    } catch (const std::exception& e) {
        KomutHatasiGoster(hataMetni(e));
        return;
    }
    if (ui::MsgBox(QStringLiteral("Pul Bedeli düzenlemesi yapılacaktır. Emin misiniz?"), ui::Buttons::YesNo,
                   ui::Icon::Question, QStringLiteral("DİKKAT")) != ui::Answer::Yes)
        return;

    Baslik baslik;
    try {
        db::Transaction t(c);
        baslik.goster(QStringLiteral("Fatura Tablosu Tanımlanıyor"));
        c.exec(QStringLiteral("ALTER TABLE Fatura ADD COLUMN %1").arg(PulBedeliKolonSql()));
        baslik.goster(QStringLiteral("Fatura Tablosu Ayarlanıyor"));
        c.exec(QStringLiteral("UPDATE Fatura SET PulBedeli = ?"), {0.0});
        t.commit();
    } catch (const std::exception& e) {
        baslik.geriVer();
        KomutHatasiGoster(hataMetni(e));
        return;
    }
    baslik.geriVer();
    ui::MsgBox(QStringLiteral("İşlem Tamamlandı"), ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("DİKKAT"));
}

void YTLDonusturme()
{
    KomutKilidi kilit;
    if (!kilit)
        return;
    db::Connection& c = db::Baglanti();
    bool kolonlarVar = false;
    try {
        kolonlarVar = kolonVar(TabloKolonlari(QStringLiteral("SozlesmeDetay")), QStringLiteral("MeblagTL"));
    } catch (const std::exception& e) {
        KomutHatasiGoster(hataMetni(e));
        return;
    }
    Baslik baslik;
    if (ui::MsgBox(QStringLiteral("YTL ile ilgili Tablo Dönüştürmeleri Çalışacaktır. Emin misiniz?"),
                   ui::Buttons::YesNo, ui::Icon::Question, QStringLiteral("DİKKAT")) != ui::Answer::Yes)
        return;

    const QVariant esik = 250000.0;
    const QVariant bolen = 1000000.0;
    try {
        db::Transaction t(c);
        if (!kolonlarVar) {
            baslik.goster(QStringLiteral("Fatura Tablosu Tanımlanıyor"));
            kolonlariEkle(c, QStringLiteral("Fatura"), FaturaTLKolonlari());
            baslik.goster(QStringLiteral("Sözleşme Tablosu Tanımlanıyor"));
            kolonlariEkle(c, QStringLiteral("Sozlesme"), SozlesmeTLKolonlari());
            baslik.goster(QStringLiteral("Çek Bilgileri Tanımlanıyor"), false);
            kolonlariEkle(c, QStringLiteral("SozlesmeDetay"), SozlesmeDetayTLKolonlari());
            c.exec(QStringLiteral("UPDATE SozlesmeTanim SET [DECIMAL] = ? WHERE TIP = ?"), {2, QStringLiteral("N")});
        }
        // The copy and the division read the same row's old values in one statement. A row whose
        // old-lira copy is already filled was converted before and is never divided again. Only
        // old lira is converted: the amounts of contracts dated before the new lira's first day,
        // their documents and invoices, and the free invoices dated before it.
        const QVariant yeniLira = QStringLiteral("2005-01-01");
        const QString eskiSozlesme = QStringLiteral("SELECT SozlesmeID FROM Sozlesme WHERE Tarih < ?");
        baslik.goster(QStringLiteral("Fatura Tablosu Ayarlanıyor"));
        c.exec(QStringLiteral("UPDATE Fatura SET TutarTL = Tutar, BMVergisiTL = BMVergisi, "
                              "TahsilMasrafiTL = TahsilMasrafi, ToplamMasrafTL = ToplamMasraf, "
                              "ToplamTutarTL = ToplamTutar, Tutar = Tutar / ?, BMVergisi = BMVergisi / ?, "
                              "TahsilMasrafi = TahsilMasrafi / ?, ToplamMasraf = ToplamMasraf / ?, "
                              "ToplamTutar = ToplamTutar / ? WHERE Tutar > ? AND TutarTL IS NULL "
                              "AND (SozlesmeID IN (%1) OR (SozlesmeID IS NULL AND Tarih < ?))").arg(eskiSozlesme),
               {bolen, bolen, bolen, bolen, bolen, esik, yeniLira, yeniLira});
        baslik.goster(QStringLiteral("Sözleşme Tablosu Ayarlanıyor"));
        c.exec(QStringLiteral("UPDATE Sozlesme SET TutarTL = Tutar, FaizTutarTL = FaizTutar, "
                              "Tutar = Tutar / ?, FaizTutar = FaizTutar / ? WHERE Tutar > ? AND TutarTL IS NULL "
                              "AND Tarih < ?"),
               {bolen, bolen, esik, yeniLira});
        baslik.goster(QStringLiteral("Çek Bilgileri Ayarlanıyor"), false);
        c.exec(QStringLiteral("UPDATE SozlesmeDetay SET MeblagTL = Meblag, Meblag = Meblag / ? "
                              "WHERE Meblag > ? AND MeblagTL IS NULL AND SozlesmeID IN (%1)").arg(eskiSozlesme),
               {bolen, esik, yeniLira});
        t.commit();
    } catch (const std::exception& e) {
        baslik.geriVer();
        KomutHatasiGoster(hataMetni(e));
        return;
    }
    baslik.geriVer();
    Baslik::olaylariIsle();
    ui::MsgBox(QStringLiteral("İşlem Tamamlandı"), ui::Buttons::Ok, ui::Icon::Information, QStringLiteral("DİKKAT"));
}
