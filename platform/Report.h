#pragma once
// Banded reports bound to a recordset, in place of the report designer runtime.
// A report is laid out into pages first (layout(), pure, all in twips, which tests read;
// or LayoutInSteps, over rows as they come) and painted second (renderPdf, print, the
// preview of ReportPreview.h).
//
// Sections, by their designer names:
//   Section4 report header (once, first page)   Section2 page header (every page)
//   Section1 detail (once per row)              Section3 page footer (foot of every page)
//   Section5 report footer (once, after the last row)
// Label captions may hold %p (page number), %P (page count), %d (short date),
// %D (long date), %t (time) and %i (the report's title); %% is a percent sign.
#include "platform/Database.h"

#include <QFont>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;

class QIODevice;

namespace rpt {

// A4 in twips (1440 a inch).
constexpr int kA4Width = 11906;
constexpr int kA4Height = 16838;

enum class Orientation { Portrait, Landscape };
enum class Align { Left, Right, Center };
enum class ItemKind { Label, Field, Function, Line };
// Over every row of the data source: Sum and Avg of the numbers, Min and Max of the
// values, Count of the non-Null values (of every row when no field is named).
enum class Func { Sum, Count, Min, Max, Avg };

struct Font {
    QString family = QStringLiteral("Arial"); // Arial, Courier New, MS Sans Serif as designed
    double pointSize = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct Item {
    ItemKind kind = ItemKind::Label;
    QString name;        // control name; labels are addressed by it in setCaption
    QString caption;     // a label's text
    QString field;       // a field's or a function's column
    Func function = Func::Sum;
    QString format;      // pattern for ui::formatValue (Format.h); "" general display
    int left = 0, top = 0, width = 0, height = 0;   // twips inside the section;
                                                     // a line runs from (left,top) to (left+width, top+height)
    Font font;
    Align align = Align::Left;
    bool visible = true;
    int lineWidth = 15;  // twips, lines only
};

struct Section {
    QString name;        // "Section1" ... "Section5"
    int height = 0;      // twips
    bool visible = true;
    std::vector<Item> items;
};

// Laid-out pages. Coordinates are twips from the paper's top-left corner (margins included).
struct TextItem {
    QString text;
    int x = 0, y = 0, width = 0, height = 0;
    Font font;
    Align align = Align::Left;
    QString section;     // the section it came from
    QString name;        // the control's name
    bool clip = true;    // data is cut at its box; a label's own text may run past it
};

struct LineItem {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int width = 15;
};

struct Page {
    int number = 1;      // from 1
    std::vector<TextItem> texts;
    std::vector<LineItem> lines;
    // The laid-out text of the control of that name on this page (first match); "" when none.
    QString text(const QString& name) const;
    const TextItem* find(const QString& name) const;
    std::vector<const TextItem*> findAll(const QString& name) const;
};

struct Layout {
    QString title;
    int pageWidth = kA4Width, pageHeight = kA4Height;   // twips, orientation applied
    Orientation orientation = Orientation::Portrait;
    int marginLeft = 1440, marginRight = 1440, marginTop = 1440, marginBottom = 1440;
    std::vector<Page> pages;  // at least one
};

struct LayoutState;

class Report {
public:
    explicit Report(const QString& name = QString());

    const QString& name() const { return name_; }
    // The preview window's caption.
    void setTitle(const QString& title) { title_ = title; }
    const QString& title() const { return title_; }

    // Paper A4 unless set; width and height in twips as for portrait.
    void setPaperSize(int widthTwips, int heightTwips);
    void setOrientation(Orientation o) { orientation_ = o; }
    Orientation orientation() const { return orientation_; }
    void setMargins(int left, int right, int top, int bottom);
    void setReportWidth(int twips) { reportWidth_ = twips; }
    int reportWidth() const { return reportWidth_; }
    // The report width and the side margins fit across the paper in its orientation.
    bool fitsPaper() const;
    // The font of items added after this call (labels and fields take a copy).
    void setDefaultFont(const Font& f) { defaultFont_ = f; }
    const Font& defaultFont() const { return defaultFont_; }

    // "Section1".."Section5"; Error (db::Error) for any other name.
    Section& section(const QString& name);
    const Section& section(const QString& name) const;
    void setSectionHeight(const QString& section, int twips);

    // Builders; each returns the new item for further settings (font, format, ...).
    Item& addLabel(const QString& section, const QString& name, const QString& caption,
                   int left, int top, int width, int height, Align align = Align::Left);
    Item& addField(const QString& section, const QString& name, const QString& field,
                   int left, int top, int width, int height, Align align = Align::Left,
                   const QString& format = QString());
    Item& addFunction(const QString& section, const QString& name, Func func, const QString& field,
                      int left, int top, int width, int height, Align align = Align::Right,
                      const QString& format = QString());
    Item& addLine(const QString& section, int x1, int y1, int x2, int y2);

