#include "platform/Turkish.h"
#include "platform/Database.h"

#include <sqlite3.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

constexpr char32_t kDottedCapitalI = 0x0130; // İ
constexpr char32_t kDotlessSmallI = 0x0131;  // ı

// One collator per thread: opening one costs far more than any comparison.
UCollator* collator()
{
    struct Holder {
        UCollator* c = nullptr;
        Holder()
        {
            UErrorCode e = U_ZERO_ERROR;
            c = ucol_open("tr", &e);
            if (U_FAILURE(e)) {
                if (c)
                    ucol_close(c);
                c = nullptr;
            }
        }
        ~Holder()
        {
            if (c)
                ucol_close(c);
        }
    };
    thread_local Holder h;
    return h.c;
}

constexpr std::array<char16_t, 128> makeAsciiFold()
{
    std::array<char16_t, 128> t{};
    for (int c = 0; c < 128; ++c)
        t[c] = char16_t(c >= 'a' && c <= 'z' ? c - 32 : c);
    t['i'] = char16_t(kDottedCapitalI);
    return t;
}
constexpr std::array<char16_t, 128> kAsciiFold = makeAsciiFold();

inline char32_t foldCp(char32_t c)
{
    if (c < 0x80)
        return kAsciiFold[c];
    if (c == kDotlessSmallI)
        return U'I';
    if (c == kDottedCapitalI)
        return c;
    if (c >= 0xDC80 && c <= 0xDCFF) // a stray byte kept apart, never a letter
        return c;
    return QChar::toUpper(c);
}

// Next code point of UTF-8 text; a malformed byte b becomes 0xDC00 + b so that
// different bytes stay different.
inline char32_t nextUtf8(const unsigned char*& p, const unsigned char* end)
{
    unsigned char b = *p++;
    if (b < 0x80)
        return b;
    int extra;
    char32_t cp;
    if (b >= 0xC2 && b <= 0xDF) {
        extra = 1;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        extra = 2;
        cp = b & 0x0F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        extra = 3;
        cp = b & 0x07;
    } else {
        return 0xDC00 + b;
    }
    if (end - p < extra)
        return 0xDC00 + b;
    for (int i = 0; i < extra; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0xDC00 + b;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))
        || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0xDC00 + b;
    p += extra;
    return cp;
}

// A reusable buffer of folded code points.
struct Folded {
    std::u32string buf;
    size_t len = 0;
    const char32_t* begin() const { return buf.data(); }
    const char32_t* end() const { return buf.data() + len; }
};

void foldUtf8(const unsigned char* p, int n, Folded& out)
{
    if (out.buf.size() < size_t(n)) // never more code points than bytes
        out.buf.resize(size_t(n) * 2);
    char32_t* o = out.buf.data();
    const unsigned char* end = p + n;
    while (p < end) {
        if (*p < 0x80)
            *o++ = kAsciiFold[*p++];
        else
            *o++ = foldCp(nextUtf8(p, end));
    }
    out.len = size_t(o - out.buf.data());
}

inline const char16_t* u16(const QString& s) { return reinterpret_cast<const char16_t*>(s.constData()); }

int sign(int v) { return (v > 0) - (v < 0); }

int collate16(const char16_t* a, int na, const char16_t* b, int nb)
{
    if (UCollator* c = collator())
        return int(ucol_strcoll(c, reinterpret_cast<const UChar*>(a), na,
                                reinterpret_cast<const UChar*>(b), nb));
    // No collation data: at least a stable order.
    const int n = std::min(na, nb);
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return sign(na - nb);
}

// ---- the common characters ----

// Printable ASCII and the Turkish letters: each is one collation element of the Turkish
// collator, so a text of them orders by its primary weights, then its secondary, then its
// tertiary ones. The weights are read from the collator once (as ranks), so the short
// keys follow whatever collation data is installed.
constexpr char32_t kRankLimit = 0x160;

