/*
 * Turns a report made of five bands and the rows of a recordset into pages of placed texts and
 * lines, then paints those pages to PDF or a printer. A LayoutState does the placing: begin opens
 * the first page, addRows reads and formats rows and places them one after another, and finish
 * adds the closing bands and fills in page counts and totals. Report::layout runs these in one go,
 * while LayoutInSteps runs them in slices as the recordset fills. Painting needs only the finished
 * Layout. Positions are in twips, 1440 to an inch, from layout to paint.
 */
#include "platform/Report.h"

#include "platform/Dosya.h"

#include <QBuffer>

#include "platform/Format.h"
#include "platform/Locale.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QThread>
#include <QThreadPool>
#include <QTime>
#include <cmath>
#include <latch>

namespace rpt {

namespace {

// "Section3" or "section3" gives 2. "Section6", "Section" and "Sections" give -1, the last because
// digitValue is -1 for a character that is no digit.
int sectionIndex(const QString& name)
{
    if (name.size() == 8 && name.startsWith(QLatin1String("Section"), Qt::CaseInsensitive)) {
        const int n = name[7].digitValue();
        if (n >= 1 && n <= 5) return n - 1;
    }
    return -1;
}

// Decides which values enter Sum, Avg, Min and Max. Text counts when it parses whole after
// trimming: " 12.5 " gives 12.5, "12 kg" gives false. Null, dates and booleans give false too, so
// they are left out of the average's divisor instead of weighing in as 0.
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

struct Context {
    int page = 1;
    int pageCount = 1;   // -1 until known
    QDate today;
    QTime now;
    QString title;
};

// One pass from left to right, so a title put in for %i is not itself expanded. On page 2 "%p/%P"
// gives "2/…" while the page count is unknown and "2/7" once it is 7. A lone % at the end and an
// unknown pair such as "%x" stay as written.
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
        case 'P': out += c.pageCount < 0 ? QStringLiteral("\u2026") : QString::number(c.pageCount); break;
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
    // Names are compared with case here, unlike Report::item, and the first match in placing order
    // wins. A detail text occurs once for each row on the page; findAll gives them all.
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
    // The names are fixed here and match what sectionIndex accepts. The layout gives each index
    // its role: 0 is the detail band, 1 the page header, 2 the page footer, 3 the report header, 4
    // the report footer.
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
    // The cast only shares the lookup with the other overload; an unknown name throws here as
    // well.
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
    // The section is looked up only now, so an unknown name throws with nothing added. The result
    // refers to the element in the section's own list: finish with it before adding the next item.
    auto& items = section(sec).items;
    items.push_back(it);
    return items.back();
}

Item& Report::addField(const QString& sec, const QString& name, const QString& field, int left,
                       int top, int width, int height, Align align, const QString& format)
{
    // Built as a label first, so a field gets the same box and default font; only the kind, the
    // column name and the format differ. addFunction builds on this in the same way.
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
    // Kept as a distance from the start, which may be negative: from x 500 to x 100 gives -400,
    // and place adds it back to reach 100.
    it.width = x2 - x1;
    it.height = y2 - y1;
    auto& items = section(sec).items;
    items.push_back(it);
    return items.back();
}

Item* Report::item(const QString& sec, const QString& name)
{
    // Case does not matter and the first match wins. An unknown section throws, while an unknown
    // item gives nullptr.
    for (Item& it : section(sec).items)
        if (it.name.compare(name, Qt::CaseInsensitive) == 0) return &it;
    return nullptr;
}

void Report::setCaption(const QString& sec, const QString& name, const QString& caption)
{
    Item* it = item(sec, name);
    // Only labels print their caption, so setting one on a field or function is refused instead of
    // being silently lost.
    if (!it || it->kind != ItemKind::Label)
        throw db::Error(QStringLiteral("Raporda böyle bir etiket yok: %1.%2").arg(sec, name));
    it->caption = caption;
}

QString Report::caption(const QString& sec, const QString& name) const
{
    // A name that matches no item gives an empty text, but an unknown section still throws through
    // item.
    Item* it = const_cast<Report*>(this)->item(sec, name);
    return it ? it->caption : QString();
}

bool Report::fitsPaper() const
{
    // With paper 12000 by 17000 and side margins of 500, a report up to 11000 wide fits upright
    // and up to 16000 in landscape; an exact fit passes.
    const int w = orientation_ == Orientation::Landscape ? paperH_ : paperW_;
    return reportWidth_ + mLeft_ + mRight_ <= w;
}

// The layout loop's state, so that a layout can stop after any row and go on later.
struct LayoutState {
    explicit LayoutState(const Report& r);

