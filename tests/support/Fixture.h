#pragma once
// A throw-away program folder and configuration folder for one test.
#include <QString>
#include <memory>

namespace test {

// A temporary program folder and configuration folder: sets XDG_CONFIG_HOME to its config dir,
// ui::setProgramDir(dir), pins ui::setUserLocale(QLocale(QLocale::Turkish, QLocale::Turkey)),
// creates the delivered "doruval.mdb" in dir (unless withDatabase is false) and, when openDb, opens
// db::Baglanti() on it. The destructor closes db::Baglanti(), restores the environment and removes the folders.
class Env {
public:
    explicit Env(bool withDatabase = true, bool openDb = true);
    ~Env();
    Env(const Env&) = delete;
    Env& operator=(const Env&) = delete;

    QString dir() const;        // program folder
    QString configDir() const;  // XDG_CONFIG_HOME
    QString dbPath() const;     // dir()/doruval.mdb
    QString iniPath() const;    // configDir()/doruval.ini

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Copies the delivered database to path (made once per test process, then copied).
void TeslimVeritabani(const QString& path);

}
