#pragma once
// The private-profile settings file: "[Section]" lines and "Key=Value" lines.
//
// As the Windows profile functions: section and key names are compared without regard
// to case and to blanks around them; a value loses the blanks around it and one pair of
// enclosing quotes ('...' or "..."); the first matching key wins (same-named sections are
// searched in file order); lines before the first section, lines without "=" and
// comments are ignored on reading and kept on writing.
//
// Encoding: the file is read as UTF-8 when its bytes are valid UTF-8 (a BOM is allowed),
// else as Windows-1254 (a file written by the Windows program). A new or UTF-8 file is
// written in UTF-8; a Windows-1254 file keeps its code page (see write for a line that
// does not fit it). Line ends follow the file's first line (CR LF or LF; LF for a new file).
//
// A file that is missing reads as empty. One larger than maxFileSize, holding a NUL byte
// (an SQLite database among others) or that is no regular file is not a settings file: it
// reads as empty and is never written.
#include <QByteArray>
#include <vector>
#include <QString>

namespace profile {

constexpr qint64 maxFileSize = 1024 * 1024;
constexpr int maxValueLength = 254;

enum class State { Missing, Ok, NotSettings, Unreadable };

// The file read and parsed once; every read of one load goes to it.
class Document {
public:
    static Document load(const QString& file);
    State state() const { return state_; }
    // Why the file gives no values, in Turkish; empty for a missing or usable file.
    QString why() const { return why_; }
    // The value, or def when the section or the key is missing; a key present with an empty
    // value gives the empty text. The result is cut to 254 characters.
    QString read(const QString& section, const QString& key, const QString& def) const;

private:
    // A "Key=Value" line inside a section, by the hash of its folded section and key names.
    struct Entry {
        quint64 hash;
        quint32 section, sectionEnd, key, keyEnd, value, valueEnd;   // offsets into bytes_
    };
    bool utf8() const;   // the file is UTF-8 (else Windows-1254); found when first needed
    quint64 nameHash(const char* b, const char* e, quint64 seed) const;
    QByteArray folded(quint32 b, quint32 e) const;

    State state_ = State::Missing;
    QString why_;
    QByteArray bytes_;
    mutable signed char utf8_ = -1;   // -1 not yet known
    std::vector<Entry> entries_;       // in file order
};

// Document::load(file).read(...).
QString read(const QString& file, const QString& section, const QString& key, const QString& def);

// Writes Key=Value, creating the folder, the file, the section or the key as needed.
// CR and LF in the value are written as blanks; every other line keeps its bytes. A
// Windows-1254 file keeps its code page; when the line cannot be written in it, the file
// becomes UTF-8 only if every other line is ASCII (the same bytes), else nothing is written.
// The new file is written beside the old one and renamed over it, so a failed write
// leaves the old file as it was. Returns false when nothing was written, with the reason
// in Turkish in why: the target is the open database or no settings file, a link or
// another of the program's files (dosya::Yaz), the folder or file is not writable, or a
// section or key name cannot stand in the file.
bool write(const QString& file, const QString& section, const QString& key, const QString& value,
           QString* why = nullptr);

} // namespace profile