    // The first page, once its first row is in or there are none.
    void begin(long rows);
    // Lays out rows next..end-1; a long run has its fields read and formatted on several
    // threads first.
    void addRows(long end, const Report::LayoutProgress& progress);
    // The report footer and the last page footer; what needs every row is set.
    void finish(long rows);
    // The last page still lacks its footer and may take more rows, so it is not counted until
    // finish: with three pages begun, two are ready.
    int pagesReady() const { return finished ? int(L.pages.size()) : std::max(0, int(L.pages.size()) - 1); }

    // Held by reference, so the report must outlive this state. Its item lists must also stay as
    // they are meanwhile: columns and protos go by item position, and figures and pending hold
    // item addresses.
    const Report& rep;
    const db::RecordsetPtr rs;
    const QLocale loc;
    Layout L;
    Context ctx;
    bool started = false, finished = false;
    long next = 0;      // the next row to lay out
    // place shows a field only for a row below this count, so it must be set before pages are
    // started or rows added.
    long rows = 0;      // rows known so far
    long lastRow = -1;
    int y = 0, bodyBottom = 0, detailH = 0;
    bool pageHasDetail = false;

private:
    const Section* sec(int i) const { return &rep.sections_[i]; }
    // A hidden band takes no room and a negative height counts as none, so y never moves upwards.
    static int heightOf(const Section& s) { return s.visible ? std::max(s.height, 0) : 0; }
    // pre: the detail's texts worked out already (moved from).
    void place(const Section& s, int top, long row, QString* pre);
    void startPage(bool first, long nextRow);
    // The footer hangs from the bottom margin wherever the rows ended. Its fields show the last
    // row placed on or before this page; with no row yet lastRow is -1 and they stay empty.
    void finishPage() { place(*sec(2), L.pageHeight - L.marginBottom - heightOf(*sec(2)), lastRow, nullptr); }
    QString functionText(const Item& it) const;

