#include "platform/Printer.h"

#include "platform/Codepage.h"
#include "platform/Database.h"
#include "platform/Dialogs.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace prn {

Cikti& Cikti::metin(const QString& s) { return ham(cp::toWindows1254(s)); }

Cikti& Cikti::ham(const QByteArray& b)
{
    parcalar_.last().append(b);
    return *this;
}

Cikti& Cikti::bayt(char b)
{
    parcalar_.last().append(b);
    return *this;
}

Cikti& Cikti::bosluk(int n)
{
    if (n < 0)
        throw CiktiHatasi{QStringLiteral("Satır %1: boşluk sayısı eksi (%2)").arg(satirlar_ + 1).arg(n)};
    parcalar_.last().append(QByteArray(n, ' '));
    return *this;
}

Cikti& Cikti::sutunaKadar(int n)
{
    if (sutun() > n)
        throw CiktiHatasi{QStringLiteral("Satır %1: %2. sütuna gelinmeden %3. sütun geçildi")
                              .arg(satirlar_ + 1).arg(n).arg(sutun())};
    return bosluk(n - sutun());
}

Cikti& Cikti::sagaYasli(const QByteArray& b, int genislik)
{
    if (b.size() > genislik)
        throw CiktiHatasi{QStringLiteral("Satır %1: \"%2\" %3 karaktere sığmıyor")
                              .arg(satirlar_ + 1).arg(cp::fromWindows1254(b)).arg(genislik)};
    bosluk(genislik - int(b.size()));
    return ham(b);
}

Cikti& Cikti::satir()
{
    parcalar_.last().append("\r\n");
    satirBasi_ = parcalar_.last().size();
    ++satirlar_;
    return *this;
}

Cikti& Cikti::bekle()
{
    // A pause falls between lines on every printout; a line that goes on across it keeps
    // its column count in the new part.
    const int s = sutun();
    parcalar_.append(QByteArray());
    satirBasi_ = -s;
    return *this;
}

int Cikti::sutun() const { return int(parcalar_.last().size() - satirBasi_); }

QByteArray Cikti::tumu() const
{
    QByteArray out;
    for (const QByteArray& p : parcalar_)
        out.append(p);
    return out;
}

namespace {

QStringList& korunan()
{
    static QStringList yollar;
    return yollar;
}

std::function<void()>& bekleme()
{
    static std::function<void()> f = [] {
        // Two ticks of the one-second timer; the window stays painted meanwhile.
        QEventLoop dongu;
        QTimer::singleShot(2000, &dongu, &QEventLoop::quit);
        dongu.exec(QEventLoop::ExcludeUserInputEvents);
    };
    return f;
}

// Where a path leads once every link on the way is followed, also when the last one
// points at a file that does not exist yet (a settings file not yet written).
QString cozulmus(const QString& yol)
{
    QString p = QDir::cleanPath(QFileInfo(yol).absoluteFilePath());
    for (int i = 0; i < 40; ++i) {
        const QFileInfo fi(p);
        if (fi.exists())
            return fi.canonicalFilePath();
        if (!fi.isSymLink())
            break;
        p = QDir::cleanPath(fi.absoluteDir().absoluteFilePath(fi.symLinkTarget()));
    }
    const QFileInfo fi(p);
    const QString klasor = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return klasor.isEmpty() ? p : klasor + QLatin1Char('/') + fi.fileName();
}

QString sistemHatasi(int e)
{
    switch (e) {
    case ENOENT: return QStringLiteral("Klasör bulunamadı");
    case ENXIO:
    case ENODEV: return QStringLiteral("Yazıcı aygıtı bağlı değil");
    case EBUSY: return QStringLiteral("Yazıcı meşgul");
    default: return ui::sistemHatasi(e);
    }
}

} // namespace

void setKorunanDosyalar(const QStringList& yollar) { korunan() = yollar; }
QStringList korunanDosyalar() { return korunan(); }
void setBekleme(std::function<void()> bekle) { bekleme() = std::move(bekle); }

Hedef HedefCoz(const QString& ad)
{
    Hedef h;
    const QString ad2 = ad.trimmed();
    if (ad2.isEmpty()) {
        h.hata = QStringLiteral("Yazıcı adı boş");
        return h;
    }
    static const QString lpt[] = {QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3")};
    for (int i = 0; i < 3; ++i)
        if (ad2.compare(lpt[i], Qt::CaseInsensitive) == 0) {
            h.yol = QStringLiteral("/dev/lp%1").arg(i);
            return h;
        }
    h.yol = QDir::cleanPath(QDir(ui::programDir()).absoluteFilePath(ad2));

    QStringList yasak = korunan();
    if (db::Baglanti().isOpen())
        yasak.prepend(db::Baglanti().path());
    for (const QString& y : yasak)
        if (ui::ayniDosya(h.yol, y) || cozulmus(h.yol) == cozulmus(y)) {
            h.hata = QStringLiteral("\"%1\" programın kendi dosyası (%2); yazıcı olarak kullanılamaz").arg(ad2, y);
            return h;
        }
    struct stat st;
    if (::stat(QFile::encodeName(h.yol).constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            h.hata = QStringLiteral("\"%1\" bir klasör; yazıcı olarak kullanılamaz").arg(ad2);
        else if (S_ISBLK(st.st_mode))
            h.hata = QStringLiteral("\"%1\" bir disk aygıtı; yazıcı olarak kullanılamaz").arg(ad2);
    }
    return h;
}

bool Yazdir(const QString& ad, const Cikti& cikti, const std::function<void()>& bekle)
{
    auto hata = [&](const QString& neden) {
        ui::MsgBox(QStringLiteral("Yazıcıya yazılamadı: ") + ad + QStringLiteral("\n") + neden, ui::Buttons::Ok,
                   ui::Icon::Critical, QStringLiteral("HATA"));
        return false;
    };
    const Hedef h = HedefCoz(ad);
    if (!h.gecerli())
        return hata(h.hata);

    const int fd = ::open(QFile::encodeName(h.yol).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return hata(sistemHatasi(errno));
    // Checked again on the opened file: the name may have changed under us.
    struct stat st;
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode) || S_ISBLK(st.st_mode)) {
        ::close(fd);
        return hata(QStringLiteral("yazıcı olarak kullanılamaz"));
    }
    const QList<QByteArray>& parcalar = cikti.parcalar();
    for (qsizetype i = 0; i < parcalar.size(); ++i) {
        if (i > 0)
            (bekle ? bekle : bekleme())();
        const QByteArray& p = parcalar[i];
        qsizetype yazilan = 0;
        while (yazilan < p.size()) {
            const ssize_t n = ::write(fd, p.constData() + yazilan, size_t(p.size() - yazilan));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                const int e = errno;
                ::close(fd);
                return hata(sistemHatasi(e));
            }
            yazilan += n;
        }
    }
    if (::close(fd) != 0)
        return hata(sistemHatasi(errno));
    return true;
}

} // namespace prn
