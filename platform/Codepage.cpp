/*
 * Converts strings to and from two single-byte code pages by table lookup. The first call that
 * needs a page has buildPage fill its table through iconv; later calls reuse that table and no
 * longer touch iconv. Encoding looks characters up in the table's hash, decoding indexes its array
 * by byte, and the public functions only choose the page.
 */
#include "platform/Codepage.h"

#include <QHash>
#include <QtGlobal>

#include <array>
#include <iconv.h>

namespace cp {
namespace {

// Both directions of one page. A byte that decodes to U+FFFD gets no entry in bytes, so it cannot
// be encoded back.
struct Page {
    std::array<char32_t, 256> chars{};
    QHash<char32_t, unsigned char> bytes;
};

// Asks iconv for each byte of the page once; the page is single-byte, so the
// 256 answers are the whole table.
Page buildPage(const char* name)
{
    Page page;
    std::array<bool, 256> defined{};
    for (int b = 0; b < 128; ++b) {
        page.chars[b] = char32_t(b);
        defined[b] = true;
    }
    iconv_t cd = iconv_open("UTF-32LE", name);
    if (cd == iconv_t(-1)) {
        qWarning("iconv has no %s table; only ASCII is converted", name);
    } else {
        for (int b = 128; b < 256; ++b) {
            char in = char(b);
            unsigned char out[8] = {};
            char* inp = &in;
            char* outp = reinterpret_cast<char*>(out);
            size_t inLeft = 1, outLeft = sizeof out;
            // Resets the conversion state, so a byte that failed leaves nothing behind for the
            // next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            // Exactly four bytes written means one UTF-32 character; any other outcome leaves the
            // byte undefined.
            if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1) && sizeof out - outLeft == 4) {
                // Lowest byte first: 0xFD of CP1254 arrives as 31 01 00 00 and becomes U+0131.
                page.chars[b] = char32_t(out[0]) | char32_t(out[1]) << 8 | char32_t(out[2]) << 16
                    | char32_t(out[3]) << 24;
                defined[b] = true;
            }
        }
        iconv_close(cd);
    }
    // All defined bytes go in before the undefined ones are settled, since that step asks which
    // characters are already taken.
    for (int b = 0; b < 256; ++b)
        if (defined[b])
            page.bytes.insert(page.chars[b], static_cast<unsigned char>(b));
    // A byte the page leaves undefined stands for the character of its own value, as
    // on Windows, unless that character has a byte of its own in the page.
    for (int b = 128; b < 256; ++b)
        if (!defined[b]) {
            const bool free = !page.bytes.contains(char32_t(b));
            page.chars[b] = free ? char32_t(b) : char32_t(0xFFFD);
            if (free)
                page.bytes.insert(char32_t(b), static_cast<unsigned char>(b));
        }
    return page;
}

const Page& page1254()
{
    static const Page page = buildPage("CP1254");
    return page;
}

const Page& page857()
{
    static const Page page = buildPage("CP857");
    return page;
}

// ASCII skips the hash; -1 means the page has no byte for c.
int byteOf(const Page& page, char32_t c)
{
    if (c < 128)
        return int(c);
    auto it = page.bytes.constFind(c);
    return it == page.bytes.constEnd() ? -1 : int(*it);
}

QByteArray encode(const Page& page, const QString& s, char fallback)
{
    QByteArray out;
    out.reserve(s.size());
    // Whole code points, so a surrogate pair yields one fallback byte, not two.
    for (char32_t c : s.toUcs4()) {
        int b = byteOf(page, c);
        out.append(b < 0 ? fallback : char(b));
    }
    return out;
}

QString decode(const Page& page, const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (char ch : bytes) {
        // Where char is signed, 0xFD would index as -3 without the cast.
        char32_t c = page.chars[static_cast<unsigned char>(ch)];
        if (QChar::requiresSurrogates(c)) {
            out.append(QChar(QChar::highSurrogate(c)));
            out.append(QChar(QChar::lowSurrogate(c)));
        } else {
            out.append(QChar(char16_t(c)));
        }
    }
    return out;
}

} // namespace

QByteArray toWindows1254(const QString& s, char fallback) { return encode(page1254(), s, fallback); }
QString fromWindows1254(const QByteArray& bytes) { return decode(page1254(), bytes); }
QByteArray toCp857(const QString& s, char fallback) { return encode(page857(), s, fallback); }
QString fromCp857(const QByteArray& bytes) { return decode(page857(), bytes); }
int windows1254Byte(char32_t c) { return byteOf(page1254(), c); }
int cp857Byte(char32_t c) { return byteOf(page857(), c); }
char32_t windows1254Char(unsigned char b) { return page1254().chars[b]; }

// Stops at the first character without a byte; an empty string fits.
bool fitsWindows1254(const QString& s)
{
    for (char32_t c : s.toUcs4())
        if (windows1254Byte(c) < 0)
            return false;
    return true;
}

} // namespace cp