    // Per section and item: the field's column and the text as placed but for its box's top.
    std::vector<int> columns[5];
    // Copied for each placed text, so font, box and name are worked out once per item and not once
    // per row.
    std::vector<TextItem> protos[5];
    // Every function's running figures over the rows laid out, in row order as Report
    // functions have always been summed.
    struct Figures {
        const Item* item;
        int col;
        int detailItem;   // the detail field of the same column, whose value is read anyway; -1
        double sum = 0, best = 0;
        long n = 0;
    };
    // Filled in the constructor and never resized afterwards, so its order matches the nfig inputs
    // that prepare writes for each row.
    std::vector<Figures> figures;
    // Texts placed before what they show was known: captions with %P, functions.
    struct Pending { size_t page, text; const Item* item; };
    // Page and text are kept as indexes because both lists grow and move their elements while the
    // layout goes on.
    std::vector<Pending> pending;
    // A row's detail texts and the figures' inputs, worked out before the row is placed.
    struct Input {
        bool has = false;   // a number for Sum..Avg, a value for Count
        double x = 0;
    };
    // vals: room for the row's values, one per detail item.
    void prepare(long r, QString* texts, Input* in, const QLocale& locale, const QString* patterns,
                 QVariant* vals) const;
    void addRow(long r, QString* texts, const Input* in);
    std::vector<QString> texts;
    std::vector<Input> inputs;
    size_t textsPerPage = 0, linesPerPage = 0;
};

LayoutState::LayoutState(const Report& r) : rep(r), rs(r.rs_), loc(ui::userLocale())
{
    L.title = r.title_.isEmpty() ? r.name_ : r.title_;
    L.orientation = r.orientation_;
    const bool land = r.orientation_ == Orientation::Landscape;
    // The smaller side is the width of an upright page and the larger that of a landscape one,
    // whichever way round the paper size was given.
    L.pageWidth = land ? std::max(r.paperW_, r.paperH_) : std::min(r.paperW_, r.paperH_);
    L.pageHeight = land ? std::min(r.paperW_, r.paperH_) : std::max(r.paperW_, r.paperH_);
    L.marginLeft = r.mLeft_;
    L.marginRight = r.mRight_;
    L.marginTop = r.mTop_;
    L.marginBottom = r.mBottom_;
    ctx.today = QDate::currentDate();
    ctx.now = QTime::currentTime();
    ctx.title = L.title;
    // Must start unknown: place puts captions with %P on the pending list only while this is
    // negative.
    ctx.pageCount = -1;
    for (int i = 0; i < 5; ++i) {
        const Section& s = *sec(i);
        for (const Item& it : s.items) {
            // Only fields get a column here; a function keeps its own in its Figures entry.
            columns[i].push_back(it.kind == ItemKind::Field && rs ? rs->fieldIndex(it.field) : -1);
            TextItem t;
            t.x = L.marginLeft + it.left;
            t.y = it.top;
            t.width = it.width;
            t.height = it.height;
            t.font = it.font;
            t.align = it.align;
            t.section = s.name;
            t.name = it.name;
            // Labels may run over their box; the texts of fields and functions are cut to it when
            // painted.
            t.clip = it.kind != ItemKind::Label;
            protos[i].push_back(std::move(t));
        }
    }
    for (const Section& s : rep.sections_)
        for (const Item& it : s.items) {
            if (it.kind != ItemKind::Function) continue;
            Figures f{&it, rs && !it.field.isEmpty() ? rs->fieldIndex(it.field) : -1, -1};
            const auto& detail = sec(0)->items;
            // Looks for a visible detail field on the same column, so that prepare can reuse the
            // value it has read. Hidden fields are passed over because prepare does not read them
            // and their slot would hold no value.
            for (size_t n = 0; n < detail.size() && f.col >= 0; ++n)
                if (detail[n].visible && columns[0][n] == f.col) {
                    f.detailItem = int(n);
                    break;
                }
            figures.push_back(f);
        }
    const Section& detail = *sec(0);
    detailH = heightOf(detail);
    bodyBottom = L.pageHeight - L.marginBottom - heightOf(*sec(2));
}

QString LayoutState::functionText(const Item& it) const
{
    for (const Figures& f : figures) {
        if (f.item != &it) continue;
        QVariant v;
        // Without a field, Count gives the number of rows; with one, the rows whose value is not
        // null. A column that was not found gives 0 for Count and Sum and an empty value for the
        // others. So for values 4, null and 8, Count is 2, Avg is 6 and a Count without a field is
        // 3.
        if (it.function == Func::Count)
            v = it.field.isEmpty() ? qlonglong(rows) : qlonglong(f.col < 0 ? 0 : f.n);
        else if (f.col < 0)
            v = it.function == Func::Sum ? QVariant(0.0) : QVariant();
        else
            switch (it.function) {
            case Func::Sum: v = f.sum; break;
            case Func::Avg: v = f.n ? QVariant(f.sum / double(f.n)) : QVariant(); break;
            case Func::Min:
            case Func::Max: v = f.n ? QVariant(f.best) : QVariant(); break;
            case Func::Count: break;
            }
        return it.format.isEmpty() ? ui::formatGeneral(v, loc) : ui::formatPattern(v, it.format, loc);
    }
    return QString();
}

void LayoutState::place(const Section& s, int top, long row, QString* pre)
{
    if (!s.visible) return;
    Page& page = L.pages.back();
    // The index comes from the address, so s must be one of the report's own sections and not a
    // copy.
    const int i = int(&s - sec(0));
    const std::vector<int>& cols = columns[i];
    const std::vector<TextItem>& proto = protos[i];
    for (size_t n = 0; n < s.items.size(); ++n) {
        const Item& it = s.items[n];
        if (!it.visible) continue;
        const TextItem& p = proto[n];
        if (it.kind == ItemKind::Line) {
            page.lines.push_back({p.x, top + it.top, p.x + it.width, top + it.top + it.height, it.lineWidth});
            continue;
        }
        page.texts.push_back(p);
        // Taken after the push, since adding a text may move the list; the index kept in pending
        // is that of this same text.
        TextItem& t = page.texts.back();
        t.y += top;
        switch (it.kind) {
        case ItemKind::Label:
            ctx.page = page.number;
            t.text = expandCaption(it.caption, ctx);
            // The text already shows "…" for the count, so pages can be shown early; finish
            // expands the caption again. A "%%P" lands here too, and expanding it twice gives the
            // same "%P".
            if (ctx.pageCount < 0 && it.caption.contains(QLatin1String("%P")))
                pending.push_back({L.pages.size() - 1, page.texts.size() - 1, &it});
            break;
        case ItemKind::Field: {
            const int col = cols[n];
            if (pre) {
                t.text = std::move(pre[n]);
            } else if (col >= 0 && row >= 0 && row < rows) {
                const QVariant v = rs->valueAt(row, col);
                t.text = it.format.isEmpty() ? ui::formatGeneral(v, loc) : ui::formatPattern(v, it.format, loc);
            }
            break;
        }
        case ItemKind::Function:
            // A function shows the figure for the whole report in whatever band it stands, even in
            // the header of page 1. Until all rows are in, its text stays empty and waits on the
            // pending list.
            if (finished)
                t.text = functionText(it);
            else
                pending.push_back({L.pages.size() - 1, page.texts.size() - 1, &it});
            break;
        case ItemKind::Line:
            break;
        }
    }
}

void LayoutState::startPage(bool first, long nextRow)
{
    if (!L.pages.empty()) {
        // The fullest page so far sets the room reserved for the next one, so its lists seldom
        // have to grow.
        textsPerPage = std::max(textsPerPage, L.pages.back().texts.size());
        linesPerPage = std::max(linesPerPage, L.pages.back().lines.size());
    }
    Page p;
    p.number = int(L.pages.size()) + 1;
    p.texts.reserve(textsPerPage);
    p.lines.reserve(linesPerPage);
    L.pages.push_back(std::move(p));
    y = L.marginTop;
    // Header fields show the first row of the new page. When no row follows, as when only the
    // report footer moves on, they show the last row; with no rows at all this is -1 and they stay
    // empty.
    const long headerRow = nextRow < rows ? nextRow : rows - 1;
    if (first) {
        place(*sec(3), y, headerRow, nullptr);
        y += heightOf(*sec(3));
    }
    place(*sec(1), y, headerRow, nullptr);
    y += heightOf(*sec(1));
}

void LayoutState::begin(long rowsNow)
{
    // Set before the page is started, since the report header may show fields of row 0.
    rows = rowsNow;
    started = true;
    startPage(true, 0);
}

// Safe to run for different rows at once only because it writes nothing but the caller's buffers:
// out, in and vals must not be shared between threads. It places nothing and sums nothing; addRow
// does that later, in row order.
void LayoutState::prepare(long r, QString* out, Input* in, const QLocale& locale, const QString* patterns,
                          QVariant* vals) const
{
    const Section& detail = *sec(0);
    const std::vector<int>& cols = columns[0];
    QVariant v;
    const size_t items = detail.items.size();
    // Each figure's column is read once with the field that shows it.
    for (size_t n = 0; n < items; ++n) {
        const Item& it = detail.items[n];
        // The slot in out stays empty, as addRows cleared it.
        if (cols[n] < 0 || !it.visible) continue;
        vals[n] = rs->valueAt(r, cols[n]);
        out[n] = it.format.isEmpty() ? ui::formatGeneral(vals[n], locale) : ui::formatPattern(vals[n], patterns[n], locale);
    }
    for (size_t j = 0; j < figures.size(); ++j) {
        const Figures& f = figures[j];
        if (f.col < 0) continue;
        v = f.detailItem >= 0 ? vals[size_t(f.detailItem)] : rs->valueAt(r, f.col);
        // Count takes any value that is not null, text included; the other functions need one that
        // numberOf can read.
        if (f.item->function == Func::Count)
            in[j].has = !v.isNull();
        else
            in[j].has = numberOf(v, in[j].x);
    }
}

namespace {

// Layout threads beside the window thread; a few, the machine's other work goes on.
QThreadPool& layoutPool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        // One core is left for the window thread, with at least one and at most three threads
        // here: 8 cores give 3, 2 give 1, and 1 still gives 1. The pool is never deleted and
        // serves every layout of the program.
        p->setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 3));
        p->setExpiryTimeout(2000);
        return p;
    }();
    return *pool;
}

} // namespace

