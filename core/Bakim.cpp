#include "core/Bakim.h"

#include "core/Ayarlar.h"
#include "core/Baslangic.h"
#include "core/Genel.h"
#include "core/Yukselt.h"
#include "platform/Codepage.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Locale.h"
#include "platform/Paths.h"
#include "platform/Windows.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cmath>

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

void dosyaSil(const QString& yol)
{
    if (QFileInfo::exists(yol) && !QFile::remove(yol))
        throw db::Error(QStringLiteral("%1 silinemedi.").arg(yol));
}

void adVer(const QString& eski, const QString& yeni)
{
    if (!QFile::rename(eski, yeni))
        throw db::Error(QStringLiteral("%1 dosyasının adı %2 yapılamadı.").arg(eski, yeni));
}

// Compacts vt into is and makes sure the copy opens and is sound before anything is renamed.
void sikistir(const QString& vt, const QString& is)
{
    {
        db::Connection kaynak;
        kaynak.open(vt);
        kaynak.exec(QStringLiteral("VACUUM INTO ?"), {is});
    }
    db::Connection kopya;
    kopya.open(is);
    auto rs = kopya.query(QStringLiteral("PRAGMA quick_check"));
    if (rs->eof() || rs->value(0).toString() != QLatin1String("ok"))
        throw db::Error(QStringLiteral("Sıkıştırılmış veri tabanı sağlam değil."));
}

} // namespace

QString VeriTabaniDosyasi() { return VeritabaniYolu(ui::programDir()); }
QString AyarYedekDosyasi() { return ui::programDir() + QStringLiteral("/Yedek_Doruval.ini"); }
QString SozlesmeTanimDosyasi() { return ui::programDir() + QStringLiteral("/SozlesmeTanim.txt"); }

QString BakimIsDosyasi(const QString& vt) { return vt.left(vt.size() - 4) + QStringLiteral("_new.mdb"); }

QString BakimYedekDosyasi(const QString& vt, const QDate& gun)
{
    return vt.left(vt.size() - 4) + QLatin1Char('_') + gun.toString(QStringLiteral("ddMMyyyy")) +
           QStringLiteral(".mdb");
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
    try {
        const QString yedek = AyarYedekDosyasi();
        for (const auto& k : anahtarlar)
            if (!IniYaz(yedek, k.bolum, QString::fromLatin1(k.anahtar), k.deger))
                throw db::Error(QStringLiteral("%1 dosyasına yazılamadı.").arg(QFileInfo(yedek).fileName()));

        QFile dosya(SozlesmeTanimDosyasi());
        if (!dosya.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw db::Error(QStringLiteral("%1: %2").arg(QFileInfo(dosya).fileName(), dosya.errorString()));
        const QByteArray metin = SozlesmeTanimMetni();
        if (dosya.write(metin) != metin.size() || !dosya.flush())
            throw db::Error(QStringLiteral("%1: %2").arg(QFileInfo(dosya).fileName(), dosya.errorString()));
        dosya.close();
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
    db::Connection& c = db::Baglanti();
    auto adim = [&](BakimAdimi a) {
        if (kanca)
            kanca(a);
    };

    bool eskisiYedekte = false;   // doruval.mdb has been renamed to the backup
    bool yenisiYerinde = false;   // the compacted copy has become doruval.mdb
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        adim(BakimAdimi::BaglantiKapat);
        c.close();
        adim(BakimAdimi::IsDosyasiSil);
        dosyaSil(is);
        adim(BakimAdimi::Sikistir);
        sikistir(vt, is);
        adim(BakimAdimi::YedekSil);
        dosyaSil(yedek);
        adim(BakimAdimi::YedekAdiVer);
        adVer(vt, yedek);
        eskisiYedekte = true;
        adim(BakimAdimi::YeniAdVer);
        adVer(is, vt);
        yenisiYerinde = true;
        adim(BakimAdimi::BaglantiAc);
        c.open(vt);
    } catch (const std::exception&) {
        // Put the previous file back wherever the run stopped, so the program always has a
        // "doruval.mdb" that opens, and reopen the connection on it.
        if (c.isOpen() && yenisiYerinde)
            c.close();
        if (yenisiYerinde && QFile::rename(vt, is))
            yenisiYerinde = false;
        if (eskisiYedekte && !yenisiYerinde && !QFileInfo::exists(vt)) {
            if (!QFile::rename(yedek, vt))
                QFile::copy(yedek, vt);
        }
        if (!c.isOpen()) {
            try {
                c.open(vt);
            } catch (const std::exception&) {
            }
        }
        QApplication::restoreOverrideCursor();
        ui::MsgBox(QStringLiteral("Bir Problem Oldu, Program Kullanılıyor Olabilir, Çıkıp Tekrar Deneyin"),
                   ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("UYARI"));
        return;
    }
    QApplication::restoreOverrideCursor();
    ui::MsgBox(QStringLiteral("Veri Tabanı Bakımı Yapıldı"), ui::Buttons::Ok, ui::Icon::Information,
               QStringLiteral("BAKIM"));
}