struct Ranks {
    bool usable = false;
    bool secondary = false;          // some character differs from another at the 2nd level only
    uint8_t p[kRankLimit] = {};      // primary rank from 1; 0: not a common character
    uint8_t s[kRankLimit] = {};
    uint8_t t[kRankLimit] = {};
};

Ranks readRanks()
{
    Ranks r;
    UCollator* full = collator();
    if (!full)
        return r;
    UErrorCode e = U_ZERO_ERROR;
    UCollator* first = ucol_open("tr", &e);
    UCollator* second = ucol_open("tr", &e);
    if (U_FAILURE(e)) {
        ucol_close(first);
        ucol_close(second);
        return r;
    }
    ucol_setStrength(first, UCOL_PRIMARY);
    ucol_setStrength(second, UCOL_SECONDARY);
    std::vector<char16_t> chars;
    for (char16_t c = 0x20; c < 0x7F; ++c)
        chars.push_back(c);
    for (char16_t c : {u'Ç', u'ç', u'Ğ', u'ğ', u'İ', u'ı', u'Ö', u'ö', u'Ş', u'ş', u'Ü', u'ü'})
        chars.push_back(c);
    auto coll = [](UCollator* c, char16_t a, char16_t b) {
        return ucol_strcoll(c, reinterpret_cast<const UChar*>(&a), 1, reinterpret_cast<const UChar*>(&b), 1);
    };
    // A character the collator ignores at the first level has no place in a short key.
    chars.erase(std::remove_if(chars.begin(), chars.end(),
                               [&](char16_t c) {
                                   return ucol_strcoll(first, reinterpret_cast<const UChar*>(&c), 1, nullptr, 0)
                                          != UCOL_GREATER;
                               }),
                chars.end());
    std::stable_sort(chars.begin(), chars.end(), [&](char16_t a, char16_t b) { return coll(full, a, b) < 0; });
    int p = 1, s = 0, t = 0;
    bool fits = true;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (i > 0) {
            const char16_t a = chars[i - 1], b = chars[i];
            if (coll(first, a, b) != UCOL_EQUAL) {
                ++p;
                s = t = 0;
            } else if (coll(second, a, b) != UCOL_EQUAL) {
                ++s;
                t = 0;
                r.secondary = true;
            } else if (coll(full, a, b) != UCOL_EQUAL) {
                ++t;
            }
        }
        if (p > 255 || s > 255 || t > 255)
            fits = false;
        r.p[chars[i]] = uint8_t(p);
        r.s[chars[i]] = uint8_t(s);
        r.t[chars[i]] = uint8_t(t);
    }
    ucol_close(first);
    ucol_close(second);
    r.usable = fits && !chars.empty();
    return r;
}

const Ranks& ranks()
{
    static const Ranks r = readRanks();
    return r;
}

template <typename Ch>
bool allCommon(const Ranks& r, const Ch* s, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (char32_t(s[i]) >= kRankLimit || r.p[s[i]] == 0)
            return false;
    return true;
}

// The next character of UTF-8 text when it is a common one (all of them take one or two
// bytes), else 0 (never common).
inline char32_t nextCommon(const Ranks& r, const unsigned char*& p, const unsigned char* end)
{
    const unsigned char b = *p;
    char32_t c;
    if (b < 0x80) {
        c = b;
        ++p;
    } else if (b >= 0xC2 && b <= 0xDF && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
        c = (char32_t(b & 0x1F) << 6) | (p[1] & 0x3F);
        p += 2;
    } else {
        return 0;
    }
    return c < kRankLimit && r.p[c] ? c : 0;
}

// Code points of UTF-8 text into a reusable buffer, their count; -1 when one is not
// common (malformed bytes never are).
qsizetype commonUtf8(const Ranks& r, const unsigned char* p, int n, std::u32string& out)
{
    if (out.size() < size_t(n)) // never more code points than bytes
        out.resize(size_t(n) * 2);
    char32_t* o = out.data();
    const unsigned char* end = p + n;
    while (p < end) {
        const char32_t c = nextCommon(r, p, end);
        if (!c)
            return -1;
        *o++ = c;
    }
    return qsizetype(o - out.data());
}

