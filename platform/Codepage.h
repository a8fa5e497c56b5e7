#pragma once
// Single-byte code pages of the printer ports and of old settings files:
// Windows-1254 (Turkish) and code page 857 (the dot-matrix printers' Turkish page).
// The tables come from iconv. A character a page cannot hold becomes the fallback byte.
// A byte a page leaves undefined decodes to the character of the same value (U+0081 for
// 0x81 in Windows-1254, as Windows does) and encodes back to that byte, so any
// Windows-1254 byte string survives a round trip; where that character has a byte of its
// own in the page (0xD5, 0xE7, 0xF2 of code page 857) the undefined byte decodes to U+FFFD.
#include <QByteArray>
#include <QString>

namespace cp {

QByteArray toWindows1254(const QString& s, char fallback = '?');
QString fromWindows1254(const QByteArray& bytes);
QByteArray toCp857(const QString& s, char fallback = '?');
QString fromCp857(const QByteArray& bytes);

// The byte of one character in the page; -1 when the page has none.
int windows1254Byte(char32_t c);
int cp857Byte(char32_t c);
// The character of one byte.
char32_t windows1254Char(unsigned char b);

// Whether every character of s has a Windows-1254 byte.
bool fitsWindows1254(const QString& s);

} // namespace cp
