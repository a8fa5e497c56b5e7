/*
 * Resolves a path to the file it really reaches, compares that with the program's protected names,
 * and replaces a file's content only when nothing stands in the way. Two shared lists drive the
 * checks and must be set before the first write, because an unlisted file counts as an ordinary
 * one. Yaz asks YazmaEngeli, which looks at the name's own kind and then calls ProgramDosyasi,
 * where cozulmus follows links and eslesir compares entries. Failures on the way to the rename
 * remove the work file and turn errno into text.
 */
#include "platform/Dosya.h"

#include "platform/Database.h"
#include "platform/Hata.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dosya {
namespace {

struct Korunan {
    QStringList yazilan, yazilmayan;
};
Korunan& korunan()
{
    static Korunan k;
    return k;
}

// Works on the text alone: ".." is dropped without following links, so two spellings of one path
// compare equal while a link keeps its own name.
QString temiz(const QString& yol) { return QDir::cleanPath(QFileInfo(yol).absoluteFilePath()); }

// Where a path leads once every link on the way is followed, also when the last one
// points at a file that does not exist yet (a settings file not yet written).
QString cozulmus(const QString& yol)
{
    QString p = temiz(yol);
    // exists() looks through links, so only a missing name or a dangling link gets past it. The
    // limit of 40 hops ends a ring of links.
    for (int i = 0; i < 40; ++i) {
        const QFileInfo fi(p);
        if (fi.exists())
            return fi.canonicalFilePath();
        if (!fi.isSymLink())
            break;
        p = QDir::cleanPath(fi.absoluteDir().absoluteFilePath(fi.symLinkTarget()));
    }
    // The name itself does not exist, so only its folder can be resolved: with /l linking to /v,
    // /l/a.ini becomes /v/a.ini. A missing folder leaves the path as it is.
    const QFileInfo fi(p);
    const QString klasor = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return klasor.isEmpty() ? p : klasor + QLatin1Char('/') + fi.fileName();
}

bool joker(const QString& ad) { return ad.contains(u'*') || ad.contains(u'?'); }

// The entry as the file system resolves it: the folder resolved, the name as listed.
bool eslesir(const QString& hedef, const QString& giris)
{
    const QFileInfo g(temiz(giris));
    if (!joker(g.fileName()))
        return cozulmus(g.filePath()) == hedef || ui::ayniDosya(hedef, g.filePath());
    // hedef must already be resolved, since its folder is compared as text with the entry's
    // canonical one. Wildcards therefore never reach into subfolders.
    const QFileInfo h(hedef);
    const QString klasor = QFileInfo(g.path()).canonicalFilePath();
    if (klasor.isEmpty() || h.path() != klasor)
        return false;
    // Kept per thread by name pattern, to compile each once. The expression covers the whole name:
    // "a-*.db" takes "a-1.db" but not "a-1.db.bak".
    static thread_local QHash<QString, QRegularExpression> kaliplar;
    auto it = kaliplar.find(g.fileName());
    if (it == kaliplar.end())
        it = kaliplar.insert(g.fileName(),
                             QRegularExpression(QRegularExpression::wildcardToRegularExpression(g.fileName())));
    return it->match(h.fileName()).hasMatch();
}

QString anlat(const struct stat& st)
{
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("Bu ad bir sembolik bağlantı; bağlantının gösterdiği dosyaya yazılmaz");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("Bu ad bir klasörün");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("Bu ad bir FIFO'nun (adlandırılmış boru); dosya olarak yazılmaz");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("Bu ad bir soketin; dosya olarak yazılmaz");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("Bu ad bir aygıtın; dosya olarak yazılmaz");
    return QString();
}

} // namespace

void setKorunanDosyalar(const QStringList& yazilan, const QStringList& yazilmayan)
{
    korunan() = {yazilan, yazilmayan};
}
QStringList korunanDosyalar() { return korunan().yazilan + korunan().yazilmayan; }

