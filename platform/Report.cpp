#include "platform/Report.h"

#include "platform/Dosya.h"

#include <QBuffer>

#include "platform/Format.h"

#include <QDate>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTime>
#include <cmath>
#include <map>

namespace rpt {

namespace {

int sectionIndex(const QString& name)
{
    if (name.size() == 8 && name.startsWith(QLatin1String("Section"), Qt::CaseInsensitive)) {
        const int n = name[7].digitValue();
        if (n >= 1 && n <= 5) return n - 1;
    }
    return -1;
}

bool numberOf(const QVariant& v, double& out)
{
    if (v.isNull()) return false;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        out = v.toDouble();
        return true;
    case QMetaType::QString: {
        bool ok = false;
        out = v.toString().trimmed().toDouble(&ok);
        return ok;
    }
    default:
        return false;
    }
}

// The value a function item shows, over every row.
QVariant aggregate(const db::RecordsetPtr& rs, Func f, const QString& field)
{
    const long rows = rs ? rs->recordCount() : 0;
    const int col = rs && !field.isEmpty() ? rs->fieldIndex(field) : -1;
    if (f == Func::Count) {
        if (field.isEmpty()) return qlonglong(rows);
        if (col < 0) return qlonglong(0);
        qlonglong n = 0;
        for (long r = 0; r < rows; ++r)
            if (!rs->valueAt(r, col).isNull()) ++n;
        return n;
    }
    if (col < 0) return f == Func::Sum ? QVariant(0.0) : QVariant();
    double sum = 0, best = 0;
    long n = 0;
    for (long r = 0; r < rows; ++r) {
        double x;
        if (!numberOf(rs->valueAt(r, col), x)) continue;
        if (n == 0 || (f == Func::Min && x < best) || (f == Func::Max && x > best)) best = x;
        sum += x;
        ++n;
    }
    switch (f) {
    case Func::Sum: return sum;
    case Func::Avg: return n ? QVariant(sum / double(n)) : QVariant();
    case Func::Min:
    case Func::Max: return n ? QVariant(best) : QVariant();
    case Func::Count: break;
    }
    return QVariant();
}

struct Context {
    int page = 1;
    int pageCount = 1;
    QDate today;
    QTime now;
    QString title;
};

QString expandCaption(const QString& caption, const Context& c)
{
    if (!caption.contains(u'%')) return caption;
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        const QChar ch = caption[i];
        if (ch != u'%' || i + 1 >= caption.size()) { out += ch; continue; }
        const QChar k = caption[++i];
        switch (k.unicode()) {
        case 'p': out += QString::number(c.page); break;
        case 'P': out += QString::number(c.pageCount); break;
        case 'd': out += ui::shortDate(c.today); break;
        case 'D': out += ui::longDate(c.today); break;
        case 't': out += c.now.toString(QStringLiteral("HH:mm")); break;
        case 'T': out += c.now.toString(QStringLiteral("HH:mm:ss")); break;
        case 'i': out += c.title; break;
        case '%': out += u'%'; break;
        default: out += ch; out += k; break;
        }
    }
    return out;
}

} // namespace

// ---- Page ----

const TextItem* Page::find(const QString& name) const
{
    for (const TextItem& t : texts)
        if (t.name == name) return &t;
    return nullptr;
}

QString Page::text(const QString& name) const
{
    const TextItem* t = find(name);
    return t ? t->text : QString();
}

std::vector<const TextItem*> Page::findAll(const QString& name) const
{
    std::vector<const TextItem*> out;
    for (const TextItem& t : texts)
        if (t.name == name) out.push_back(&t);
    return out;
}

// ---- Report ----

Report::Report(const QString& name) : name_(name)
{
    for (int i = 0; i < 5; ++i) sections_[i].name = QStringLiteral("Section%1").arg(i + 1);
}

void Report::setPaperSize(int widthTwips, int heightTwips)
{
    paperW_ = widthTwips;
    paperH_ = heightTwips;
}

void Report::setMargins(int left, int right, int top, int bottom)
{
    mLeft_ = left;
    mRight_ = right;
    mTop_ = top;
    mBottom_ = bottom;
}

