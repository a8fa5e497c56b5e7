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

// Bytes of printed data with every control byte (below 0x20) a blank, as Cikti sends data.
QByteArray veri(QByteArray b);

// Lines of single bytes ending CR LF. Text goes in as Windows-1254 (metin) or as bytes
// already converted (ham, for YaziciKarakter's code page 857 letters). Columns count
// bytes of the current line, which are its characters.
class Cikti {
public:
    // Data never carries a control byte: each one below 0x20 goes out as a blank, so the
    // columns stay; control bytes go only through bayt.
    Cikti& metin(const QString& s);          // Windows-1254; a character it lacks becomes '?'
    Cikti& ham(const QByteArray& b);         // bytes already converted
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

// Where a printer name leads. "LPT1".."LPT3" (any letter case) are the ports /dev/lp0..
// /dev/lp2; a path naming a character device, or any path under /dev, is a port too,
// opened only when it is a character device and never created. A name without "/" that
// names a printer queue of the system (CUPS) is that queue. Any other name is a plain file,
// relative to the program's folder when not absolute, written whole. A name that leads to
// one of the program's own files (see dosya::setKorunanDosyalar), to a folder, a FIFO, a
// socket or a block device, or a file name that is a link, is refused: hata names why.
enum class HedefTuru { Port, Kuyruk, Dosya };
struct Hedef {
    HedefTuru tur = HedefTuru::Dosya;
    QString yol;    // the device or file path, or the queue's name
    QString hata;
    bool gecerli() const { return hata.isEmpty(); }
};
Hedef HedefCoz(const QString& ad);

// The wait at each pause mark (Bekle 2 of the windows); tests make it return at once.
void setBekleme(std::function<void()> bekle);

// Sends every part with the wait between them: to a port, written as it goes; to a queue,
// as one raw job of exactly these bytes; to a file, written whole at the end. Opening
// never waits (a port that cannot take the printout now fails at once). A refused name, an open or a write failure shows
// "Yazıcıya yazılamadı: " + name + line break + reason (critical, "HATA") and gives false.
// bekle, when given, is the wait at the pauses instead of setBekleme's (a window's own timer).
bool Yazdir(const QString& ad, const Cikti& cikti, const std::function<void()>& bekle = {});

} // namespace prn
