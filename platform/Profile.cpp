/*
 * Reads and writes settings files of sections and Key=Value lines, in UTF-8 or Windows-1254. Both
 * ways start with readRaw, which turns down what is no settings file. For reading, Document::load
 * indexes the bytes in one pass, a hash per key, and Document::read compares names where the hash
 * fits and decodes the value found. For writing, the file is parsed into lines, one entry is
 * changed or added, and the whole is put back with the bytes of the other lines kept. On both ways
 * the first matching key counts.
 */
#include "platform/Profile.h"

#include "platform/Codepage.h"
#include "platform/Database.h"
#include "platform/Dosya.h"
#include "platform/Hata.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

namespace profile {
namespace {

const QByteArray bom("\xEF\xBB\xBF");

// Output is made from raw and eol; text serves the comparisons. A line that is changed must
// therefore have its raw set along with its text.
struct Line {
    QByteArray raw;   // the line's bytes without its end
    QByteArray eol;   // "\r\n", "\n" or "" for a last line without an end
    QString text;     // raw decoded
};

struct Doc {
    bool utf8 = true;
    bool hasBom = false;
    std::vector<Line> lines;

    // The line end for new lines follows the file's first line. An empty file, or one whose single
    // line has no end, gets "\n".
    QByteArray eol() const
    {
        if (!lines.empty() && !lines.front().eol.isEmpty())
            return lines.front().eol;
        return "\n";
    }
};

// Well-formed UTF-8 (no overlong forms, surrogates or code points past U+10FFFF), checked
// in place: a settings file is read on every load.
bool validUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const unsigned char* const end = p + bytes.size();
    while (p < end) {
        // Eight bytes at a time: when no byte of the word has its top bit set, all are ASCII and
        // can be skipped. memcpy allows for any alignment.
        if (end - p >= 8) {
            quint64 w;
            std::memcpy(&w, p, 8);
            if ((w & 0x8080808080808080ull) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int n;
        // The range of the second byte, narrowed for four lead bytes: E0 needs A0 up and F0 needs
        // 90 up, as lower ones would be overlong; ED stops at 9F before the surrogates, and F4 at
        // 8F, which is U+10FFFF.
        unsigned char lo = 0x80, hi = 0xBF;
        // C0 and C1 fall through to the refusal, as they could only begin overlong forms.
        if (c >= 0xC2 && c <= 0xDF)
            n = 1;
        else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            if (c == 0xE0)
                lo = 0xA0;
            else if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            if (c == 0xF0)
                lo = 0x90;
            else if (c == 0xF4)
                hi = 0x8F;
        } else
            return false;
        // A character cut off by the end of the bytes is refused first: with n = 2, three bytes
        // must be left before p[1] and p[2] are read.
        if (end - p <= n || p[1] < lo || p[1] > hi)
            return false;
        for (int i = 2; i <= n; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        p += n + 1;
    }
    return true;
}

QString decodeLine(const Doc& doc, const QByteArray& raw)
{
    return doc.utf8 ? QString::fromUtf8(raw) : cp::fromWindows1254(raw);
}

Doc parse(QByteArray bytes)
{
    Doc doc;
    if (bytes.startsWith(bom)) {
        doc.hasBom = true;
        bytes.remove(0, bom.size());
    }
    // Decided for the file as a whole: one sequence that is not UTF-8 makes every line
    // Windows-1254. Pure ASCII counts as UTF-8.
    doc.utf8 = validUtf8(bytes);
    qsizetype pos = 0;
    // "A=1\nB=2" gives two lines, the second with an empty eol; "A=1\n" gives one, with no empty
    // line after it.
    while (pos < bytes.size()) {
        qsizetype nl = bytes.indexOf('\n', pos);
        Line line;
        if (nl < 0) {
            line.raw = bytes.mid(pos);
            pos = bytes.size();
        } else {
            qsizetype end = nl;
            line.eol = "\n";
            if (end > pos && bytes.at(end - 1) == '\r') {
                --end;
                line.eol = "\r\n";
            }
            line.raw = bytes.mid(pos, end - pos);
            pos = nl + 1;
        }
        line.text = decodeLine(doc, line.raw);
        doc.lines.push_back(std::move(line));
    }
    return doc;
}

// why is filled for NotSettings and Unreadable, bytes for Ok; a missing file leaves both empty.
struct Raw {
    State state = State::Missing;
    QString why;
    QByteArray bytes;
};

// The file's bytes, or why it is no settings file.
Raw readRaw(const QString& file)
{
    Raw r;
    const QFileInfo info(file);
    if (!info.exists())
        return r;
    // Holds for the refusals below unless a read error sets Unreadable; Ok is set once every check
    // has passed.
    r.state = State::NotSettings;
    if (!info.isFile()) {
        r.why = QStringLiteral("bir ayar dosyası değil (dosya değil)");
        return r;
    }
    if (info.size() > maxFileSize) {
        r.why = QStringLiteral("bir ayar dosyası değil (1 MB'tan büyük)");
        return r;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        r.state = State::Unreadable;
        r.why = QStringLiteral("okunamadı (%1)").arg(ui::dosyaHatasi(f.error(), errno));
        return r;
    }
    // Cleared so that a number left by an earlier call is not given as the reason for this read.
    errno = 0;
    r.bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        r.state = State::Unreadable;
        r.why = QStringLiteral("okunamadı (%1)").arg(ui::dosyaHatasi(f.error(), errno));
        r.bytes.clear();
        return r;
    }
    // Measured again on what was read, as the file may have grown since the first check.
    if (r.bytes.size() > maxFileSize) {
        r.why = QStringLiteral("bir ayar dosyası değil (1 MB'tan büyük)");
        r.bytes.clear();
        return r;
    }
    // A text file holds no NUL byte; a database (its header among others) does.
    if (r.bytes.contains('\0')) {
        r.why = QStringLiteral("bir ayar dosyası değil (ikili veri içeriyor)");
        r.bytes.clear();
        return r;
    }
    r.state = State::Ok;
    return r;
}

// '\r' is among them because Document::load cuts lines at '\n' alone and leaves the CR of a CRLF
// end on the line.
inline bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A section or key name as the index compares it: trimmed and case folded.
QByteArray foldName(const char* b, const char* e, bool utf8)
{
    while (b < e && blank(*b))
        ++b;
    while (e > b && blank(e[-1]))
        --e;
    // The ASCII shortcut gives the same bytes as the longer way below, so names folded by either
    // one compare equal.
    bool ascii = true;
    for (const char* p = b; p < e && ascii; ++p)
        ascii = static_cast<unsigned char>(*p) < 0x80;
    if (ascii) {
        QByteArray r(b, e - b);
        for (char& c : r)
            if (c >= 'A' && c <= 'Z')
                c = char(c - 'A' + 'a');
        return r;
    }
    const QByteArray raw(b, e - b);
    // The result is UTF-8 whatever the file's code page, so it can be compared with a name the
    // caller asks for: byte DE of a Windows-1254 file is "Ş", folded "ş", and comes out as C5 9F.
    return (utf8 ? QString::fromUtf8(raw) : cp::fromWindows1254(raw)).trimmed().toCaseFolded().toUtf8();
}

QByteArray foldName(const QString& s)
{
    const QByteArray u = s.trimmed().toUtf8();
    return foldName(u.constData(), u.constData() + u.size(), true);
}

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The section named on a "[...]" line.
std::optional<QString> sectionOf(const QString& text)
{
    QString t = text.trimmed();
    if (!t.startsWith(u'['))
        return std::nullopt;
    qsizetype close = t.indexOf(u']');
    // Text after the bracket is dropped: "[Genel] x" gives "Genel". Without a closing bracket the
    // name runs to the end of the line, as in Document::load.
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

// The key and the raw value of a "Key=Value" line.
std::optional<std::pair<QString, QString>> entryOf(const QString& text)
{
    // The first '=' divides the line, so "Yol=a=b" has the key "Yol" and the value "a=b".
    qsizetype eq = text.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    return std::make_pair(text.left(eq).trimmed(), text.mid(eq + 1));
}

QString cleanValue(QString v)
{
    v = v.trimmed();
    // One pair of like quotes comes off and the blanks inside it stay. The size check leaves a
    // lone quote as it is.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

QString cut(QString v)
{
    if (v.size() > maxValueLength) {
        qsizetype n = maxValueLength;
        if (v.at(n - 1).isHighSurrogate())
            --n;   // never split a character
        v.truncate(n);
    }
    return v;
}

struct Found {
    std::optional<size_t> keyLine;      // the line holding the key
    std::optional<size_t> sectionEnd;   // in the first matching section: the index after its last non-blank line
};

// A section may occur several times in a file. The key is looked for in all of them, while
// sectionEnd, the place for a new key, comes from the first.
Found find(const Doc& doc, const QString& section, const QString& key)
{
    Found found;
    bool inSection = false;
    bool firstSection = false;
    for (size_t i = 0; i < doc.lines.size(); ++i) {
        const QString& text = doc.lines[i].text;
        if (auto name = sectionOf(text)) {
            bool match = sameName(*name, section);
            firstSection = match && !found.sectionEnd;
            inSection = match;
            if (firstSection)
                found.sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        // With the lines "[A]", "x=1", "" and "[B]", sectionEnd goes from 1 to 2, so a new key of
        // A lands above the blank line.
        if (firstSection && !text.trimmed().isEmpty())
            found.sectionEnd = i + 1;
        if (auto entry = entryOf(text); entry && sameName(entry->first, key)) {
            found.keyLine = i;
            return found;
        }
    }
    return found;
}

} // namespace

namespace {
constexpr quint64 kFnvBasis = 14695981039346656037ull;
constexpr quint64 kFnvPrime = 1099511628211ull;
quint64 fnv(quint64 h, const char* b, const char* e)
{
    for (; b < e; ++b)
        h = (h ^ static_cast<unsigned char>(*b)) * kFnvPrime;
    return h;
}
// The hash of a name's folded bytes, going on from seed; a separator keeps section and key apart.
quint64 foldedHash(const QByteArray& foldedName, quint64 seed)
{
    // The extra multiplication is the separator and acts like a hashed zero byte: section "ab"
    // with key "c" does not run together with "a" and "bc".
    return fnv(seed, foldedName.constData(), foldedName.constData() + foldedName.size()) * kFnvPrime;
}
} // namespace

bool Document::utf8() const
{
    // Checked when first needed and remembered; a negative value means not checked yet.
    if (utf8_ < 0)
        utf8_ = validUtf8(bytes_) ? 1 : 0;
    return utf8_ == 1;
}

QByteArray Document::folded(quint32 b, quint32 e) const
{
    return foldName(bytes_.constData() + b, bytes_.constData() + e, utf8());
}

// Must give what foldedHash gives for the folded name, because Document::read computes its hash
// that way. A change to one of them alone would make keys unfindable.
quint64 Document::nameHash(const char* b, const char* e, quint64 seed) const
{
    while (b < e && blank(*b))
        ++b;
    while (e > b && blank(e[-1]))
        --e;
    // ASCII names (all of the program's) are folded as they are hashed, without a copy.
    quint64 h = seed;
    for (const char* p = b; p < e; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        // The hash so far is dropped and the whole name is hashed anew from seed, since folding
        // needs decoded characters and may change the number of bytes.
        if (c >= 0x80)
            return foldedHash(foldName(b, e, utf8()), seed);
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c - 'A' + 'a');
        h = (h ^ c) * kFnvPrime;
    }
    return h * kFnvPrime;
}

Document Document::load(const QString& file)
{
    Document d;
    Raw r = readRaw(file);
    d.state_ = r.state;
    d.why_ = r.why;
    // The document then has no entries, so each read on it gives the default.
    if (r.state != State::Ok)
        return d;
    // Left in place, the mark would hide the '[' of a section on the first line.
    if (r.bytes.startsWith(bom))
        r.bytes.remove(0, bom.size());
    // The entries hold offsets into these bytes, so the bytes must stay as they are from here on.
    d.bytes_ = std::move(r.bytes);

    // One pass over the lines, no copy of any: where each key of each section stands.
    const char* const data = d.bytes_.constData();
    const char* const end = data + d.bytes_.size();
    quint64 section = 0;
    quint32 sectionAt = 0, sectionEnd = 0;
    // Keys above the first section header are left out of the index, and find passes over them
    // too.
    bool inSection = false;
    d.entries_.reserve(size_t(d.bytes_.size() / 24));
    for (const char* p = data; p < end;) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* le = nl ? nl : end;
        const char* a = p;
        while (a < le && blank(*a))
            ++a;
        if (a < le && *a == '[') {
            const char* close = static_cast<const char*>(std::memchr(a + 1, ']', size_t(le - a - 1)));
            const char* nameEnd = close ? close : le;
            // The section's hash is the seed for each of its keys, so one number covers both
            // names.
            section = d.nameHash(a + 1, nameEnd, kFnvBasis);
            sectionAt = quint32(a + 1 - data);
            sectionEnd = quint32(nameEnd - data);
            inSection = true;
        } else if (inSection) {
            // For "Ad=5" at offset 10 the key spans 10 to 12 and the value 13 to 14, ends
            // excluded. Lines without '=' are passed over.
            if (const char* eq = static_cast<const char*>(std::memchr(a, '=', size_t(le - a))))
                d.entries_.push_back({d.nameHash(a, eq, section), sectionAt, sectionEnd, quint32(a - data),
                                      quint32(eq - data), quint32(eq + 1 - data), quint32(le - data)});
        }
        p = nl ? nl + 1 : end;
    }
    return d;
}

QString Document::read(const QString& section, const QString& key, const QString& def) const
{
    const QByteArray s = foldName(section);
    const QByteArray k = foldName(key);
    const quint64 h = foldedHash(k, foldedHash(s, kFnvBasis));
    for (const Entry& e : entries_) {
        // The hash rules out nearly every entry cheaply; the names are compared as well because
        // different ones can share a hash.
        if (e.hash != h || folded(e.key, e.keyEnd) != k || folded(e.section, e.sectionEnd) != s)
            continue;
        const QByteArray raw = bytes_.mid(e.value, e.valueEnd - e.value);
        // An entry with nothing after its '=' gives an empty text and not def, which is for a key
        // that is not found.
        return cut(cleanValue(utf8() ? QString::fromUtf8(raw) : cp::fromWindows1254(raw)));
    }
    return cut(def);
}

QString read(const QString& file, const QString& section, const QString& key, const QString& def)
{
    // The file is loaded anew on each call; for several values, one Document saves the repeated
    // reading.
    return Document::load(file).read(section, key, def);
}

bool write(const QString& file, const QString& section, const QString& key, const QString& value, QString* why)
{
    auto refuse = [&](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    const QString sec = section.trimmed();
    const QString k = key.trimmed();
    auto unfit = [](const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); };
    // Such names would not be found again: '=' would end the key early, ']' the section, and a
    // leading '[' would make the entry a section line.
    if (k.isEmpty() || unfit(sec) || unfit(k) || sec.contains(u']') || k.contains(u'=') || k.startsWith(u'['))
        return refuse(QStringLiteral("[%1] %2 adı ayar dosyasında yer alamaz").arg(sec, k));
    QString v = value;
    // A line break would let the rest of the value stand as a line of its own.
    v.replace(u'\r', u' ').replace(u'\n', u' ');

    // Never the database, whatever name leads to it.
    if (db::Baglanti().isOpen() && ui::ayniDosya(file, db::Baglanti().path()))
        return refuse(QStringLiteral("%1 veri tabanı dosyasıdır; ayar yazılmaz").arg(file));
    // Nor through a link, a FIFO or another of the program's files: refused before anything is read.
    if (const QString engel = dosya::YazmaEngeli(file); !engel.isEmpty())
        return refuse(QStringLiteral("%1 yazılamadı (%2)").arg(file, engel));
    Raw raw = readRaw(file);
    // Missing is let through: its empty bytes parse to no lines, and the file is created below.
    if (raw.state == State::NotSettings || raw.state == State::Unreadable)
        return refuse(QStringLiteral("%1 %2").arg(file, raw.why));
    Doc doc = parse(std::move(raw.bytes));
    Found found = find(doc, sec, k);

    std::vector<QString> added;   // new lines' texts, to check the code page
    // An existing key keeps the spelling it has in the file. entryOf has a result here, since find
    // sets keyLine on nothing but entry lines.
    if (found.keyLine)
        added.push_back(entryOf(doc.lines[*found.keyLine].text)->first + u'=' + v);
    else if (found.sectionEnd)
        added.push_back(k + u'=' + v);
    else {
        added.push_back(u'[' + sec + u']');
        added.push_back(k + u'=' + v);
    }
    if (!doc.utf8) {
        bool fits = true;
        for (const QString& t : added)
            fits = fits && cp::fitsWindows1254(t);
        if (!fits) {
            // The line cannot be written in the old code page. The file becomes UTF-8 only when
            // that leaves every other line's bytes as they are.
            auto ascii = [](const QByteArray& b) {
                return std::all_of(b.begin(), b.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
            };
            // ASCII bytes are the same in both encodings. The line about to be replaced does not
            // count, as its old bytes go away.
            for (size_t i = 0; i < doc.lines.size(); ++i)
                if (found.keyLine != i && !ascii(doc.lines[i].raw))
                    return refuse(QStringLiteral("\"%1\" Windows-1254 kod sayfasına sığmıyor").arg(v));
            doc.utf8 = true;
        }
    }
    // Looks at doc.utf8 when called, so it follows the change to UTF-8 just above.
    auto encode = [&](const QString& t) { return doc.utf8 ? t.toUtf8() : cp::toWindows1254(t); };
    const QByteArray eol = doc.eol();
    auto makeLine = [&](const QString& t) { return Line{encode(t), eol, t}; };

    if (found.keyLine) {
        // eol is left alone, so the line keeps its own end even in a file of mixed ends.
        Line& line = doc.lines[*found.keyLine];
        line.text = added.front();
        line.raw = encode(line.text);
    } else {
        size_t at = found.sectionEnd ? *found.sectionEnd : doc.lines.size();
        // Without an end on the line before, "A=1" and a new "B=2" would run together as "A=1B=2".
        if (at > 0 && doc.lines[at - 1].eol.isEmpty())
            doc.lines[at - 1].eol = eol;
        std::vector<Line> lines;
        for (const QString& t : added)
            lines.push_back(makeLine(t));
        doc.lines.insert(doc.lines.begin() + at, lines.begin(), lines.end());
    }

    QByteArray out;
    if (doc.hasBom)
        out += bom;
    for (const Line& line : doc.lines)
        out += line.raw + line.eol;

    QFileInfo info(file);
    // mkpath also succeeds when the folder is already there.
    if (!QDir().mkpath(info.absolutePath()))
        return refuse(QStringLiteral("%1 klasörü oluşturulamadı").arg(info.absolutePath()));
    QString neden;
    if (!dosya::Yaz(file, out, &neden))
        return refuse(QStringLiteral("%1 yazılamadı (%2)").arg(file, neden));
    return true;
}

} // namespace profile