Section& Report::section(const QString& name)
{
    const int i = sectionIndex(name);
    if (i < 0) throw db::Error(QStringLiteral("Raporda böyle bir bölüm yok: %1").arg(name));
    return sections_[i];
}

const Section& Report::section(const QString& name) const
{
    return const_cast<Report*>(this)->section(name);
}

void Report::setSectionHeight(const QString& sec, int twips) { section(sec).height = twips; }

Item& Report::addLabel(const QString& sec, const QString& name, const QString& caption, int left,
                       int top, int width, int height, Align align)
{
    Item it;
    it.kind = ItemKind::Label;
    it.name = name;
    it.caption = caption;
    it.left = left;
    it.top = top;
    it.width = width;
    it.height = height;
    it.align = align;
    it.font = defaultFont_;
    auto& items = section(sec).items;
    items.push_back(it);
    return items.back();
}

Item& Report::addField(const QString& sec, const QString& name, const QString& field, int left,
                       int top, int width, int height, Align align, const QString& format)
{
    Item& it = addLabel(sec, name, QString(), left, top, width, height, align);
    it.kind = ItemKind::Field;
    it.field = field;
    it.format = format;
    return it;
}

Item& Report::addFunction(const QString& sec, const QString& name, Func func, const QString& field,
                          int left, int top, int width, int height, Align align, const QString& format)
{
    Item& it = addField(sec, name, field, left, top, width, height, align, format);
    it.kind = ItemKind::Function;
    it.function = func;
    return it;
}

Item& Report::addLine(const QString& sec, int x1, int y1, int x2, int y2)
{
    Item it;
    it.kind = ItemKind::Line;
    it.left = x1;
    it.top = y1;
    it.width = x2 - x1;
    it.height = y2 - y1;
    auto& items = section(sec).items;
    items.push_back(it);
    return items.back();
}

Item* Report::item(const QString& sec, const QString& name)
{
    for (Item& it : section(sec).items)
        if (it.name.compare(name, Qt::CaseInsensitive) == 0) return &it;
    return nullptr;
}

void Report::setCaption(const QString& sec, const QString& name, const QString& caption)
{
    Item* it = item(sec, name);
    if (!it || it->kind != ItemKind::Label)
        throw db::Error(QStringLiteral("Raporda böyle bir etiket yok: %1.%2").arg(sec, name));
    it->caption = caption;
}

QString Report::caption(const QString& sec, const QString& name) const
{
    Item* it = const_cast<Report*>(this)->item(sec, name);
    return it ? it->caption : QString();
}

bool Report::fitsPaper() const
{
    const int w = orientation_ == Orientation::Landscape ? paperH_ : paperW_;
    return reportWidth_ + mLeft_ + mRight_ <= w;
}

Layout Report::layout() const { return layout({}); }