// The next character of UTF-16 text when it is a common one, else 0.
inline char32_t nextCommon(const Ranks& r, const char16_t*& p, const char16_t*)
{
    const char16_t c = *p++;
    return c < kRankLimit && r.p[c] ? c : 0;
}

// Two texts in one pass: the collator's order when it is certain from their common
// characters, else kNotCommon (the collator decides). The first letters whose primary
// weights differ decide, provided the character after each is common too (or the text ends
// there): no contraction or combining mark then changes either letter's weight. Texts equal
// at the first level are read to their ends.
constexpr int kNotCommon = 2;
template <typename Ch>
int compareCommonStream(const Ranks& r, const Ch* a, const Ch* ae, const Ch* b, const Ch* be)
{
    int secondary = 0, tertiary = 0;
    while (a < ae && b < be) {
        const char32_t x = nextCommon(r, a, ae);
        const char32_t y = nextCommon(r, b, be);
        if (!x || !y)
            return kNotCommon;
        if (r.p[x] != r.p[y]) {
            const Ch* na = a;
            const Ch* nb = b;
            if ((na < ae && !nextCommon(r, na, ae)) || (nb < be && !nextCommon(r, nb, be)))
                return kNotCommon;
            return r.p[x] < r.p[y] ? -1 : 1;
        }
        if (!secondary && r.s[x] != r.s[y])
            secondary = r.s[x] < r.s[y] ? -1 : 1;
        else if (!tertiary && r.t[x] != r.t[y])
            tertiary = r.t[x] < r.t[y] ? -1 : 1;
    }
    // Equal so far: the shorter text first, when the longer one's rest is common.
    const bool aLonger = a < ae, bLonger = b < be;
    while (a < ae)
        if (!nextCommon(r, a, ae))
            return kNotCommon;
    while (b < be)
        if (!nextCommon(r, b, be))
            return kNotCommon;
    if (aLonger != bLonger)
        return aLonger ? 1 : -1;
    return secondary ? secondary : tertiary;
}

// The short key: primary ranks, 0, (secondary ranks, 0,) tertiary ranks.
template <typename Ch>
void writeKey(const Ranks& r, const Ch* s, qsizetype n, char* o)
{
    for (qsizetype i = 0; i < n; ++i)
        *o++ = char(r.p[s[i]]);
    *o++ = '\0';
    if (r.secondary) {
        for (qsizetype i = 0; i < n; ++i)
            *o++ = char(r.s[s[i]]);
        *o++ = '\0';
    }
    for (qsizetype i = 0; i < n; ++i)
        *o++ = char(r.t[s[i]]);
}

// ---- SQL ----

int turkceCollation(void*, int n1, const void* p1, int n2, const void* p2)
{
    const Ranks& rk = ranks();
    if (rk.usable) {
        const auto* a = static_cast<const unsigned char*>(p1);
        const auto* b = static_cast<const unsigned char*>(p2);
        const int r = compareCommonStream(rk, a, a + n1, b, b + n2);
        if (r != kNotCommon)
            return r;
    }
    if (UCollator* c = collator()) {
        UErrorCode e = U_ZERO_ERROR;
        UCollationResult r = ucol_strcollUTF8(c, static_cast<const char*>(p1), n1,
                                              static_cast<const char*>(p2), n2, &e);
        if (U_SUCCESS(e))
            return int(r);
    }
    int r = std::memcmp(p1, p2, size_t(std::min(n1, n2)));
    return r ? sign(r) : sign(n1 - n2);
}