void LayoutState::addRows(long end, const Report::LayoutProgress& progress)
{
    const size_t items = sec(0)->items.size(), nfig = figures.size();
    while (next < end) {
        // Short runs (the first rows of a fill, small reports) go on this thread alone.
        constexpr long kChunk = 1024, kShared = 256;
        const long from = next, to = std::min(end, next + kChunk), n = to - from;
        // Cleared for each run, because addRow moves the texts out and prepare skips items that
        // are hidden or have no column.
        texts.assign(size_t(n) * items, QString());
        inputs.assign(size_t(n) * nfig, Input{});
        auto work = [&](long a, long b, const QLocale& locale) {
            // Each thread its own copy of the patterns: the count of a text shared by every
            // thread, touched at each value, would cost more than the work.
            std::vector<QString> patterns;
            for (const Item& it : sec(0)->items) patterns.push_back(QString(it.format.constData(), it.format.size()));
            std::vector<QVariant> vals(items);
            for (long r = a; r < b; ++r)
                prepare(r, texts.data() + size_t(r - from) * items, inputs.data() + size_t(r - from) * nfig, locale,
                        patterns.data(), vals.data());
        };
        // Both ways fill the same buffers, so the pages do not depend on which was taken.
        if (n < kShared) {
            work(from, to, loc);
        } else {
            // The window thread waits here for the others, so the recordset, which only it
            // changes, holds still meanwhile; reading cells changes nothing in it, and the
            // formats keep their compiled patterns per thread.
            QThreadPool& pool = layoutPool();
            // The calling thread takes the first part itself. With three pool threads there are 4
            // parts: 1000 rows make parts of 250, and 257 rows make three of 65 and a last one of
            // 62, cut short by the min with to.
            const int parts = pool.maxThreadCount() + 1;
            std::latch joined(parts - 1);
            const long per = (n + parts - 1) / parts;
            for (int k = 1; k < parts; ++k) {
                const long a = std::min(to, from + k * per), b = std::min(to, a + per);
                pool.start([&, a, b] {
                    work(a, b, QLocale(loc));
                    joined.count_down();
                });
            }
            work(from, std::min(to, from + per), loc);
            // The tasks use this function's locals and the shared buffers by reference, so it must
            // not go on before the last one has counted down.
            joined.wait();
        }
        // On one thread and in row order: each row's place depends on where the one before it
        // ended, and adding the numbers in a fixed order keeps the sums the same however the
        // reading was split.
        for (long r = from; r < to; ++r) {
            addRow(r, texts.data() + size_t(r - from) * items, inputs.data() + size_t(r - from) * nfig);
            if (progress) progress(r + 1, int(L.pages.size()));
        }

    }
}

