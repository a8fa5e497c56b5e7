#include "platform/Profile.h"

#include "platform/Codepage.h"
#include "platform/Database.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace profile {
namespace {

const QByteArray bom("\xEF\xBB\xBF");

struct Line {
    QByteArray raw;   // the line's bytes without its end
    QByteArray eol;   // "\r\n", "\n" or "" for a last line without an end
    QString text;     // raw decoded
};

struct Doc {
    bool utf8 = true;
    bool hasBom = false;
    std::vector<Line> lines;

    QByteArray eol() const
    {
        if (!lines.empty() && !lines.front().eol.isEmpty())
            return lines.front().eol;
        return "\n";
    }
};

bool validUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString ignored = decoder(bytes);
    return !decoder.hasError();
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
    doc.utf8 = validUtf8(bytes);
    qsizetype pos = 0;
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
        r.why = QStringLiteral("okunamadı (%1)").arg(f.errorString());
        return r;
    }
    r.bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        r.state = State::Unreadable;
        r.why = QStringLiteral("okunamadı (%1)").arg(f.errorString());
        r.bytes.clear();
        return r;
    }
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

inline bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// A section or key name as the index compares it: trimmed and case folded.
QByteArray foldName(const char* b, const char* e, bool utf8)
{
    while (b < e && blank(*b))
        ++b;
    while (e > b && blank(e[-1]))
        --e;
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
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

// The key and the raw value of a "Key=Value" line.
std::optional<std::pair<QString, QString>> entryOf(const QString& text)
{
    qsizetype eq = text.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    return std::make_pair(text.left(eq).trimmed(), text.mid(eq + 1));
}

QString cleanValue(QString v)
{
    v = v.trimmed();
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

Document Document::load(const QString& file)
{
    Document d;
    Raw r = readRaw(file);
    d.state_ = r.state;
    d.why_ = r.why;
    if (r.state != State::Ok)
        return d;
    if (r.bytes.startsWith(bom))
        r.bytes.remove(0, bom.size());
    d.utf8_ = validUtf8(r.bytes);
    d.bytes_ = std::move(r.bytes);

    // One pass: the first value of every key of every section, by its folded names.
    const char* const data = d.bytes_.constData();
    const char* const end = data + d.bytes_.size();
    QByteArray section;
    bool inSection = false;
    for (const char* p = data; p < end;) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* le = nl ? nl : end;
        const char* a = p;
        while (a < le && blank(*a))
            ++a;
        if (a < le && *a == '[') {
            const char* close = static_cast<const char*>(std::memchr(a + 1, ']', size_t(le - a - 1)));
            section = foldName(a + 1, close ? close : le, d.utf8_);
            section += '\0';
            inSection = true;
        } else if (inSection) {
            if (const char* eq = static_cast<const char*>(std::memchr(a, '=', size_t(le - a)))) {
                const QByteArray k = section + foldName(a, eq, d.utf8_);
                if (!d.values_.contains(k))
                    d.values_.insert(k, {qsizetype(eq + 1 - data), qsizetype(le - eq - 1)});
            }
        }
        p = nl ? nl + 1 : end;
    }
    return d;
}

QString Document::read(const QString& section, const QString& key, const QString& def) const
{
    const auto it = values_.constFind(foldName(section) + '\0' + foldName(key));
    if (it == values_.cend())
        return cut(def);
    const QByteArray raw = bytes_.mid(it->first, it->second);
    return cut(cleanValue(utf8_ ? QString::fromUtf8(raw) : cp::fromWindows1254(raw)));
}

QString read(const QString& file, const QString& section, const QString& key, const QString& def)
{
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
    if (k.isEmpty() || unfit(sec) || unfit(k) || sec.contains(u']') || k.contains(u'=') || k.startsWith(u'['))
        return refuse(QStringLiteral("[%1] %2 adı ayar dosyasında yer alamaz").arg(sec, k));
    QString v = value;
    v.replace(u'\r', u' ').replace(u'\n', u' ');

    // Never the database, whatever name leads to it.
    if (db::Baglanti().isOpen() && ui::ayniDosya(file, db::Baglanti().path()))
        return refuse(QStringLiteral("%1 veri tabanı dosyasıdır; ayar yazılmaz").arg(file));
    Raw raw = readRaw(file);
    if (raw.state == State::NotSettings || raw.state == State::Unreadable)
        return refuse(QStringLiteral("%1 %2").arg(file, raw.why));
    Doc doc = parse(std::move(raw.bytes));
    Found found = find(doc, sec, k);

    std::vector<QString> added;   // new lines' texts, to check the code page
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
            for (size_t i = 0; i < doc.lines.size(); ++i)
                if (found.keyLine != i && !ascii(doc.lines[i].raw))
                    return refuse(QStringLiteral("\"%1\" Windows-1254 kod sayfasına sığmıyor").arg(v));
            doc.utf8 = true;
        }
    }
    auto encode = [&](const QString& t) { return doc.utf8 ? t.toUtf8() : cp::toWindows1254(t); };
    const QByteArray eol = doc.eol();
    auto makeLine = [&](const QString& t) { return Line{encode(t), eol, t}; };

    if (found.keyLine) {
        Line& line = doc.lines[*found.keyLine];
        line.text = added.front();
        line.raw = encode(line.text);
    } else {
        size_t at = found.sectionEnd ? *found.sectionEnd : doc.lines.size();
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
    if (!QDir().mkpath(info.absolutePath()))
        return refuse(QStringLiteral("%1 klasörü oluşturulamadı").arg(info.absolutePath()));
    // Unbuffered, so a short write (a full disk, a size limit) is seen here: a buffered
    // QSaveFile can commit a truncated file without reporting it.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return refuse(QStringLiteral("%1 yazılamadı (%2)").arg(file, f.errorString()));
    for (qsizetype done = 0; done < out.size();) {
        const qint64 n = f.write(out.constData() + done, out.size() - done);
        if (n <= 0) {
            const QString e = f.errorString();
            f.cancelWriting();
            return refuse(QStringLiteral("%1 yazılamadı (%2)").arg(file, e));
        }
        done += n;
    }
    if (!f.commit())
        return refuse(QStringLiteral("%1 yazılamadı (%2)").arg(file, f.errorString()));
    return true;
}

} // namespace profile