// Where a folded code point stands: the Turkish capitals right after their Latin
// neighbours (C Ç, G Ğ, I İ, O Ö, S Ş, U Ü), everything else by code point.
inline uint64_t alphabetRank(char32_t c)
{
    switch (c) {
    case 0x00C7: return uint64_t('C') * 2 + 1; // Ç
    case 0x011E: return uint64_t('G') * 2 + 1; // Ğ
    case 0x0130: return uint64_t('I') * 2 + 1; // İ
    case 0x00D6: return uint64_t('O') * 2 + 1; // Ö
    case 0x015E: return uint64_t('S') * 2 + 1; // Ş
    case 0x00DC: return uint64_t('U') * 2 + 1; // Ü
    default: return uint64_t(c) * 2;
    }
}

// Equal exactly when the folded texts are equal; otherwise ordered letter by letter
// in the Turkish alphabet. Decided at the first differing letter, with no buffers, so
// that an equality filter over many rows stays cheap (ordering proper is TURKCE's).
int trNocaseCollation(void*, int n1, const void* p1, int n2, const void* p2)
{
    auto a = static_cast<const unsigned char*>(p1);
    auto b = static_cast<const unsigned char*>(p2);
    const unsigned char* ae = a + n1;
    const unsigned char* be = b + n2;
    while (a < ae && b < be) {
        const char32_t x = *a < 0x80 ? kAsciiFold[*a++] : foldCp(nextUtf8(a, ae));
        const char32_t y = *b < 0x80 ? kAsciiFold[*b++] : foldCp(nextUtf8(b, be));
        if (x != y)
            return alphabetRank(x) < alphabetRank(y) ? -1 : 1;
    }
    return (a < ae) - (b < be);
}

void trfoldFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    const unsigned char* t = sqlite3_value_text(argv[0]);
    if (!t)
        return; // Null in, Null out
    const int n = sqlite3_value_bytes(argv[0]);
    const QString folded = tr::fold(QString::fromUtf8(reinterpret_cast<const char*>(t), n));
    const QByteArray u = folded.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

// A LIKE pattern folded once per statement: literal code points, or the two wildcards.
constexpr char32_t kOne = 0xFFFFFFFE; // _
constexpr char32_t kNoEscape = 0xFFFFFFFD;

// The narrow form of a folded code point: ASCII as itself, the folded Turkish letters as
// a byte of their own, any other code point as kOtherByte. A pattern whose letters all
// have a narrow form matches the same on the narrow texts, at a byte a character.
constexpr unsigned char kOtherByte = 0x80;
constexpr char kOneByte = char(0xFF); // _
constexpr char32_t kNarrowLetters[] = {kDottedCapitalI, 0x015E, 0x011E, 0x00DC, 0x00D6, 0x00C7}; // İ Ş Ğ Ü Ö Ç

inline unsigned char narrowOf(char32_t folded)
{
    if (folded < 0x80)
        return uint8_t(folded);
    for (size_t k = 0; k < std::size(kNarrowLetters); ++k)
        if (kNarrowLetters[k] == folded)
            return uint8_t(0x81 + k);
    return kOtherByte;
}

constexpr std::array<unsigned char, 128> makeAsciiNarrow()
{
    std::array<unsigned char, 128> t{};
    for (int c = 0; c < 128; ++c)
        t[c] = uint8_t(c >= 'a' && c <= 'z' ? c - 32 : c);
    t['i'] = 0x81; // İ
    return t;
}
constexpr std::array<unsigned char, 128> kAsciiNarrow = makeAsciiNarrow();

// The narrow form of every two-byte UTF-8 sequence (lead 0xC2..0xDF), which holds all the
// Turkish letters: one look-up instead of decoding and folding.
struct TwoByteNarrow {
    unsigned char t[30][64];
    TwoByteNarrow()
    {
        for (int lead = 0; lead < 30; ++lead)
            for (int cont = 0; cont < 64; ++cont)
                t[lead][cont] = narrowOf(foldCp(char32_t(((lead + 2) << 6) | cont)));
    }
};