QString ProgramDosyasi(const QString& yol, bool kendisiHaric)
{
    if (yol.trimmed().isEmpty())
        return QString();
    const QString hedef = cozulmus(yol);
    // These entries come first and ignore kendisiHaric, so a file in both lists stays refused even
    // to its own writer.
    QStringList hic = korunan().yazilmayan;
    if (db::Baglanti().isOpen()) {
        const QString p = db::Baglanti().path();
        hic << p << p + QStringLiteral("-journal") << p + QStringLiteral("-wal") << p + QStringLiteral("-shm");
    }
    for (const QString& g : hic)
        if (eslesir(hedef, g))
            return g;
    const QString kendi = temiz(yol);
    for (const QString& g : korunan().yazilan) {
        // Cleaned texts are compared, not resolved targets, so a link to a listed file is still
        // reported.
        if (kendisiHaric && temiz(g) == kendi)
            continue;
        if (eslesir(hedef, g))
            return g;
    }
    return QString();
}

QString YazmaEngeli(const QString& yol)
{
    struct stat st;
    // lstat sees a link itself where stat would see its target. A missing name goes on to the list
    // check, as it may still fit a protected family.
    if (::lstat(QFile::encodeName(yol).constData(), &st) == 0 && !S_ISREG(st.st_mode))
        return anlat(st);
    const QString p = ProgramDosyasi(yol, true);
    if (!p.isEmpty())
        return QStringLiteral("Bu ad programın başka bir dosyasına çıkıyor (%1)").arg(p);
    return QString();
}

bool Yaz(const QString& path, const QByteArray& bytes, QString* reason)
{
    auto fail = [&](const QString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    if (const QString engel = YazmaEngeli(path); !engel.isEmpty())
        return fail(engel);
    const QString klasor = QFileInfo(path).absolutePath();
    // A short work name: a long target name fails at the rename with its own reason.
    QByteArray is = QFile::encodeName(klasor + QStringLiteral("/.doruval-XXXXXX"));
    // mkostemp writes the chosen name into is, which the later unlink and rename rely on.
    const int fd = ::mkostemp(is.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(errno == ENOENT ? QStringLiteral("Klasör bulunamadı") : ui::sistemHatasi(errno));
    // Takes the error by value, because close and unlink may change errno before the text is made.
    auto birak = [&](int e) {
        ::close(fd);
        ::unlink(is.constData());
        return fail(ui::sistemHatasi(e));
    };
    // The new file keeps the old one's permissions; a new one gets the usual ones.
    const QByteArray ad = QFile::encodeName(path);
    struct stat eski;
    mode_t izin;
    if (::stat(ad.constData(), &eski) == 0) {
        izin = eski.st_mode & 07777;
    } else {
        // umask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // 0666 & ~022 = 0644.
        const mode_t maske = ::umask(0);
        ::umask(maske);
        izin = 0666 & ~maske;
    }
    // mkostemp creates the file as 0600, and fchmod is not narrowed by the umask.
    if (::fchmod(fd, izin) != 0)
        return birak(errno);
    // write may take only part: of 100 bytes, 60 taken leaves 40 for the next turn. Empty content
    // skips the loop and gives an empty file.
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return birak(n < 0 ? errno : EIO);
        done += n;
    }
    // Must come before the rename, or a crash could leave the name on content not yet on disk.
    if (::fsync(fd) != 0)
        return birak(errno);
    // birak is not used from here on, as it would close fd a second time.
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(is.constData());
        return fail(ui::sistemHatasi(e));
    }
    // Checked again at the last moment: the name may have been changed meanwhile.
    if (const QString engel = YazmaEngeli(path); !engel.isEmpty()) {
        ::unlink(is.constData());
        return fail(engel);
    }
    if (::rename(is.constData(), ad.constData()) != 0) {
        const int e = errno;
        ::unlink(is.constData());
        return fail(ui::sistemHatasi(e));
    }
    // Syncing the folder makes the rename itself last through a crash. Its failure is ignored,
    // since the new content is already in place.
    const int k = ::open(QFile::encodeName(klasor).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (k >= 0) {
        ::fsync(k);
        ::close(k);
    }
    return true;
}

}
