#pragma once
// The modeless preview window of a laid-out report: page navigation, zoom, printing to
// the system's printers (or a PDF file through the print dialog) and saving as PDF.
// It keeps its own copy of the pages, so a later listing in the window that opened it
// changes nothing shown here.
//
// Given a report, it shows the first page at once and lays the rest out in steps between
// the window's events (over the rows of a data source still filling as they come); its page
// label ends in "…" until the last page is in. Printing and the PDF wait for the rest under
// a progress window; the last-page button goes to the last page laid out so far and keeps to
// the end as pages come.
#include "platform/Report.h"

#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;

namespace rpt {

class PageView;

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(Layout layout, QWidget* parent = nullptr);
    explicit ReportPreview(const Report& report, QWidget* parent = nullptr);
    ~ReportPreview() override;

    // Every page: a layout still going on is finished first.
    const Layout& layout() const;
    // Every page is laid out.
    bool complete() const { return !steps_; }
    int currentPage() const { return page_; }      // from 1
    int pageCount() const;                          // pages laid out so far
    void setPage(int page);                         // clamped to 1..pageCount
    double zoom() const { return zoom_; }           // 1.0 = real size on screen
    void setZoom(double zoom);

    // Prints through the print dialog (ui::showModal); false when cancelled.
    bool print();
    // Saves every page as a PDF file; false when it cannot be written.
    bool savePdf(const QString& path, QString* reason = nullptr);
    // Shows other pages in this window (a report laid out again), from the first page; a
    // layout still going on stops.
    void replacePages(Layout layout);
    void replacePages(const Report& report);

signals:
    // The rows of the report could not all be read (the fill failed); the window closes.
    // Without a receiver the window says so itself.
    void failed(const QString& description);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend class PageView;
    void build();
    void updatePage();
    void updateBar();
    const Layout& current() const;
    void startLayout(const Report& report);
    void stopLayout();
    void runStep();
    void afterStep();
    void finishLayout();
    void finished();
    void goLast();

    Layout layout_;
    std::unique_ptr<LayoutInSteps> steps_;
    QTimer* step_ = nullptr;
    bool busy_ = false;       // a step or the finishing of the layout is running
    bool followEnd_ = false;  // the last page was asked for while pages still came
    int readyShown_ = 0;
    int restartsShown_ = 0;
    QString error_;
    int page_ = 1;
    double zoom_ = 1.0;
    PageView* view_;
    QScrollArea* scroll_;
    QLabel* lblSayfa_;
    QPushButton *cmdIlk_, *cmdOnceki_, *cmdSonraki_, *cmdSon_, *cmdYazdir_, *cmdPdf_, *cmdKapat_;
    QComboBox* cmbZoom_;
};

// Shows the report's preview as a top-level window of its own, without waiting (the window
// that opened it stays usable), its first page at once. The window deletes itself on close.
ReportPreview* showPreview(const Report& report);
// The same, reusing preview when it is still open: the report is laid out again into it
// and the window comes forward (one shared report instance).
ReportPreview* showPreview(const Report& report, ReportPreview* preview);

} // namespace rpt