// Writes one byte a code point to o (room for n bytes); returns the end.
char* foldNarrow(const unsigned char* p, int n, char* o)
{
    static const TwoByteNarrow two;
    const unsigned char* end = p + n;
    constexpr uint64_t k80 = 0x8080808080808080ull, k7F = 0x7F7F7F7F7F7F7F7Full, k01 = 0x0101010101010101ull;
    while (p < end) {
        uint64_t x;
        if (end - p >= 8 && (std::memcpy(&x, p, 8), (x & k80) == 0)) {
            // Eight ASCII bytes at once: a-z up by 0x20, and i to the narrow İ. Every byte
            // is below 0x80, so none of these sums carries into its neighbour.
            const uint64_t lower = (x + k01 * (0x80 - 'a')) & ~(x + k01 * (0x80 - 'z' - 1)) & k80;
            const uint64_t eq = x ^ (k01 * 'i');
            const uint64_t isI = ~(((eq & k7F) + k7F) | eq | k7F) & k80;
            const uint64_t iMask = (isI >> 7) * 0xFF;
            x ^= lower >> 2;
            x = (x & ~iMask) | (iMask & (k01 * 0x81));
            std::memcpy(o, &x, 8);
            o += 8;
            p += 8;
            continue;
        }
        const unsigned char b = *p;
        if (b < 0x80) {
            *o++ = char(kAsciiNarrow[b]);
            ++p;
        } else if (b >= 0xC2 && b <= 0xDF && end - p >= 2 && (p[1] & 0xC0) == 0x80) {
            *o++ = char(two.t[b - 0xC2][p[1] & 0x3F]);
            p += 2;
        } else {
            *o++ = char(narrowOf(foldCp(nextUtf8(p, end))));
        }
    }
    return o;
}

struct LikePattern {
    std::string source; // the pattern's bytes, to know the cached one is still this one
    char32_t escape = kNoEscape;
    bool matchesNothing = false; // ends in a lone escape character
    bool hasAny = false;         // at least one %
    // The pieces between the % signs: the first is anchored at the start, the last at
    // the end, the others float in between (all of them when there is no %: one piece).
    std::vector<std::u32string> pieces;
    bool narrow = false; // every letter has a narrow form: narrowPieces match
    std::vector<std::string> narrowPieces;
};

std::unique_ptr<LikePattern> compileLike(const unsigned char* p, int n, char32_t escape)
{
    auto lp = std::make_unique<LikePattern>();
    lp->source.assign(reinterpret_cast<const char*>(p), size_t(n));
    lp->escape = escape;
    lp->pieces.emplace_back();
    const unsigned char* end = p + n;
    while (p < end) {
        char32_t c = nextUtf8(p, end);
        if (escape != kNoEscape && c == escape) {
            if (p >= end) {
                lp->matchesNothing = true;
                break;
            }
            lp->pieces.back().push_back(foldCp(nextUtf8(p, end)));
        } else if (c == U'%') {
            lp->hasAny = true;
            lp->pieces.emplace_back();
        } else if (c == U'_') {
            lp->pieces.back().push_back(kOne);
        } else {
            lp->pieces.back().push_back(foldCp(c));
        }
    }
    lp->narrow = true;
    for (const std::u32string& piece : lp->pieces) {
        std::string& b = lp->narrowPieces.emplace_back();
        for (char32_t c : piece) {
            const unsigned char x = c == kOne ? uint8_t(kOneByte) : narrowOf(c);
            if (x == kOtherByte)
                lp->narrow = false;
            b.push_back(char(x));
        }
    }
    return lp;
}

template <class Str, class Ch>
inline bool pieceAt(const Str& piece, const Ch* s, Ch one)
{
    for (size_t i = 0; i < piece.size(); ++i)
        if (piece[i] != one && piece[i] != s[i])
            return false;
    return true;
}

// Leftmost place of piece in [from, to), or nullptr.
template <class Str, class Ch>
const Ch* findPiece(const Str& piece, const Ch* from, const Ch* to, Ch one)
{
    const size_t m = piece.size();
    if (size_t(to - from) < m)
        return nullptr;
    const Ch* last = to - m;
    const Ch first = piece[0];
    for (const Ch* p = from; p <= last; ++p) {
        if (first != one) {
            p = std::find(p, last + 1, first);
            if (p > last)
                return nullptr;
        }
        if (pieceAt(piece, p, one))
            return p;
    }
    return nullptr;
}