Layout Report::layout(const LayoutProgress& progress) const
{
    Layout L;
    L.title = title_.isEmpty() ? name_ : title_;
    L.orientation = orientation_;
    const bool land = orientation_ == Orientation::Landscape;
    L.pageWidth = land ? std::max(paperW_, paperH_) : std::min(paperW_, paperH_);
    L.pageHeight = land ? std::min(paperW_, paperH_) : std::max(paperW_, paperH_);
    L.marginLeft = mLeft_;
    L.marginRight = mRight_;
    L.marginTop = mTop_;
    L.marginBottom = mBottom_;

    const Section& detail = sections_[0];
    const Section& pageHeader = sections_[1];
    const Section& pageFooter = sections_[2];
    const Section& reportHeader = sections_[3];
    const Section& reportFooter = sections_[4];
    auto heightOf = [](const Section& s) { return s.visible ? std::max(s.height, 0) : 0; };

    const long rows = rs_ ? rs_->recordCount() : 0;
    std::map<const Item*, QVariant> functions;
    for (const Section& s : sections_)
        for (const Item& it : s.items)
            if (it.kind == ItemKind::Function) functions[&it] = aggregate(rs_, it.function, it.field);

    Context ctx;
    ctx.today = QDate::currentDate();
    ctx.now = QTime::currentTime();
    ctx.title = L.title;

    // Captions holding %P are finished once the page count is known.
    struct Pending { size_t page, text; QString caption; };
    std::vector<Pending> pending;

    // Each field's column, found once for the whole report.
    std::vector<int> columns[5];
    for (int i = 0; i < 5; ++i)
        for (const Item& it : sections_[i].items)
            columns[i].push_back(it.kind == ItemKind::Field && rs_ ? rs_->fieldIndex(it.field) : -1);

    auto place = [&](const Section& s, int top, long row) {
        if (!s.visible) return;
        Page& page = L.pages.back();
        const std::vector<int>& cols = columns[&s - sections_];
        for (size_t n = 0; n < s.items.size(); ++n) {
            const Item& it = s.items[n];
            if (!it.visible) continue;
            const int x = L.marginLeft + it.left;
            const int y = top + it.top;
            if (it.kind == ItemKind::Line) {
                page.lines.push_back({x, y, x + it.width, y + it.height, it.lineWidth});
                continue;
            }
            TextItem t;
            t.x = x;
            t.y = y;
            t.width = it.width;
            t.height = it.height;
            t.font = it.font;
            t.align = it.align;
            t.section = s.name;
            t.name = it.name;
            switch (it.kind) {
            case ItemKind::Label:
                t.clip = false;
                ctx.page = page.number;
                t.text = expandCaption(it.caption, ctx);
                if (it.caption.contains(QLatin1String("%P")))
                    pending.push_back({L.pages.size() - 1, page.texts.size(), it.caption});
                break;
            case ItemKind::Field: {
                const int col = cols[n];
                if (col >= 0 && row >= 0 && row < rows)
                    t.text = ui::formatValue(rs_->valueAt(row, col), it.format);
                break;
            }
            case ItemKind::Function:
                t.text = ui::formatValue(functions[&it], it.format);
                break;
            case ItemKind::Line:
                break;
            }
            page.texts.push_back(std::move(t));
        }
    };

    const int bodyBottom = L.pageHeight - L.marginBottom - heightOf(pageFooter);
    int y = L.marginTop;
    long lastRow = -1;
    auto startPage = [&](bool first, long nextRow) {
        Page p;
        p.number = int(L.pages.size()) + 1;
        L.pages.push_back(std::move(p));
        y = L.marginTop;
        if (first) {
            place(reportHeader, y, nextRow < rows ? nextRow : rows - 1);
            y += heightOf(reportHeader);
        }
        place(pageHeader, y, nextRow < rows ? nextRow : rows - 1);
        y += heightOf(pageHeader);
    };
    auto finishPage = [&]() {
        place(pageFooter, L.pageHeight - L.marginBottom - heightOf(pageFooter), lastRow);
    };

    startPage(true, 0);
    bool pageHasDetail = false;
    const int detailH = heightOf(detail);
    for (long r = 0; r < rows; ++r) {
        // A detail that would run into the page footer goes to a new page (unless the page
        // holds no detail yet: a band taller than the page prints where it is).
        if (y + detailH > bodyBottom && pageHasDetail) {
            finishPage();
            startPage(false, r);
            pageHasDetail = false;
        }
        place(detail, y, r);
        y += detailH;
        lastRow = r;
        pageHasDetail = true;
        if (progress) progress(r + 1, int(L.pages.size()));
    }
    if (y + heightOf(reportFooter) > bodyBottom && (pageHasDetail || y > L.marginTop)) {
        finishPage();
        startPage(false, rows);
    }
    place(reportFooter, y, lastRow);
    finishPage();

    ctx.pageCount = int(L.pages.size());
    for (const Pending& p : pending) {
        ctx.page = L.pages[p.page].number;
        L.pages[p.page].texts[p.text].text = expandCaption(p.caption, ctx);
    }
    return L;
}

// ---- painting ----

