#include "platform/Profile.h"

#include "platform/Codepage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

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

// Loads the file; nullopt when it cannot be read (missing is an empty document).
std::optional<Doc> load(const QString& file, bool* exists = nullptr)
{
    QFileInfo info(file);
    if (exists)
        *exists = info.exists();
    if (!info.exists())
        return Doc{};
    if (!info.isFile() || info.size() > maxFileSize)
        return std::nullopt;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = f.read(maxFileSize + 1);
    if (bytes.size() > maxFileSize || f.error() != QFileDevice::NoError)
        return std::nullopt;
    return parse(std::move(bytes));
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

QString read(const QString& file, const QString& section, const QString& key, const QString& def)
{
    std::optional<Doc> doc = load(file);
    if (!doc)
        return cut(def);
    Found found = find(*doc, section.trimmed(), key.trimmed());
    if (!found.keyLine)
        return cut(def);
    return cut(cleanValue(entryOf(doc->lines[*found.keyLine].text)->second));
}

bool write(const QString& file, const QString& section, const QString& key, const QString& value)
{
    const QString sec = section.trimmed();
    const QString k = key.trimmed();
    auto unfit = [](const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); };
    if (k.isEmpty() || unfit(sec) || unfit(k) || sec.contains(u']') || k.contains(u'=') || k.startsWith(u'['))
        return false;
    QString v = value;
    v.replace(u'\r', u' ').replace(u'\n', u' ');

    std::optional<Doc> loaded = load(file);
    if (!loaded)
        return false;
    Doc doc = std::move(*loaded);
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
            // The line cannot be written in the old code page: the file becomes UTF-8.
            doc.utf8 = true;
            for (Line& line : doc.lines)
                line.raw = line.text.toUtf8();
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
        return false;
    // Unbuffered, so a short write (a full disk, a size limit) is seen here: a buffered
    // QSaveFile can commit a truncated file without reporting it.
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    for (qsizetype done = 0; done < out.size();) {
        const qint64 n = f.write(out.constData() + done, out.size() - done);
        if (n <= 0) {
            f.cancelWriting();
            return false;
        }
        done += n;
    }
    return f.commit();
}

} // namespace profile