// With only % and _ (each _ one character), taking every floating piece at its
// leftmost place never loses a match, so no backtracking is needed.
template <class Str, class Ch>
bool likeMatch(const LikePattern& lp, const std::vector<Str>& pieces, const Ch* s, size_t n, Ch one)
{
    if (!lp.hasAny)
        return n == pieces[0].size() && pieceAt(pieces[0], s, one);
    const Str& head = pieces.front();
    const Str& tail = pieces.back();
    if (n < head.size() + tail.size() || !pieceAt(head, s, one) || !pieceAt(tail, s + n - tail.size(), one))
        return false;
    const Ch* from = s + head.size();
    const Ch* to = s + n - tail.size();
    for (size_t i = 1; i + 1 < pieces.size(); ++i) {
        const Str& piece = pieces[i];
        if (piece.empty())
            continue;
        const Ch* at = findPiece(piece, from, to, one);
        if (!at)
            return false;
        from = at + piece.size();
    }
    return true;
}

void likeFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // like(pattern, subject [, escape])
    const unsigned char* pat = sqlite3_value_text(argv[0]);
    const int patBytes = sqlite3_value_bytes(argv[0]);
    const unsigned char* subj = sqlite3_value_text(argv[1]);
    const int subjBytes = sqlite3_value_bytes(argv[1]);
    if (!pat || !subj)
        return;
    if (patBytes > sqlite3_limit(sqlite3_context_db_handle(ctx), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
        sqlite3_result_error(ctx, "LIKE or GLOB pattern too complex", -1);
        return;
    }
    char32_t escape = kNoEscape;
    if (argc == 3) {
        const unsigned char* e = sqlite3_value_text(argv[2]);
        if (!e)
            return;
        const int eb = sqlite3_value_bytes(argv[2]);
        const unsigned char* q = e;
        if (eb == 0 || (escape = nextUtf8(q, e + eb), q != e + eb)) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
    }

    auto* cached = static_cast<LikePattern*>(sqlite3_get_auxdata(ctx, 0));
    std::unique_ptr<LikePattern> fresh;
    if (!cached || cached->escape != escape || cached->source.size() != size_t(patBytes)
        || std::memcmp(cached->source.data(), pat, size_t(patBytes)) != 0) {
        fresh = compileLike(pat, patBytes, escape);
        cached = fresh.get();
    }

    bool match = false;
    if (cached->matchesNothing) {
    } else if (cached->narrow) {
        char small[256];
        thread_local std::string large;
        char* buf = small;
        if (size_t(subjBytes) > sizeof small) {
            large.resize(size_t(subjBytes));
            buf = large.data();
        }
        const char* e = foldNarrow(subj, subjBytes, buf);
        match = likeMatch(*cached, cached->narrowPieces, static_cast<const char*>(buf), size_t(e - buf), kOneByte);
    } else {
        thread_local Folded folded;
        foldUtf8(subj, subjBytes, folded);
        match = likeMatch(*cached, cached->pieces, folded.begin(), folded.len, char32_t(kOne));
    }
    sqlite3_result_int(ctx, match ? 1 : 0);
    // May free the pattern at once, so it comes last.
    if (fresh)
        sqlite3_set_auxdata(ctx, 0, fresh.release(),
                            [](void* p) { delete static_cast<LikePattern*>(p); });
}

} // namespace

