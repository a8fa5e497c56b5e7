#pragma once
// The modeless preview window of a laid-out report: page navigation, zoom, printing to
// the system's printers (or a PDF file through the print dialog) and saving as PDF.
// It keeps its own copy of the pages, so a later listing in the window that opened it
// changes nothing shown here.
#include "platform/Report.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;

namespace rpt {

class PageView;

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    explicit ReportPreview(Layout layout, QWidget* parent = nullptr);

    const Layout& layout() const { return layout_; }
    int currentPage() const { return page_; }      // from 1
    int pageCount() const { return int(layout_.pages.size()); }
    void setPage(int page);                         // clamped to 1..pageCount
    double zoom() const { return zoom_; }           // 1.0 = real size on screen
    void setZoom(double zoom);

    // Prints through the print dialog (ui::showModal); false when cancelled.
    bool print();
    // Saves every page as a PDF file; false when it cannot be written.
    bool savePdf(const QString& path, QString* reason = nullptr);
    // Shows other pages in this window (a report laid out again), from the first page.
    void replacePages(Layout layout);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void updatePage();

    Layout layout_;
    int page_ = 1;
    double zoom_ = 1.0;
    PageView* view_;
    QScrollArea* scroll_;
    QLabel* lblSayfa_;
    QPushButton *cmdIlk_, *cmdOnceki_, *cmdSonraki_, *cmdSon_, *cmdYazdir_, *cmdPdf_, *cmdKapat_;
    QComboBox* cmbZoom_;
};

// Lays the report out and shows its preview as a top-level window of its own, without
// waiting (the window that opened it stays usable). The window deletes itself on close.
ReportPreview* showPreview(const Report& report);
// The same, reusing preview when it is still open: the report is laid out again into it
// and the window comes forward (one shared report instance).
ReportPreview* showPreview(const Report& report, ReportPreview* preview);

} // namespace rpt