    // The control of that name in that section, or nullptr.
    Item* item(const QString& section, const QString& name);
    // Sets a named label's caption before the preview; db::Error when there is no such label.
    void setCaption(const QString& section, const QString& name, const QString& caption);
    QString caption(const QString& section, const QString& name) const;

    void setDataSource(const db::RecordsetPtr& rs) { rs_ = rs; }
    const db::RecordsetPtr& dataSource() const { return rs_; }

    // Lays the report out into pages over the data source's rows as they stand now
    // (no cursor is moved). Fields whose column is missing print nothing.
    Layout layout() const;
    // The same, telling progress the rows laid out so far and the pages begun, row by row.
    using LayoutProgress = std::function<void(long rows, int pages)>;
    Layout layout(const LayoutProgress& progress) const;
    // Rows of the data source (what progress counts to).
    long rowCount() const { return rs_ ? rs_->recordCount() : 0; }

private:
    friend struct LayoutState;
    QString name_, title_;
    int paperW_ = kA4Width, paperH_ = kA4Height;
    Orientation orientation_ = Orientation::Portrait;
    int mLeft_ = 1440, mRight_ = 1440, mTop_ = 1440, mBottom_ = 1440;
    int reportWidth_ = 0;
    Font defaultFont_;
    Section sections_[5];
    db::RecordsetPtr rs_;
};

// A report laid out in steps over its data source's rows as they come (a recordset still
// filling in the background): each step lays out the rows come since the last, for a given
// time at most, so the window thread answers between steps; the layout ends once the fill
// has ended and every row is laid out. What needs every row is settled at the end: until
// then functions print nothing and %P prints "…" on the pages made; then the pages equal
// Report::layout() over every row. Rows replaced under it (a sort, a requery) start it over.
// It keeps a copy of the report, so the report it was made from may go.
class LayoutInSteps {
public:
    // wake is told (on the window thread) that there is more to do: rows came, the fill
    // ended, the rows were replaced.
    explicit LayoutInSteps(const Report& report, std::function<void()> wake = {});
    ~LayoutInSteps();
    LayoutInSteps(const LayoutInSteps&) = delete;
    LayoutInSteps& operator=(const LayoutInSteps&) = delete;

    // Lays out the rows come so far for about budgetMs (negative: no limit), stopping early
    // once untilPages pages are finished (0: no such stop); true once the layout has ended.
    bool step(int budgetMs = -1, int untilPages = 0, const Report::LayoutProgress& progress = {});
    bool done() const;
    // Every row come so far is laid out: the next step has nothing to do before the fill
    // brings more or ends.
    bool caughtUp() const;
    // Pages whose every row is in (the last page is open until the next row or the end).
    int pagesReady() const;
    long rowsLaidOut() const;
    // The rows of the data source so far (what progress counts to) and whether more will come.
    long rowsCome() const;
    bool filling() const;
    // The pages so far; the layout itself once done.
    const Layout& layout() const;
    // The layout, moved out once done.
    Layout take();
    // The fill's failure once done ("" when none); the pages hold the rows that came.
    const QString& error() const { return error_; }
    // How often the rows were replaced under it, each time beginning it again.
    int restarts() const { return restarts_; }

private:
    Report report_;
    std::unique_ptr<LayoutState> state_;
    std::shared_ptr<std::function<void()>> wake_;
    std::vector<int> listeners_;
    bool restart_ = false;
    int restarts_ = 0;
    QString error_;
};

// The family the machine has for a designed one: Arial -> Liberation Sans,
// Courier New -> Liberation Mono, MS Sans Serif -> the default sans font.
QString fontFamily(const QString& designed);

// The font a text is painted in, its size in twips.
QFont paintFont(const Font& font);
// The text as painted: data wider than its box ends in "…" where the box cuts it.
QString paintedText(const TextItem& t);

// Paints one laid-out page on a painter whose unit is one twip (origin at the paper's corner).
void paintPage(QPainter& painter, const Page& page);

// Called with the number of the page just painted (from 1).
using PageProgress = std::function<void(int page)>;

// Writes every page to a PDF file, whole (platform/Dosya's rule); false when the file
// cannot be written, with the Turkish reason in reason when given.
bool renderPdf(const Layout& layout, const QString& path, const PageProgress& progress = {},
               QString* reason = nullptr);
bool paintPdf(const Layout& layout, QIODevice& device, const PageProgress& progress = {});

// Sets the printer's paper, orientation and full-page mode for the layout.
void configurePrinter(const Layout& layout, QPrinter& printer);

// Paints every page (or pages from..to, from 1) on a printer set up by configurePrinter;
// false when the printer cannot be opened.
bool printLayout(const Layout& layout, QPrinter& printer, int from = 0, int to = 0,
                 const PageProgress& progress = {});

} // namespace rpt