namespace tr {

QString upper(const QString& s)
{
    QString t = s;
    t.replace(QChar(u'i'), QChar(char16_t(kDottedCapitalI)));
    return t.toUpper();
}

QString lower(const QString& s)
{
    QString t = s;
    t.replace(QChar(char16_t(kDottedCapitalI)), QChar(u'i'));
    t.replace(QChar(u'I'), QChar(char16_t(kDotlessSmallI)));
    return t.toLower();
}

QString fold(const QString& s)
{
    const qsizetype n = s.size();
    QString r(n, Qt::Uninitialized);
    const char16_t* in = u16(s);
    char16_t* out = reinterpret_cast<char16_t*>(r.data());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            out[i] = kAsciiFold[c];
        } else if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
            const char32_t f = QChar::toUpper(QChar::surrogateToUcs4(c, in[i + 1]));
            if (QChar::requiresSurrogates(f)) {
                out[i] = QChar::highSurrogate(f);
                out[i + 1] = QChar::lowSurrogate(f);
            } else {
                out[i] = c;
                out[i + 1] = in[i + 1];
            }
            ++i;
        } else {
            out[i] = char16_t(foldCp(c));
        }
    }
    return r;
}

int compare(const QString& a, const QString& b)
{
    if (a == b)
        return 0;
    const Ranks& r = ranks();
    if (r.usable) {
        const int c = compareCommonStream(r, u16(a), u16(a) + a.size(), u16(b), u16(b) + b.size());
        if (c != kNotCommon)
            return c;
    }
    return sign(collate16(u16(a), int(a.size()), u16(b), int(b.size())));
}

bool equalNoCase(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false; // folding keeps the length
    const char16_t* pa = u16(a);
    const char16_t* pb = u16(b);
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = pa[i], y = pb[i];
        if (x == y)
            continue;
        if (QChar::isSurrogate(x) || QChar::isSurrogate(y))
            return fold(a) == fold(b);
        if (foldCp(x) != foldCp(y))
            return false;
    }
    return true;
}

QByteArray sortKey(const QString& s)
{
    UCollator* c = collator();
    if (!c)
        return s.toUtf8();
    const auto* u = reinterpret_cast<const UChar*>(u16(s));
    QByteArray key(64, Qt::Uninitialized);
    int32_t len = ucol_getSortKey(c, u, int32_t(s.size()), reinterpret_cast<uint8_t*>(key.data()),
                                  int32_t(key.size()));
    if (len > key.size()) {
        key.resize(len);
        len = ucol_getSortKey(c, u, int32_t(s.size()), reinterpret_cast<uint8_t*>(key.data()), len);
    }
    key.resize(len > 0 ? len - 1 : 0); // without the terminating zero
    return key;
}

namespace {

// Bytes from..from+8 of a key, big-endian, zeros past its end.
inline uint64_t keyWord(const char* k, size_t n, size_t from)
{
    unsigned char b[8] = {};
    if (n > from)
        std::memcpy(b, k + from, std::min<size_t>(n - from, 8));
    uint64_t h = 0;
    for (unsigned char c : b)
        h = (h << 8) | c;
    return h;
}

size_t keyLength(const Ranks& r, qsizetype n)
{
    return size_t(n) * (r.secondary ? 3 : 2) + (r.secondary ? 2 : 1);
}

} // namespace

SortKeys::SortKeys(const std::vector<QString>& texts) : texts16_(&texts)
{
    const Ranks& r = ranks();
    entries_.reserve(texts.size());
    size_t total = 0;
    for (const QString& t : texts) {
        const bool common = r.usable && allCommon(r, u16(t), t.size());
        entries_.push_back({0, common ? uint32_t(keyLength(r, t.size())) : 0, !common});
        total += entries_.back().length;
    }
    bytes_.resize(total);
    size_t at = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        Entry& e = entries_[i];
        if (e.other)
            continue;
        e.offset = at;
        writeKey(r, u16(texts[i]), texts[i].size(), bytes_.data() + at);
        at += e.length;
    }
}

