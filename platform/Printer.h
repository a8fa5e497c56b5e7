#pragma once
// Printouts for the dot-matrix printer: built whole as bytes first, then sent to a port.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace prn {

// A printout that cannot be built (a negative count, a text too wide); nothing is sent.
struct CiktiHatasi {
    QString aciklama;
};

// Lines of single bytes ending CR LF. Text goes in as Windows-1254 (metin) or as bytes
// already converted (ham, for YaziciKarakter's code page 857 letters). Columns count
// bytes of the current line, which are its characters.
class Cikti {
public:
    Cikti& metin(const QString& s);          // Windows-1254; a character it lacks becomes '?'
    Cikti& ham(const QByteArray& b);         // bytes as they stand
    Cikti& bayt(char b);                     // one control byte (15, 18, 12, ESC ...)
    Cikti& bosluk(int n);                    // n blanks; n < 0 throws CiktiHatasi
    Cikti& sutunaKadar(int n);               // blanks up to column n; past it throws
    Cikti& sagaYasli(const QByteArray& b, int genislik);  // right-aligned in genislik; wider throws
    Cikti& satir();                          // CR LF
    Cikti& bekle();                          // the printer waits here (Bekle) before going on

    int sutun() const;                       // bytes since the last line end
    int satirSayisi() const { return satirlar_; }
    // The stream cut at the pauses: parts.size() - 1 pauses.
    const QList<QByteArray>& parcalar() const { return parcalar_; }
    QByteArray tumu() const;                 // every part joined, pauses left out

private:
    QList<QByteArray> parcalar_{QByteArray()};
    qsizetype satirBasi_ = 0;                // offset of the current line in the last part
    int satirlar_ = 0;
};

// Where a port name leads. LPT1..LPT3 (any letter case) are /dev/lp0../dev/lp2; any other
// name is a file path, relative to the program's folder when not absolute. A name that
// resolves (links followed) to the open database, to a protected file, to a folder or to a
// block device is refused: hata names why, and nothing may be opened.
struct Hedef {
    QString yol;
    QString hata;
    bool gecerli() const { return hata.isEmpty(); }
};
Hedef HedefCoz(const QString& ad);

// Files a printout never writes besides the open database: the settings file. Set by the
// start-up and by tests.
void setKorunanDosyalar(const QStringList& yollar);
QStringList korunanDosyalar();

// The wait at each pause mark (Bekle 2 of the windows); tests make it return at once.
void setBekleme(std::function<void()> bekle);

// Opens the port (creating or emptying a file), writes every part with the wait between
// them and closes it. A refused name, an open or a write failure shows
// "Yazıcıya yazılamadı: " + name + line break + reason (critical, "HATA") and gives false.
// bekle, when given, is the wait at the pauses instead of setBekleme's (a window's own timer).
bool Yazdir(const QString& ad, const Cikti& cikti, const std::function<void()>& bekle = {});

} // namespace prn
