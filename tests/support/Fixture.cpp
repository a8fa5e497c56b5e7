/*
 * Gives a test its own folders and database copy, and points process-wide state at them: the
 * environment variable, the program folder, the user locale and the shared connection. Because
 * that state is shared, two Env objects should not overlap: the destructor of one would close the
 * connection and reset the settings the other still uses.
 */
#include "support/Fixture.h"

#include "core/Sema.h"
#include "platform/Database.h"
#include "platform/Locale.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <stdexcept>

namespace test {

namespace {
// The delivered database is built once per process; each Env gets a copy of it.
const QString& sablon()
{
    static QTemporaryDir klasor;
    static QString yol;
    if (yol.isEmpty()) {
        if (!klasor.isValid())
            throw std::runtime_error("temporary folder could not be made");
        const QString p = klasor.filePath("doruval.mdb");
        VeritabaniOlustur(p);
        // Set only after the build has succeeded, so an exception leaves yol empty and the next
        // call tries again.
        yol = p;
    }
    return yol;
}
}

void TeslimVeritabani(const QString& path)
{
    // QFile::copy refuses to overwrite, so an existing file has to go first.
    QFile::remove(path);
    if (!QFile::copy(sablon(), path))
        throw std::runtime_error(("database could not be copied to " + path).toStdString());
    // The copy takes over the permissions of its source; the test needs to write to it.
    QFile(path).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

struct Env::Impl {
    QTemporaryDir root;
    QString dir, config;
    bool hadXdg = false;
    QByteArray oldXdg;
};

Env::Env(bool withDatabase, bool openDb) : d(std::make_unique<Impl>())
{
    if (!d->root.isValid())
        throw std::runtime_error("temporary folder could not be made");
    d->dir = d->root.filePath("program");
    d->config = d->root.filePath("config");
    QDir().mkpath(d->dir);
    QDir().mkpath(d->config);

    // Kept apart from the value, because qgetenv returns an empty array both for an unset variable
    // and for an empty one.
    d->hadXdg = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    d->oldXdg = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(d->config));
    ui::setProgramDir(d->dir);
    ui::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey));

    if (withDatabase) {
        TeslimVeritabani(dbPath());
        if (openDb) {
            if (db::Baglanti().isOpen())
                db::Baglanti().close();
            db::Baglanti().open(dbPath());
        }
    }
}

Env::~Env()
{
    // The members are destroyed after this body, so the database is closed before QTemporaryDir
    // removes its folder.
    if (db::Baglanti().isOpen())
        db::Baglanti().close();
    ui::setProgramDir(QString());
    ui::resetUserLocale();
    if (d->hadXdg)
        qputenv("XDG_CONFIG_HOME", d->oldXdg);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

QString Env::dir() const { return d->dir; }
QString Env::configDir() const { return d->config; }
QString Env::dbPath() const { return d->dir + "/doruval.mdb"; }
QString Env::iniPath() const { return d->config + "/doruval.ini"; }

}