void LayoutState::addRow(long r, QString* pre, const Input* in)
{
    // A detail that would run into the page footer goes to a new page (unless the page
    // holds no detail yet: a band taller than the page prints where it is).
    if (y + detailH > bodyBottom && pageHasDetail) {
        finishPage();
        startPage(false, r);
        pageHasDetail = false;
    }
    for (size_t j = 0; j < figures.size(); ++j) {
        Figures& f = figures[j];
        if (f.col < 0 || !in[j].has) continue;
        const Func fn = f.item->function;
        if (fn != Func::Count) {
            const double x = in[j].x;
            // The first number is taken as it is, so a column of only negative numbers does not
            // get 0 as its Max. For Sum and Avg the value is kept but not read.
            if (f.n == 0 || (fn == Func::Min && x < f.best) || (fn == Func::Max && x > f.best)) f.best = x;
            f.sum += x;
        }
        ++f.n;
    }
    place(*sec(0), y, r, pre);
    y += detailH;
    // Set after any page break above, so that the footer of the page just closed shows the row
    // before this one.
    lastRow = r;
    pageHasDetail = true;
    next = r + 1;
}

void LayoutState::finish(long rowsAll)
{
    rows = rowsAll;
    // A report without rows still gets its first page, with headers and footers.
    if (!started) begin(rowsAll);
    // Set before the closing bands are placed: the figures are complete, so functions there are
    // filled at once and need not wait.
    finished = true;
    const Section& reportFooter = *sec(4);
    // The footer moves to a new page only when something stands on this one already; on a bare
    // page it would fit no better on the next.
    if (y + heightOf(reportFooter) > bodyBottom && (pageHasDetail || y > L.marginTop)) {
        finishPage();
        startPage(false, rows);
    }
    place(reportFooter, y, lastRow, nullptr);
    finishPage();

    // Known only after the footer had its chance to open another page. Captions with %P in the
    // closing bands were therefore still put on the pending list, which is worked off now.
    ctx.pageCount = int(L.pages.size());
    for (const Pending& p : pending) {
        TextItem& t = L.pages[p.page].texts[p.text];
        if (p.item->kind == ItemKind::Function) {
            t.text = functionText(*p.item);
        } else {
            ctx.page = L.pages[p.page].number;
            t.text = expandCaption(p.item->caption, ctx);
        }
    }
    pending.clear();
}

