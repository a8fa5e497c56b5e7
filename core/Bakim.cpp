#include "core/Bakim.h"

#include "core/Ayarlar.h"
#include "core/Baslangic.h"
#include "core/Genel.h"
#include "core/Yukselt.h"
#include "platform/Codepage.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Dosya.h"
#include "platform/Hata.h"
#include "platform/Locale.h"
#include "platform/Paths.h"
#include "platform/Progress.h"
#include "platform/Windows.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cerrno>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QString hataMetni(const std::exception& e)
{
    if (auto d = dynamic_cast<const db::Error*>(&e))
        return d->description();
    return QString::fromLocal8Bit(e.what());
}

// A number as the backup writes it: a blank in place of the sign when not negative.
QString yedekSayi(int n)
{
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

QString yedekBayrak(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// A stored value as text for the layout export; Null is the empty text.
QString disaAktarDeger(const QVariant& v)
{
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double) {
        const double d = v.toDouble();
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(static_cast<qlonglong>(d));
        QLocale l = ui::userLocale();
        l.setNumberOptions(QLocale::OmitGroupSeparator);
        return l.toString(d, 'g', QLocale::FloatingPointShortest);
    }
    return v.toString();
}

QByteArray satir(const QStringList& ogeler)
{
    QString s;
    for (const QString& o : ogeler)
        s += QLatin1Char('\'') + o + QStringLiteral("';");
    return cp::toWindows1254(s) + "\r\n";
}

// The working windows keep result sets of the connection that the compaction closes and
// replaces; the background, the settings window and the about box hold none.
bool acikPencereVar()
{
    QMdiArea* alan = ui::mdiArea();
    if (!alan)
        return false;
    static const QStringList kayitsiz = {QStringLiteral("frmbackground"), QStringLiteral("frmIni"),
                                         QStringLiteral("frmhakkinda")};
    for (QMdiSubWindow* w : alan->subWindowList()) {
        const QString ad = w->widget() ? w->widget()->objectName() : w->objectName();
        if (!kayitsiz.contains(ad) && !kayitsiz.contains(w->objectName()))
            return true;
    }
    return false;
}

[[noreturn]] void dosyaHatasi(int e, const QString& ne)
{
    // A full disk keeps its own code, so that the operator is told that and not something else.
    throw db::Error(ne + QStringLiteral(": ") + ui::sistemHatasi(e),
                    e == ENOSPC || e == EDQUOT ? SQLITE_FULL : SQLITE_IOERR);
}

void dosyaSil(const QString& yol)
{
    const QByteArray ad = QFile::encodeName(yol);
    if (::unlink(ad.constData()) != 0 && errno != ENOENT)
        dosyaHatasi(errno, QStringLiteral("%1 silinemedi").arg(yol));
}

// rename(): an existing target is replaced in one step.
void adVer(const QString& eski, const QString& yeni)
{
    if (::rename(QFile::encodeName(eski).constData(), QFile::encodeName(yeni).constData()) != 0)
        dosyaHatasi(errno, QStringLiteral("%1 dosyasının adı %2 yapılamadı").arg(eski, yeni));
}

// The file's data (or a folder's entries) on the disk before the next step relies on them.
void diskeYaz(const QString& yol, bool klasor = false)
{
    const int fd = ::open(QFile::encodeName(yol).constData(), O_RDONLY | O_CLOEXEC | (klasor ? O_DIRECTORY : 0));
    if (fd < 0)
        dosyaHatasi(errno, QStringLiteral("%1 açılamadı").arg(yol));
    const int r = ::fsync(fd);
    const int e = errno;
    ::close(fd);
    if (r != 0 && !(klasor && e == EINVAL))
        dosyaHatasi(e, QStringLiteral("%1 diske yazılamadı").arg(yol));
}

// A copy for the backup where the file system has no hard links; hedef must not exist.
void kopyala(const QString& kaynak, const QString& hedef)
{
    const int k = ::open(QFile::encodeName(kaynak).constData(), O_RDONLY | O_CLOEXEC);
    if (k < 0)
        dosyaHatasi(errno, QStringLiteral("%1 okunamadı").arg(kaynak));
    const int h = ::open(QFile::encodeName(hedef).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (h < 0) {
        const int e = errno;
        ::close(k);
        dosyaHatasi(e, QStringLiteral("%1 yazılamadı").arg(hedef));
    }
    auto bitir = [&](int e) {
        ::close(k);
        ::close(h);
        ::unlink(QFile::encodeName(hedef).constData());
        dosyaHatasi(e, QStringLiteral("%1 yazılamadı").arg(hedef));
    };
    char tampon[1 << 16];
    for (;;) {
        const ssize_t n = ::read(k, tampon, sizeof tampon);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            bitir(errno);
        if (n == 0)
            break;
        for (ssize_t yazilan = 0; yazilan < n;) {
            const ssize_t w = ::write(h, tampon + yazilan, size_t(n - yazilan));
            if (w < 0 && errno == EINTR)
                continue;
            if (w < 0)
                bitir(errno);
            yazilan += w;
        }
    }
    if (::fsync(h) != 0)
        bitir(errno);
    ::close(k);
    if (::close(h) != 0)
        bitir(errno);
}

// The dated backup: the current file under a second name, made beside it and renamed
// over the day's earlier backup.
void yedekBagla(const QString& vt, const QString& gecici, const QString& yedek)
{
    dosyaSil(gecici);
    if (::link(QFile::encodeName(vt).constData(), QFile::encodeName(gecici).constData()) != 0) {
        const int e = errno;
        if (e != EXDEV && e != EPERM && e != EOPNOTSUPP && e != EMLINK && e != ENOSYS)
            dosyaHatasi(e, QStringLiteral("%1 yedeklenemedi").arg(vt));
        kopyala(vt, gecici);
    }
    adVer(gecici, yedek);
}

constexpr int kKilitBeklemeMs = 1000;

constexpr int kBakimAdimSayisi = int(BakimAdimi::BaglantiAc) + 1;

QString bakimAdimMetni(BakimAdimi a)
{
    switch (a) {
    case BakimAdimi::BaglantiKapat: return QStringLiteral("Veri tabanı bakımı: bağlantı kapatılıyor");
    case BakimAdimi::Kilitle: return QStringLiteral("Veri tabanı bakımı: dosya kilitleniyor");
    case BakimAdimi::IsDosyasiSil: return QStringLiteral("Veri tabanı bakımı: eski çalışma dosyası siliniyor");
    case BakimAdimi::Sikistir: return QStringLiteral("Veri tabanı bakımı: veri tabanı sıkıştırılıyor");
    case BakimAdimi::YedekBagla: return QStringLiteral("Veri tabanı bakımı: günün yedeği alınıyor");
    case BakimAdimi::YeniAdVer: return QStringLiteral("Veri tabanı bakımı: sıkıştırılmış dosya yerine konuyor");
    case BakimAdimi::BaglantiAc: return QStringLiteral("Veri tabanı bakımı: veri tabanı yeniden açılıyor");
    }
    return QString();
}

// An exclusive lock on the file, held until the connection closes: no other program
// writes while the copy is made, and none commits into the file that becomes the backup.
void kilitle(db::Connection& k, const QString& vt)
{
    k.open(vt);
    sqlite3_busy_timeout(k.handle(), kKilitBeklemeMs);
    k.execScript(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;"));
}

// Compacts the locked file into is and makes sure the copy opens, is sound and is on the disk.
// The copy is one long statement: while it runs the frame is repainted and the bar follows
// the work file as it grows towards the size of the database.
void sikistir(db::Connection& kilitli, const QString& vt, const QString& is, ui::Ilerleme& ilerleme)
{
    struct Izle {
        ui::Ilerleme& ilerleme;
        QByteArray is;
    } izle{ilerleme, QFile::encodeName(is)};
    ilerleme.toplam(std::max<qint64>(1, QFileInfo(vt).size()));
    sqlite3_progress_handler(
        kilitli.handle(), 20000,
        [](void* p) {
            auto* i = static_cast<Izle*>(p);
            struct stat st;
            if (::stat(i->is.constData(), &st) == 0)
                i->ilerleme.adim(st.st_size);
            else
                i->ilerleme.canli();
            return 0;
        },
        &izle);
    struct Birak {
        sqlite3* h;
        ~Birak() { sqlite3_progress_handler(h, 0, nullptr, nullptr); }
    } birak{kilitli.handle()};
    kilitli.exec(QStringLiteral("VACUUM INTO ?"), {is});
    {
        db::Connection kopya;
        kopya.open(is);
        auto rs = kopya.query(QStringLiteral("PRAGMA quick_check"));
        if (rs->eof() || rs->value(0).toString() != QLatin1String("ok"))
            throw db::Error(QStringLiteral("Sıkıştırılmış veri tabanı sağlam değil."));
    }
    diskeYaz(is);
}

} // namespace

QString VeriTabaniDosyasi() { return VeritabaniYolu(ui::programDir()); }
QString AyarYedekDosyasi() { return ui::programDir() + QStringLiteral("/Yedek_Doruval.ini"); }
QString SozlesmeTanimDosyasi() { return ui::programDir() + QStringLiteral("/SozlesmeTanim.txt"); }

QString BakimIsDosyasi(const QString& vt) { return vt.left(vt.size() - 4) + QStringLiteral("_new.mdb"); }

QString BakimYedekGecici(const QString& vt) { return vt.left(vt.size() - 4) + QStringLiteral("_yedek.tmp"); }

QString BakimYedekDosyasi(const QString& vt, const QDate& gun)
{
    return vt.left(vt.size() - 4) + QLatin1Char('_') + gun.toString(QStringLiteral("ddMMyyyy")) +
           QStringLiteral(".mdb");
}

ProgramDosyalariT ProgramDosyalari()
{
    const QString vt = VeriTabaniDosyasi();
    ProgramDosyalariT d;
    d.yazilmayanlar = {vt, vt + QStringLiteral("-journal"),
                       BakimYedekDosyasi(vt, QDate(2000, 1, 1)).replace(QStringLiteral("01012000"), QStringLiteral("????????")),
                       BakimIsDosyasi(vt), BakimYedekGecici(vt)};
    d.yazilanlar = {AyarYedekDosyasi(), SozlesmeTanimDosyasi(), ui::homeFile(ui::kMaliyeDosyasi),
                    ui::homeFile(ui::kHataliKayitDosyasi), ui::homeFile(ui::kMaliyeKontrolDosyasi)};
    if (!IniDosya.isEmpty())
        d.yazilanlar.prepend(IniDosya);
    return d;
}

void ProgramDosyalariniKoru()
{
    const ProgramDosyalariT d = ProgramDosyalari();
    dosya::setKorunanDosyalar(d.yazilanlar, d.yazilmayanlar);
}

void AramaBilgisiGuncelle()
{
    KomutKilidi kilit;
    if (!kilit)
        return;
    db::Connection& c = db::Baglanti();
    try {
        db::Transaction t(c);
        auto rs = c.query(QStringLiteral("SELECT MusteriNo, Soyadi, Adi, BabaAdi FROM Musteri"));
        for (; !rs->eof(); rs->moveNext()) {
            // A Null name part counts as the empty text.
            const QString anahtar = AranacakOlustur(rs->value(1).toString(), rs->value(2).toString(),
                                                    rs->value(3).toString());
            c.exec(QStringLiteral("UPDATE Musteri SET Aranacak = ? WHERE MusteriNo = ?"),
                   {anahtar, rs->value(0)});
        }
        t.commit();
    } catch (const std::exception& e) {
        KomutHatasiGoster(hataMetni(e));
        return;
    }
    ui::MsgBox(QStringLiteral("Müşterilerin Arama Bilgileri Güncellendi"));
}

QByteArray SozlesmeTanimMetni()
{
    auto rs = db::Baglanti().query(QStringLiteral("SELECT * FROM SozlesmeTanim ORDER BY SIRA, SUTUN"));
    QStringList adlar;
    for (int i = 0; i < rs->fieldCount(); ++i)
        adlar << rs->fieldName(i);
    QByteArray metin = satir(adlar);
    for (; !rs->eof(); rs->moveNext()) {
        QStringList degerler;
        for (int i = 0; i < rs->fieldCount(); ++i)
            degerler << disaAktarDeger(rs->value(i));
        metin += satir(degerler);
    }
    return metin;
}

void AyarYedekAl()
{
    KomutKilidi kilit;
    if (!kilit)
        return;
    const ProgramAyarlariT& a = ProgramAyarlari;
    const QString F = QStringLiteral("Fatura"), S = QStringLiteral("Sozlesme"), H = QStringLiteral("Hesap");
    const struct {
        QString bolum;
        const char* anahtar;
        QString deger;
    } anahtarlar[] = {
        {F, "BasBosluk", yedekSayi(a.BasBosluk)},
        {F, "SonBosluk", yedekSayi(a.SonBosluk)},
        {H, "IlaveGun", yedekSayi(a.IlaveGun)},
        {F, "Printer", a.FaturaYazici},
        {S, "Printer", a.SozlesmeYazici},
        {F, "IsimBas", yedekSayi(a.IsimBas)},
        {F, "TarihAtla", yedekSayi(a.TarihAtla)},
        {F, "VergiAtla", yedekSayi(a.VergiAtla)},
        {F, "TarihBas", yedekSayi(a.TarihBas)},
        {F, "VergiBas", yedekSayi(a.VergiBas)},
        {F, "TutarSatirAtla", yedekSayi(a.TutarSatirAtla)},
        {F, "TutarBas", yedekSayi(a.TutarBas)},
        {F, "DetaySatirAtla", yedekSayi(a.DetaySatirAtla)},
        {F, "YeniSayfaAtla", yedekSayi(a.YeniSayfaAtla)},
        {F, "Sayfabasi", yedekBayrak(a.Sayfabasi)},
        {S, "MasrafGoster", yedekBayrak(a.MasrafGoster)},
    };
    const int adimSayisi = int(std::size(anahtarlar)) + 1;
    try {
        ui::Ilerleme ilerleme(QStringLiteral("Ayarların yedeği alınıyor: Yedek_Doruval.ini"), adimSayisi);
        const QString yedek = AyarYedekDosyasi();
        int tamam = 0;
        for (const auto& k : anahtarlar) {
            QString neden;
            if (!IniYaz(yedek, k.bolum, QString::fromLatin1(k.anahtar), k.deger, &neden))
                throw db::Error(QStringLiteral("%1 dosyasına yazılamadı: %2").arg(QFileInfo(yedek).fileName(), neden));
            ilerleme.adim(++tamam);
        }
        ilerleme.metin(QStringLiteral("Sözleşme alanları yazılıyor: SozlesmeTanim.txt"));
        const QString tanim = SozlesmeTanimDosyasi();
        QString neden;
        if (!dosya::Yaz(tanim, SozlesmeTanimMetni(), &neden))
            throw db::Error(QStringLiteral("%1 dosyasına yazılamadı: %2").arg(QFileInfo(tanim).fileName(), neden));
        ilerleme.adim(adimSayisi);
    } catch (const std::exception& e) {
        KomutHatasiGoster(hataMetni(e));
        return;
    }
    ui::MsgBox(QStringLiteral("Ayarların Yedeği Alındı"), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("TAMAM"));
}

void VeriTabaniBakimi() { VeriTabaniBakimi(QDate::currentDate()); }

void VeriTabaniBakimi(const QDate& bugun, const BakimKancasi& kanca)
{
    KomutKilidi kilit;
    if (!kilit)
        return;
    // Refused rather than closing the windows for the operator: one of them may hold unsaved input.
    if (acikPencereVar()) {
        ui::MsgBox(QStringLiteral("Veri Tabanı Bakımı için önce açık pencereleri kapatınız."), ui::Buttons::Ok,
                   ui::Icon::Exclamation, QStringLiteral("UYARI"));
        return;
    }
    const QString vt = VeriTabaniDosyasi();
    const QString is = BakimIsDosyasi(vt);
    const QString yedek = BakimYedekDosyasi(vt, bugun);
    const QString gecici = BakimYedekGecici(vt);
    db::Connection& c = db::Baglanti();
    std::unique_ptr<ui::Ilerleme> ilerleme;
    auto adim = [&](BakimAdimi a) {
        if (ilerleme) {
            ilerleme->metin(bakimAdimMetni(a));
            ilerleme->toplam(kBakimAdimSayisi);
            ilerleme->adim(int(a));
        }
        if (kanca)
            kanca(a);
    };

    // At every moment "doruval.mdb" is a whole database holding every committed row: the old
    // file until the one rename that puts the checked copy in its place, the copy after it.
    bool yerinde = false;
    int hataKodu = -1;   // -1: no failure
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ilerleme = std::make_unique<ui::Ilerleme>(bakimAdimMetni(BakimAdimi::BaglantiKapat), kBakimAdimSayisi);
    try {
        adim(BakimAdimi::BaglantiKapat);
        c.close();
        db::Connection kilit;
        adim(BakimAdimi::Kilitle);
        kilitle(kilit, vt);
        adim(BakimAdimi::IsDosyasiSil);
        dosyaSil(is);
        dosyaSil(gecici);
        adim(BakimAdimi::Sikistir);
        sikistir(kilit, vt, is, *ilerleme);
        adim(BakimAdimi::YedekBagla);
        yedekBagla(vt, gecici, yedek);
        adim(BakimAdimi::YeniAdVer);
        adVer(is, vt);
        yerinde = true;
        diskeYaz(QFileInfo(vt).absolutePath(), true);
        kilit.close();   // its lock is on the file that is now the backup
        adim(BakimAdimi::BaglantiAc);
        c.open(vt);
        ilerleme->toplam(kBakimAdimSayisi);
        ilerleme->adim(kBakimAdimSayisi);
    } catch (const db::Error& e) {
        hataKodu = e.code();
    } catch (const std::exception&) {
        hataKodu = 0;
    }
    ilerleme.reset();
    if (hataKodu >= 0) {
        if (!yerinde) {
            // Nothing of the run stays: the work file (empty after a full disk), the backup's
            // work name, and the day's backup when it is only a second name of the unchanged file.
            QFile::remove(is);
            QFile::remove(gecici);
            if (ui::ayniDosya(yedek, vt))
                QFile::remove(yedek);
        }
        if (!c.isOpen()) {
            try {
                c.open(vt);
            } catch (const std::exception&) {
            }
        }
        QApplication::restoreOverrideCursor();
        if ((hataKodu & 0xff) == SQLITE_FULL)
            ui::MsgBox(QStringLiteral("Diskte yer kalmadı, Veri Tabanı Bakımı yapılamadı. Yer açıp tekrar deneyin."),
                       ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("UYARI"));
        else
            ui::MsgBox(QStringLiteral("Bir Problem Oldu, Program Kullanılıyor Olabilir, Çıkıp Tekrar Deneyin"),
                       ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("UYARI"));
        return;
    }
    QApplication::restoreOverrideCursor();
    ui::MsgBox(QStringLiteral("Veri Tabanı Bakımı Yapıldı"), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("BAKIM"));
}
