/*
 * Builds a printout as bytes, cut into parts at its pauses, and sends it where a printer name
 * leads. The building calls append to the last part and return the object, so they chain. Yazdir
 * resolves the name through HedefCoz, then runs one loop over the parts for a file, a CUPS queue
 * or a device alike, each with its own writer. A writer gives back an empty text or the reason it
 * failed, which ends the loop and is shown to the user.
 */
#include "platform/Printer.h"

#include "platform/Codepage.h"
#include "platform/Dialogs.h"
#include "platform/Dosya.h"
#include "platform/Hata.h"
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <cups/cups.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace prn {

Cikti& Cikti::metin(const QString& s) { return ham(cp::toWindows1254(s)); }

QByteArray veri(QByteArray b)
{
    // Without the cast, letters from 0x80 up would be negative where char is signed, and would
    // turn into blanks too.
    for (char& c : b)
        if (static_cast<unsigned char>(c) < 0x20)
            c = ' ';
    return b;
}

Cikti& Cikti::ham(const QByteArray& b)
{
    parcalar_.last().append(veri(b));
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

// At column 12, sutunaKadar(20) adds 8 blanks, sutunaKadar(12) adds none and sutunaKadar(10)
// throws.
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
    // "12,50" in a width of 8 gets 3 blanks before it.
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
    // The start is negative, as it lies in an earlier part: after 12 bytes of a line it is -12,
    // and the empty new part gives 0 - (-12) = column 12.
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

std::function<void()>& bekleme()
{
    static std::function<void()> f = [] {
        // Two ticks of the one-second timer; the window stays painted meanwhile.
        QEventLoop dongu;
        QTimer::singleShot(2000, &dongu, &QEventLoop::quit);
        // Clicks and keys are held back until the loop ends, so they cannot act on the window in
        // the middle of a printout.
        dongu.exec(QEventLoop::ExcludeUserInputEvents);
    };
    return f;
}

bool kuyrukVar(const QString& ad)
{
    cups_dest_t* d = cupsGetNamedDest(CUPS_HTTP_DEFAULT, ad.toUtf8().constData(), nullptr);
    if (!d)
        return false;
    cupsFreeDests(1, d);
    return true;
}

QString kuyrukHatasi()
{
    return QStringLiteral("Yazdırma kuyruğu işi almadı (%1)").arg(QString::fromUtf8(cupsLastErrorString()));
}

bool aygitYolu(const QString& yol) { return yol.startsWith(QLatin1String("/dev/")); }

} // namespace

void setBekleme(std::function<void()> bekle) { bekleme() = std::move(bekle); }

Hedef HedefCoz(const QString& ad)
{
    Hedef h;
    const QString ad2 = ad.trimmed();
    auto reddet = [&](const QString& neden) {
        h.hata = QStringLiteral("\"%1\" %2; yazıcı olarak kullanılamaz").arg(ad2, neden);
        return h;
    };
    if (ad2.isEmpty()) {
        h.hata = QStringLiteral("Yazıcı adı boş");
        return h;
    }
    // Port stands until a queue or a plain file is found, so the returns for devices below need
    // not set it.
    h.tur = HedefTuru::Port;
    static const QString lpt[] = {QStringLiteral("LPT1"), QStringLiteral("LPT2"), QStringLiteral("LPT3")};
    for (int i = 0; i < 3; ++i)
        if (ad2.compare(lpt[i], Qt::CaseInsensitive) == 0) {
            h.yol = QStringLiteral("/dev/lp%1").arg(i);
            return h;
        }
    // Queues are asked before files: a name without a slash becomes a file only when no queue
    // bears it.
    if (!ad2.contains(u'/') && kuyrukVar(ad2)) {
        h.tur = HedefTuru::Kuyruk;
        h.yol = ad2;
        return h;
    }
    // Cleaned before aygitYolu looks at the prefix: "/dev/../tmp/a" becomes "/tmp/a" and does not
    // pass for a device.
    h.yol = QDir::cleanPath(QDir(ui::programDir()).absoluteFilePath(ad2));
    if (const QString p = dosya::ProgramDosyasi(h.yol); !p.isEmpty())
        return reddet(QStringLiteral("programın kendi dosyası (%1)").arg(p));
    const QByteArray yol = QFile::encodeName(h.yol);
    struct stat st, lst;
    // lstat sees the link itself, stat below what it leads to. A link to a character device is
    // thus taken as a port, while one to a plain file, or to nothing, is refused further down.
    const bool bag = ::lstat(yol.constData(), &lst) == 0 && S_ISLNK(lst.st_mode);
    if (::stat(yol.constData(), &st) == 0) {
        if (S_ISCHR(st.st_mode))
            return h;
        if (S_ISDIR(st.st_mode))
            return reddet(QStringLiteral("bir klasör"));
        if (S_ISFIFO(st.st_mode))
            return reddet(QStringLiteral("bir FIFO (adlandırılmış boru)"));
        if (S_ISSOCK(st.st_mode))
            return reddet(QStringLiteral("bir soket"));
        if (S_ISBLK(st.st_mode))
            return reddet(QStringLiteral("bir disk aygıtı"));
    }
    if (aygitYolu(h.yol)) {
        if (::stat(yol.constData(), &st) == 0)
            return reddet(QStringLiteral("bir aygıt değil"));
        return h;   // a device that is not there now: the printout says so
    }
    if (bag)
        return reddet(QStringLiteral("bir sembolik bağlantı; bağlantı üzerinden dosyaya yazılmaz"));
    h.tur = HedefTuru::Dosya;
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
    const QList<QByteArray>& parcalar = cikti.parcalar();
    // Every part in its turn, with the wait before each one after the first.
    auto gonder = [&](const std::function<QString(const QByteArray&)>& yaz) {
        for (qsizetype i = 0; i < parcalar.size(); ++i) {
            if (i > 0)
                (bekle ? bekle : bekleme())();
            // The wait has already passed by now, so two pause marks in a row wait twice though
            // nothing is sent between them.
            if (parcalar[i].isEmpty())
                continue;
            if (QString neden = yaz(parcalar[i]); !neden.isEmpty())
                return neden;
        }
        return QString();
    };

    switch (h.tur) {
    case HedefTuru::Dosya: {
        QByteArray tum;
        // The pauses are waited out for a file too. Collecting cannot fail, so the returned text
        // is not looked at.
        gonder([&](const QByteArray& p) {
            tum.append(p);
            return QString();
        });
        QString neden;
        return dosya::Yaz(h.yol, tum, &neden) || hata(neden);
    }
    case HedefTuru::Kuyruk: {
        const QByteArray kuyruk = h.yol.toUtf8();
        const int is = cupsCreateJob(CUPS_HTTP_DEFAULT, kuyruk.constData(), "Doruval", 0, nullptr);
        if (is == 0)
            return hata(kuyrukHatasi());
        // The raw format keeps print filters from converting the bytes; the final 1 marks this as
        // the job's last document.
        if (cupsStartDocument(CUPS_HTTP_DEFAULT, kuyruk.constData(), is, "Doruval", CUPS_FORMAT_RAW, 1) !=
            HTTP_STATUS_CONTINUE) {
            // Read before the cancel, whose own outcome would replace the last error CUPS holds.
            const QString neden = kuyrukHatasi();
            cupsCancelJob2(CUPS_HTTP_DEFAULT, kuyruk.constData(), is, 0);
            return hata(neden);
        }
        const QString neden = gonder([&](const QByteArray& p) {
            if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, p.constData(), size_t(p.size())) != HTTP_STATUS_CONTINUE)
                return kuyrukHatasi();
            return QString();
        });
        if (!neden.isEmpty()) {
            // The request is still open after a failed part, so it is ended before the job is
            // cancelled.
            cupsFinishDocument(CUPS_HTTP_DEFAULT, kuyruk.constData());
            cupsCancelJob2(CUPS_HTTP_DEFAULT, kuyruk.constData(), is, 0);
            return hata(neden);
        }
        if (cupsFinishDocument(CUPS_HTTP_DEFAULT, kuyruk.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE)
            return hata(kuyrukHatasi());
        return true;
    }
    case HedefTuru::Port:
        break;
    }

    // Never created, and opened without waiting for a reader or a ready printer.
    const int fd = ::open(QFile::encodeName(h.yol).constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Kept at once, since the calls that build the message may change errno.
        const int e = errno;
        if (e == ENOENT)
            return hata(QStringLiteral("%1 aygıtı yok").arg(h.yol));
        return hata(QStringLiteral("%1: %2").arg(h.yol, ui::sistemHatasi(e)));
    }
    // Checked again on the opened file: the name may have changed under us.
    struct stat st;
    const int bayrak = ::fcntl(fd, F_GETFL);
    // O_NONBLOCK served the open alone. It is cleared so that a write waits for a busy printer
    // instead of failing with EAGAIN.
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode) || bayrak < 0 || ::fcntl(fd, F_SETFL, bayrak & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return hata(QStringLiteral("%1 bir yazıcı aygıtı değil").arg(h.yol));
    }
    QString neden = gonder([&](const QByteArray& p) {
        // A write may take less than it is offered: if 200 of 500 bytes go, the next call starts
        // at offset 200 with 300 left.
        for (qsizetype yazilan = 0; yazilan < p.size();) {
            const ssize_t n = ::write(fd, p.constData() + yazilan, size_t(p.size() - yazilan));
            if (n < 0 && errno == EINTR)
                continue;
            // Zero bytes written counts as an I/O error; going on would repeat the same call
            // without end.
            if (n <= 0)
                return QStringLiteral("%1: %2").arg(h.yol, ui::sistemHatasi(n < 0 ? errno : EIO));
            yazilan += n;
        }
        return QString();
    });
    // A device may report a failure as late as its close; a reason found earlier is kept over it.
    if (::close(fd) != 0 && neden.isEmpty())
        neden = QStringLiteral("%1: %2").arg(h.yol, ui::sistemHatasi(errno));
    return neden.isEmpty() || hata(neden);
}

} // namespace prn