Layout Report::layout() const { return layout({}); }

Layout Report::layout(const LayoutProgress& progress) const
{
    LayoutState s(*this);
    const long rows = rowCount();
    // The same row count goes to all three calls, so the header, the rows and the totals agree.
    s.begin(rows);
    s.addRows(rows, progress);
    s.finish(rows);
    // The pages are moved out, not copied; the state ends here anyway.
    return std::move(s.L);
}

// ---- LayoutInSteps ----

LayoutInSteps::LayoutInSteps(const Report& report, std::function<void()> wake)
    : report_(report), state_(std::make_unique<LayoutState>(report_)),
      wake_(std::make_shared<std::function<void()>>(std::move(wake)))
{
    const db::RecordsetPtr& rs = report_.dataSource();
    if (!rs) return;
    // The listeners hold the wake function weakly: once this object is gone they find nothing to
    // call. While a call runs, the lock keeps the function alive.
    std::weak_ptr<std::function<void()>> w = wake_;
    auto tell = [w] {
        if (auto f = w.lock())
            if (*f) (*f)();
    };
    listeners_.push_back(rs->onGrow([tell](long, long) { tell(); }));
    listeners_.push_back(rs->onFilled(tell));
    // Only marks the layout as stale; step rebuilds it later, so no state is replaced inside the
    // recordset's callback.
    listeners_.push_back(rs->onReset([this, tell] {
        restart_ = true;
        tell();
    }));
}

LayoutInSteps::~LayoutInSteps()
{
    // Needed above all for the reset listener, which uses this object directly.
    if (const db::RecordsetPtr& rs = report_.dataSource())
        for (int id : listeners_) rs->removeListener(id);
}

// Goes on with the layout and returns true once it is finished. A negative budgetMs sets no time
// limit and an untilPages of 0 no page limit. False means call again, either because a limit was
// reached or because rows are still to come.
bool LayoutInSteps::step(int budgetMs, int untilPages, const Report::LayoutProgress& progress)
{
    if (restart_) {
        restart_ = false;
        ++restarts_;
        // Begins again from the first row with new column indexes and empty figures, as the old
        // ones belonged to the rows before the reset.
        state_ = std::make_unique<LayoutState>(report_);
    }
    LayoutState& s = *state_;
    if (s.finished) return true;
    const db::RecordsetPtr& rs = report_.dataSource();
    QElapsedTimer clock;
    clock.start();
    // The end is known before the count is read: rows cannot come between the two.
    const bool last = !rs || rs->filled();
    const long rows = rs ? rs->recordCount() : 0;
    s.rows = rows;
    if (!s.started) {
        // The first page's header may show fields of row 0, so it waits until that row is there or
        // it is certain that none comes.
        if (rows == 0 && !last) return false;
        s.begin(rows);
    }
    while (s.next < rows) {
        // In runs short enough to stop soon after the time is up.
        s.addRows(std::min(rows, s.next + (untilPages > 0 ? 64 : 512)), progress);
        if (budgetMs >= 0 && clock.elapsed() >= budgetMs) return false;
        if (untilPages > 0 && s.pagesReady() >= untilPages) return false;
    }
    // All rows so far are placed, but the totals and the page count must wait until the recordset
    // is filled.
    if (!last) return false;
    // Whatever error the fill ended with is kept, and the report is still closed with the rows
    // that came.
    if (rs) error_ = rs->fillError();
    s.finish(rows);
    return true;
}

