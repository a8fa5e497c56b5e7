#pragma once
// A progress window for long work that runs on the window thread. While it stands the
// frame keeps painting, but no click or key reaches any window: the work owns the
// shared connection until it ends. It closes itself when it goes out of scope.
#include <QString>
#include <QStringList>
#include <memory>

namespace db {
class Connection;
}

namespace ui {

class Ilerleme {
public:
    // toplam 0: the work cannot be counted (the bar runs without an end).
    explicit Ilerleme(const QString& metin, long long toplam = 0);
    ~Ilerleme();
    Ilerleme(const Ilerleme&) = delete;
    Ilerleme& operator=(const Ilerleme&) = delete;

    void metin(const QString& yeni);            // what is being done now
    void toplam(long long yeni);                // the count becomes known (0: uncounted)
    // How far the work is; the window repaints at most every few tens of milliseconds,
    // so calling this for every row costs next to nothing.
    void adim(long long tamam);
    // Repaints and lets timers run without moving the bar (between uncounted steps).
    void canli();

    QString metin() const;
    long long tamam() const;
    long long toplam() const;

    // The window open now, or nullptr (one at a time; nested work uses the outer one).
    static Ilerleme* acik();

private:
    struct Ic;
    std::unique_ptr<Ic> d;
};

// While it stands, a single long statement on the connection keeps the open progress window
// alive: the window appears once the work has run long enough and the frame repaints,
// as between the steps of the work.
class CanliSorgu {
public:
    explicit CanliSorgu(db::Connection& baglanti);
    ~CanliSorgu();
    CanliSorgu(const CanliSorgu&) = delete;
    CanliSorgu& operator=(const CanliSorgu&) = delete;

private:
    db::Connection& baglanti_;
};

// Every text a progress window showed since the last call, for tests.
QStringList ilerlemeKaydi();
void ilerlemeKaydiniSil();

} // namespace ui