SortKeys::SortKeys(const std::vector<std::string_view>& utf8Texts) : texts8_(&utf8Texts)
{
    const Ranks& r = ranks();
    entries_.reserve(utf8Texts.size());
    size_t total = 0;
    for (std::string_view t : utf8Texts)
        total += t.size() * 3 + 2; // at least every key's length
    bytes_.resize(total);
    std::u32string cps;
    size_t at = 0;
    for (std::string_view t : utf8Texts) {
        const qsizetype n =
            r.usable ? commonUtf8(r, reinterpret_cast<const unsigned char*>(t.data()), int(t.size()), cps) : -1;
        if (n >= 0) {
            const size_t len = keyLength(r, n);
            writeKey(r, cps.data(), n, bytes_.data() + at);
            entries_.push_back({at, uint32_t(len), false});
            at += len;
        } else {
            entries_.push_back({others_.size(), 0, true});
            others_.push_back(QString::fromUtf8(t.data(), qsizetype(t.size())));
        }
    }
    bytes_.resize(at);
}

QString SortKeys::text(size_t i) const
{
    if (texts16_)
        return (*texts16_)[i];
    const Entry& e = entries_[i];
    if (e.other)
        return others_[e.offset];
    const std::string_view t = (*texts8_)[i];
    return QString::fromUtf8(t.data(), qsizetype(t.size()));
}

int SortKeys::compare(size_t a, size_t b) const
{
    const Entry& x = entries_[a];
    const Entry& y = entries_[b];
    if (x.other || y.other) // rare: the collator itself
        return tr::compare(text(a), text(b));
    const int r = std::memcmp(bytes_.data() + x.offset, bytes_.data() + y.offset, std::min(x.length, y.length));
    if (r)
        return r < 0 ? -1 : 1;
    return (x.length > y.length) - (x.length < y.length);
}

void SortKeys::sort(std::vector<uint32_t>& positions, bool descending) const
{
    // The keys' first 16 bytes side by side (a name's first letters): most comparisons
    // read nothing else.
    constexpr uint32_t kOther = 0xFFFFFFFF;
    struct Item {
        uint64_t head[2];
        uint32_t pos;
        uint32_t length; // kOther: a text without a short key
    };
    std::vector<Item> items;
    items.reserve(positions.size());
    for (uint32_t p : positions) {
        const Entry& e = entries_[p];
        if (e.other) {
            items.push_back({{0, 0}, p, kOther});
        } else {
            const char* k = bytes_.data() + e.offset;
            items.push_back({{keyWord(k, e.length, 0), keyWord(k, e.length, 8)}, p, e.length});
        }
    }
    auto less = [&](const Item& x, const Item& y) {
        int r;
        if (x.length != kOther && y.length != kOther && x.head[0] != y.head[0])
            r = x.head[0] < y.head[0] ? -1 : 1;
        else if (x.length != kOther && y.length != kOther && x.head[1] != y.head[1])
            r = x.head[1] < y.head[1] ? -1 : 1;
        else if (x.length <= 16 && y.length <= 16) // equal heads of whole keys: the shorter first
            r = (x.length > y.length) - (x.length < y.length);
        else
            r = compare(x.pos, y.pos);
        return descending ? r > 0 : r < 0;
    };
    std::stable_sort(items.begin(), items.end(), less);
    for (size_t i = 0; i < items.size(); ++i)
        positions[i] = items[i].pos;
}

std::vector<int> sortOrder(const std::vector<QString>& texts)
{
    const SortKeys keys(texts);
    std::vector<uint32_t> order(texts.size());
    std::iota(order.begin(), order.end(), 0u);
    keys.sort(order);
    return std::vector<int>(order.begin(), order.end());
}

} // namespace tr

namespace db {

void registerTurkish(sqlite3* handle)
{
    if (!handle)
        return;
    const int textFn = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_collation(handle, "TURKCE", SQLITE_UTF8, nullptr, turkceCollation);
    sqlite3_create_collation(handle, "TR_NOCASE", SQLITE_UTF8, nullptr, trNocaseCollation);
    sqlite3_create_function(handle, "trfold", 1, textFn, nullptr, trfoldFunc, nullptr, nullptr);
    sqlite3_create_function(handle, "like", 2, textFn, nullptr, likeFunc, nullptr, nullptr);
    sqlite3_create_function(handle, "like", 3, textFn, nullptr, likeFunc, nullptr, nullptr);
}

} // namespace db