bool LayoutInSteps::done() const { return state_->finished && !restart_; }

bool LayoutInSteps::caughtUp() const
{
    const db::RecordsetPtr& rs = report_.dataSource();
    // True when the layout waits for rows: it has placed all there are but is not closed. After a
    // reset it is false until step has begun anew.
    return !restart_ && state_->next >= (rs ? rs->recordCount() : 0) && !done();
}

int LayoutInSteps::pagesReady() const { return restart_ ? 0 : state_->pagesReady(); }
long LayoutInSteps::rowsLaidOut() const { return restart_ ? 0 : state_->next; }
long LayoutInSteps::rowsCome() const { return report_.rowCount(); }
bool LayoutInSteps::filling() const { return report_.dataSource() && !report_.dataSource()->filled(); }
// Before done() the last page has no footer, %P shows as "…" and functions are empty.
const Layout& LayoutInSteps::layout() const { return state_->L; }
// Empties the state, so take it once, after done(), and do not ask for pages afterwards.
Layout LayoutInSteps::take() { return std::move(state_->L); }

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
    // Any other family is used as named, without the blanks around it.
    return d;
}

QFont paintFont(const Font& font)
{
    QFont f(fontFamily(font.family));
    // Set in pixels because the painters here have one unit to a twip: 10 points give 200. A size
    // in points would be scaled by the device's resolution as well. Qt refuses sizes below 1.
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
        // At least one twip, since Qt draws a pen of width 0 one device pixel wide at any scale.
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
            // Saved and restored around each text, so that the clip of one box does not cut the
            // next.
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
    // Qt takes the size of the upright sheet and turns it by the orientation, so a landscape
    // layout's sides are swapped back here.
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
    // Puts the origin at the paper's corner; the margins are already in the layout's positions and
    // would otherwise count twice.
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
    // Set before the painter begins, so that the layout's numbers can be used without scaling.
    writer.setResolution(1440);  // one device unit is one twip
    writer.setTitle(layout.title);
    writer.setCreator(QStringLiteral("Doruval"));
    writer.setPageLayout(pageLayoutOf(layout));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    for (size_t i = 0; i < layout.pages.size(); ++i) {
        // The writer begins with a page of its own; a call before the first would leave a blank
        // one in front.
        if (i > 0) writer.newPage();
        paintPage(painter, layout.pages[i]);
        if (progress) progress(int(i) + 1);
    }
    return painter.end();
}

bool printLayout(const Layout& layout, QPrinter& printer, int from, int to, const PageProgress& progress)
{
    const int count = int(layout.pages.size());
    // Pages count from 1 and both ends are included. A to below 1 or past the end means the last
    // page, so 0 and 0 print everything.
    if (from < 1) from = 1;
    if (to < 1 || to > count) to = count;
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    // Device dots per twip: at 600 dots an inch it is about 0.417, so 1440 twips become 600 dots.
    const double scale = printer.resolution() / 1440.0;
    for (int p = from; p <= to; ++p) {
        if (p > from) printer.newPage();
        // Each page starts from the unscaled painter; without the restore below the scales would
        // multiply from page to page.
        painter.save();
        painter.scale(scale, scale);
        paintPage(painter, layout.pages[size_t(p - 1)]);
        painter.restore();
        if (progress) progress(p);
    }
    return painter.end();
}

} // namespace rpt