QString fontFamily(const QString& designed)
{
    const QString d = designed.trimmed();
    if (d.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Sans");
    if (d.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Mono");
    if (d.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0) return QStringLiteral("Liberation Serif");
    // The Windows sans font has the widths of Liberation Sans.
    if (d.isEmpty() || d.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    return d;
}

QFont paintFont(const Font& font)
{
    QFont f(fontFamily(font.family));
    f.setPixelSize(std::max(1, int(std::lround(font.pointSize * 20))));  // 20 twips a point
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    return f;
}

QString paintedText(const TextItem& t)
{
    if (!t.clip)
        return t.text;
    // What its box cannot hold is never cut without a mark.
    return QFontMetricsF(paintFont(t.font)).elidedText(t.text, Qt::ElideRight, t.width);
}

void paintPage(QPainter& painter, const Page& page)
{
    painter.save();
    for (const LineItem& l : page.lines) {
        QPen pen(Qt::black);
        pen.setWidthF(std::max(l.width, 1));
        painter.setPen(pen);
        painter.drawLine(l.x1, l.y1, l.x2, l.y2);
    }
    painter.setPen(Qt::black);
    for (const TextItem& t : page.texts) {
        if (t.text.isEmpty()) continue;
        painter.setFont(paintFont(t.font));
        int flags = Qt::AlignTop | Qt::TextSingleLine;
        flags |= t.align == Align::Right ? Qt::AlignRight : t.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
        const QRect r(t.x, t.y, t.width, t.height);
        if (t.clip) {
            painter.save();
            painter.setClipRect(r);
            painter.drawText(r, flags, paintedText(t));
            painter.restore();
        } else {
            painter.drawText(r, flags | Qt::TextDontClip, t.text);
        }
    }
    painter.restore();
}

namespace {

// The paper of the layout, without margins: the report places everything itself.
QPageLayout pageLayoutOf(const Layout& layout)
{
    const bool land = layout.orientation == Orientation::Landscape;
    const int w = land ? layout.pageHeight : layout.pageWidth;
    const int h = land ? layout.pageWidth : layout.pageHeight;
    QPageSize size = (w == kA4Width && h == kA4Height)
                         ? QPageSize(QPageSize::A4)
                         : QPageSize(QSizeF(w / 1440.0, h / 1440.0), QPageSize::Inch);
    return QPageLayout(size, land ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

} // namespace

void configurePrinter(const Layout& layout, QPrinter& printer)
{
    printer.setPageLayout(pageLayoutOf(layout));
    printer.setFullPage(true);
    printer.setDocName(layout.title);
}

bool renderPdf(const Layout& layout, const QString& path, const PageProgress& progress, QString* reason)
{
    // Built in memory and written whole, as every file of the program: a failed export
    // keeps the previous file, and a link or a FIFO at the name is never written through.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (!paintPdf(layout, buffer, progress)) {
        if (reason)
            *reason = QStringLiteral("PDF sayfaları çizilemedi");
        return false;
    }
    buffer.close();
    return dosya::Yaz(path, buffer.data(), reason);
}

bool paintPdf(const Layout& layout, QIODevice& device, const PageProgress& progress)
{
    QPdfWriter writer(&device);
    writer.setResolution(1440);  // one device unit is one twip
    writer.setTitle(layout.title);
    writer.setCreator(QStringLiteral("Doruval"));
    writer.setPageLayout(pageLayoutOf(layout));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    for (size_t i = 0; i < layout.pages.size(); ++i) {
        if (i > 0) writer.newPage();
        paintPage(painter, layout.pages[i]);
        if (progress) progress(int(i) + 1);
    }
    return painter.end();
}

bool printLayout(const Layout& layout, QPrinter& printer, int from, int to, const PageProgress& progress)
{
    const int count = int(layout.pages.size());
    if (from < 1) from = 1;
    if (to < 1 || to > count) to = count;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const double scale = printer.resolution() / 1440.0;
    for (int p = from; p <= to; ++p) {
        if (p > from) printer.newPage();
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, layout.pages[size_t(p - 1)]);
        painter.restore();
        if (progress) progress(p);
    }
    return painter.end();
}

} // namespace rpt
