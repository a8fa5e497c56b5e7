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
// written in UTF-8; a Windows-1254 file keeps its code page as long as the written line
// fits it, else the whole file is rewritten in UTF-8. Line ends follow the file's first
// line (CR LF or LF; LF for a new file).
//
// A file that is missing, not a regular file, unreadable or larger than maxFileSize
// reads as empty.
#include <QString>

namespace profile {

constexpr qint64 maxFileSize = 16 * 1024 * 1024;
constexpr int maxValueLength = 254;

// The value, or def when the file, the section or the key is missing; a key present with
// an empty value gives the empty text. The result is cut to 254 characters.
QString read(const QString& file, const QString& section, const QString& key, const QString& def);

// Writes Key=Value, creating the folder, the file, the section or the key as needed.
// CR and LF in the value are written as blanks; every other line keeps its bytes.
// The new file is written beside the old one and renamed over it, so a failed write
// leaves the old file as it was. Returns false when nothing was written (folder or file
// not writable, old file unreadable or too large, a section or key name that cannot
// stand in the file).
bool write(const QString& file, const QString& section, const QString& key, const QString& value);

} // namespace profile
