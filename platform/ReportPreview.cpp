/*
 * Shows a report's pages in a window with paging, zoom, printing and PDF saving, even while the
 * report is still being laid out. Until the layout ends the pages live in steps_, and a timer runs
 * short steps between window events: runStep() lays out rows, afterStep() updates the screen and
 * decides whether to go on. finished() then moves the pages into layout_ and drops steps_;
 * current() and pageCount() read whichever holds them. Printing and saving first run the layout to
 * its end through finishLayout(). busy_ marks a running step, so that events handled inside it
 * cannot begin another.
 */
#include "platform/ReportPreview.h"

#include "platform/Dialogs.h"
#include "platform/Progress.h"
#include "platform/Windows.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMetaMethod>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>
#include <chrono>
#include <functional>
#include <thread>

namespace rpt {

namespace {

// A progress window over work counted in rows or pages; its text names the page reached and
// is renewed a few times a second (every page would slow the work for nothing).
class SayfaIlerleme {
public:
    using Metin = std::function<QString(int sayfa)>;
    SayfaIlerleme(Metin metin, long long toplam, int ilkSayfa = 1)
        : metin_(std::move(metin)), ilerleme_(metin_(ilkSayfa), toplam), sayfa_(ilkSayfa)
    {
        saat_.start();
    }
    // The count advances at every call, but the text changes only 250 ms after its last change, so
    // pages are skipped in it: at 40 pages a second about every tenth is named.
    void operator()(long long tamam, int sayfa)
    {
        if (sayfa != sayfa_ && saat_.elapsed() >= 250) {
            sayfa_ = sayfa;
            saat_.restart();
            ilerleme_.metin(metin_(sayfa));
        }
        ilerleme_.adim(tamam);
    }
    void toplam(long long yeni) { ilerleme_.toplam(yeni); }
    void canli() { ilerleme_.canli(); }

private:
    // Must stay declared before ilerleme_, whose initialiser calls metin_; members are constructed
    // in declaration order.
    Metin metin_;
    ui::Ilerleme ilerleme_;
    int sayfa_;
    QElapsedTimer saat_;
};

QString hazirlanan(int p) { return QStringLiteral("Rapor sayfaları hazırlanıyor: %1. sayfa").arg(p); }

// A step between the window's events lays out this long at most, well under a glance; the
// first step (before the window shows) a little longer, so short reports show whole.
constexpr int kAdimMs = 10;
constexpr int kIlkAdimMs = 30;

} // namespace

// Paints one page at the preview's zoom.
class PageView : public QWidget {
public:
    PageView(const ReportPreview& owner, QWidget* parent) : QWidget(parent), owner_(owner) {}

    // Takes any page number: paintEvent() leaves the paper blank while that page is not finished.
    // The size comes from the layout, so this must be called again when the layout is replaced.
    void show(int page, double zoom)
    {
        page_ = page;
        zoom_ = zoom;
        const double s = scale();
        const Layout& l = owner_.current();
        // The extra pixel makes up for the fraction int() drops: A4 at 96 dpi and zoom 1 is 793.7
        // pixels wide, giving 794.
        setFixedSize(int(l.pageWidth * s) + 1, int(l.pageHeight * s) + 1);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.fillRect(rect(), Qt::white);
        p.setPen(Qt::gray);
        // A one-pixel pen draws the right and bottom edges just outside the rectangle, so it is
        // shrunk by one to keep them in the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        // Only a page laid out to its end; the one being laid out waits.
        if (page_ < 1 || page_ > owner_.pageCount()) return;
        const double s = scale();
        p.scale(s, s);
        paintPage(p, owner_.current().pages[size_t(page_ - 1)]);
    }

private:
    // Pixels per twip: at 96 dpi and zoom 1.5 it is 1.5 * 96 / 1440 = 0.1.
    double scale() const { return zoom_ * logicalDpiX() / 1440.0; }

    // Asked afresh at each paint, because the page list grows and moves from steps_ to layout_; a
    // kept pointer to a Page would dangle.
    const ReportPreview& owner_;
    int page_ = 1;
    double zoom_ = 1.0;
};

ReportPreview::ReportPreview(Layout layout, QWidget* parent)
    : QWidget(parent, Qt::Window), layout_(std::move(layout))
{
    // Page 1 must exist: finished() and the paging code clamp to a range starting at 1.
    if (layout_.pages.empty()) layout_.pages.push_back(Page{});
    build();
}

ReportPreview::ReportPreview(const Report& report, QWidget* parent) : QWidget(parent, Qt::Window)
{
    // A blank page for build() to show, as there is no steps_ yet; startLayout() needs the widgets
    // and timer that build() makes.
    layout_.pages.push_back(Page{});
    build();
    startLayout(report);
    // Sized again because build() measured the blank A4 page, while the report may have other
    // paper or be landscape. Pages wider than the limit scroll.
    resize(std::min(view_->width() + 60, 1000), 760);
}

ReportPreview::~ReportPreview() = default;

// The reference holds only until the layout ends or is replaced, since steps_ is destroyed then.
const Layout& ReportPreview::current() const { return steps_ ? steps_->layout() : layout_; }

void ReportPreview::build()
{
    setObjectName(QStringLiteral("ReportPreview"));
    // Closing deletes the window, so pointers to it held elsewhere go stale.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(layout_.title.isEmpty() ? QStringLiteral("Rapor") : layout_.title);
    step_ = new QTimer(this);
    step_->setSingleShot(true);
    // With no interval the timer fires once the loop has handled its waiting events. Starting it
    // twice before it fires still gives one step.
    step_->setInterval(0);
    connect(step_, &QTimer::timeout, this, [this] { runStep(); });

    auto makeButton = [this](const QString& text, const char* name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    cmdIlk_ = makeButton(QStringLiteral("|<"), "cmdIlk");
    cmdOnceki_ = makeButton(QStringLiteral("<"), "cmdOnceki");
    cmdSonraki_ = makeButton(QStringLiteral(">"), "cmdSonraki");
    cmdSon_ = makeButton(QStringLiteral(">|"), "cmdSon");
    cmdYazdir_ = makeButton(QStringLiteral("Yazdır..."), "cmdYazdir");
    cmdPdf_ = makeButton(QStringLiteral("PDF Olarak Kaydet..."), "cmdPdf");
    cmdKapat_ = makeButton(QStringLiteral("Kapat"), "cmdKapat");
    lblSayfa_ = new QLabel(this);
    lblSayfa_->setObjectName(QStringLiteral("lblSayfa"));
    // Room for a long report's count, so the buttons stand still while the count grows.
    lblSayfa_->setAlignment(Qt::AlignCenter);
    lblSayfa_->setMinimumWidth(lblSayfa_->fontMetrics().horizontalAdvance(QStringLiteral("Sayfa 88888 / 88888…")) + 8);
    cmbZoom_ = new QComboBox(this);
    cmbZoom_->setObjectName(QStringLiteral("cmbZoom"));
    // QString::arg has no %% escape: the first % stays and %1 is replaced, so 50 reads "%50". The
    // item's data is the factor, 0.5.
    for (int z : {50, 75, 100, 125, 150, 200})
        cmbZoom_->addItem(QStringLiteral("%%1").arg(z), z / 100.0);
    // Selects 100. Done before the signal is connected below, or it would call setZoom() while
    // view_ does not exist.
    cmbZoom_->setCurrentIndex(2);

    auto* bar = new QHBoxLayout;
    bar->addWidget(cmdIlk_);
    bar->addWidget(cmdOnceki_);
    bar->addWidget(lblSayfa_);
    bar->addWidget(cmdSonraki_);
    bar->addWidget(cmdSon_);
    bar->addSpacing(12);
    bar->addWidget(cmbZoom_);
    bar->addStretch();
    bar->addWidget(cmdYazdir_);
    bar->addWidget(cmdPdf_);
    bar->addWidget(cmdKapat_);

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    view_ = new PageView(*this, scroll_);
    scroll_->setWidget(view_);

    auto* main = new QVBoxLayout(this);
    main->addLayout(bar);
    main->addWidget(scroll_, 1);

    connect(cmdIlk_, &QPushButton::clicked, this, [this] { setPage(1); });
    connect(cmdOnceki_, &QPushButton::clicked, this, [this] { setPage(page_ - 1); });
    connect(cmdSonraki_, &QPushButton::clicked, this, [this] { setPage(page_ + 1); });
    connect(cmdSon_, &QPushButton::clicked, this, [this] { goLast(); });
    connect(cmdKapat_, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdYazdir_, &QPushButton::clicked, this, [this] { print(); });
    connect(cmdPdf_, &QPushButton::clicked, this, [this] {
        QFileDialog dlg(this, QStringLiteral("PDF Olarak Kaydet"),
                        QDir::home().filePath(windowTitle() + QStringLiteral(".pdf")),
                        QStringLiteral("PDF (*.pdf)"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(QStringLiteral("pdf"));
        if (ui::showModal(&dlg) != QDialog::Accepted || dlg.selectedFiles().isEmpty()) return;
        const QString path = dlg.selectedFiles().first();
        QString neden;
        if (!savePdf(path, &neden))
            ui::MsgBox(QStringLiteral("Dosya yazılamadı: %1").arg(QDir::toNativeSeparators(path))
                           + (neden.isEmpty() ? QString() : u'\n' + neden),
                       ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("HATA"));
    });
    connect(cmbZoom_, &QComboBox::currentIndexChanged, this,
            [this](int i) { setZoom(cmbZoom_->itemData(i).toDouble()); });

    updatePage();
    resize(std::min(view_->width() + 60, 1000), 760);
}

// Counts finished pages only, so it can be 0 during the layout; callers that clamp to it guard
// against that with std::max(1, ...).
int ReportPreview::pageCount() const { return steps_ ? steps_->pagesReady() : int(layout_.pages.size()); }

// Const to callers, yet it blocks until the layout has ended. Called from inside a running step it
// returns the pages made so far.
const Layout& ReportPreview::layout() const
{
    const_cast<ReportPreview*>(this)->finishLayout();
    return current();
}

// Callers may pass numbers out of range: with 3 pages, 0 becomes 1 and 4 becomes 3. Choosing a
// page also stops following the end.
void ReportPreview::setPage(int page)
{
    followEnd_ = false;
    page_ = std::clamp(page, 1, std::max(1, pageCount()));
    updatePage();
}

// followEnd_ is set after setPage(), which clears it. While the layout runs, afterStep() then
// keeps moving to the newest finished page.
void ReportPreview::goLast()
{
    setPage(pageCount());
    followEnd_ = !complete();
}

void ReportPreview::setZoom(double zoom)
{
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    updatePage();
}

void ReportPreview::updatePage()
{
    view_->show(page_, zoom_);
    // Remembers the count the screen accounts for, so afterStep() can tell when pages were added.
    readyShown_ = pageCount();
    updateBar();
}

void ReportPreview::updateBar()
{
    const int n = pageCount();
    if (complete())
        lblSayfa_->setText(QStringLiteral("Sayfa %1 / %2").arg(page_).arg(n));
    else if (n == 0)
        lblSayfa_->setText(QStringLiteral("Sayfa hazırlanıyor…"));
    else
        lblSayfa_->setText(QStringLiteral("Sayfa %1 / %2…").arg(page_).arg(n));
    cmdIlk_->setEnabled(page_ > 1);
    cmdOnceki_->setEnabled(page_ > 1);
    cmdSonraki_->setEnabled(page_ < n);
    // Stays enabled on the last finished page during the layout, since pressing it there turns on
    // following the end.
    cmdSon_->setEnabled(page_ < n || !complete());
}

void ReportPreview::startLayout(const Report& report)
{
    stopLayout();
    error_.clear();
    // A wake during a step is dropped without loss: afterStep() restarts the timer if work is
    // left, and finishLayout() polls in its own loop.
    steps_ = std::make_unique<LayoutInSteps>(report, [this] {
        if (!busy_) step_->start();
    });
    restartsShown_ = 0;
    const Layout& l = steps_->layout();
    setWindowTitle(l.title.isEmpty() ? QStringLiteral("Rapor") : l.title);
    page_ = 1;
    busy_ = true;
    {
        // The first page at once; a report whose rows are all in goes on for a moment, so a
        // short one shows whole.
        SayfaIlerleme ilerleme(hazirlanan, steps_->rowsCome());
        steps_->step(kIlkAdimMs, steps_->filling() ? 1 : 0, [&](long satir, int sayfa) { ilerleme(satir, sayfa); });
    }
    busy_ = false;
    // Needed before afterStep(), which redraws only on a restart or a changed page count and would
    // otherwise leave the former report on screen.
    updatePage();
    afterStep();
}

// Abandons an unfinished layout; current() falls back to whatever layout_ held before.
void ReportPreview::stopLayout()
{
    step_->stop();
    // The report's copy goes with it, and with that a fill nobody else waits for.
    steps_.reset();
    followEnd_ = false;
}

void ReportPreview::runStep()
{
    if (!steps_ || busy_) return;
    busy_ = true;
    steps_->step(kAdimMs);
    busy_ = false;
    afterStep();
}

// Follows each timed step. Once caught up with the fill over, one more step is still started,
// because only a step can end the layout.
void ReportPreview::afterStep()
{
    if (!steps_) return;
    if (steps_->done()) {
        finished();
        return;
    }
    const int n = pageCount();
    if (steps_->restarts() != restartsShown_) {
        // The rows were replaced: the layout began again.
        restartsShown_ = steps_->restarts();
        readyShown_ = n;
        // The old page may be gone: on page 7 with no page finished yet, this goes back to 1. It
        // is redrawn even if the count is unchanged, as its rows may differ.
        page_ = std::clamp(page_, 1, std::max(1, n));
        view_->show(page_, zoom_);
    } else if (n != readyShown_) {
        const int was = readyShown_;
        readyShown_ = n;
        // Following from page 4 when 6 are finished jumps straight to 6.
        if (followEnd_ && n > page_) {
            page_ = n;
            view_->show(page_, zoom_);
        } else if (page_ > was && page_ <= n) {
            // Happens on page 1 when the count leaves 0: with was 0 and n 2, the blank paper now
            // gets its text.
            view_->update();   // the page shown was waiting for its last rows
        }
    }
    updateBar();
    // Rows waiting go on at the next turn of the loop; else the fill's next rows wake it.
    if (!steps_->caughtUp() || !steps_->filling())
        step_->start();
}

// Runs the rest of the layout without a time limit, holding the caller until the fill has ended
// too. It does nothing when the layout is complete or a step is already running.
void ReportPreview::finishLayout()
{
    if (!steps_ || busy_) return;
    step_->stop();
    busy_ = true;
    {
        long toplam = steps_->rowsCome();
        SayfaIlerleme ilerleme(hazirlanan, toplam, std::max(1, steps_->pagesReady()));
        auto adim = [&](long satir, int sayfa) { ilerleme(satir, sayfa); };
        while (!steps_->step(-1, 0, adim)) {
            // The fill hands its rows over between events.
            ilerleme.canli();
            if (steps_->rowsCome() != toplam)
                ilerleme.toplam(toplam = steps_->rowsCome());
            // Nothing to lay out until more rows come, so the short sleep keeps the loop from
            // spinning.
            if (steps_->caughtUp())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    busy_ = false;
    finished();
}

void ReportPreview::finished()
{
    step_->stop();
    // Read before steps_ is destroyed. layout_ must likewise be filled before the reset, as
    // pageCount() reads it from then on.
    error_ = steps_->error();
    layout_ = steps_->take();
    steps_.reset();
    if (layout_.pages.empty()) layout_.pages.push_back(Page{});
    page_ = followEnd_ ? pageCount() : std::clamp(page_, 1, pageCount());
    followEnd_ = false;
    // %P and the functions are set on every page now.
    updatePage();
    if (!error_.isEmpty()) {
        // Told once the caller has the window (a first step may end so).
        QMetaObject::invokeMethod(
            this,
            [this, e = error_] {
                // The deletion that close() brings is deferred to the event loop, so the object
                // still exists for the signal. The text is a captured copy, independent of error_.
                close();
                // A connected receiver takes over telling the user; the message box is for when
                // there is none.
                if (isSignalConnected(QMetaMethod::fromSignal(&ReportPreview::failed)))
                    emit failed(e);
                else
                    ui::MsgBox(e, ui::Buttons::Ok, ui::Icon::Critical, QStringLiteral("HATA"));
            },
            Qt::QueuedConnection);
    }
}

// Ends the layout at once instead of at the deferred deletion, so no further steps run for a
// closed window.
void ReportPreview::closeEvent(QCloseEvent* event)
{
    stopLayout();
    QWidget::closeEvent(event);
}

// False means a failed layout, a cancelled dialog or a failed print; only the last shows a message
// here.
bool ReportPreview::print()
{
    finishLayout();
    if (!error_.isEmpty()) return false;
    QPrinter printer(QPrinter::HighResolution);
    configurePrinter(layout_, printer);
    QPrintDialog dlg(&printer, this);
    dlg.setWindowTitle(QStringLiteral("Yazdır"));
    dlg.setMinMax(1, pageCount());
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (ui::showModal(&dlg) != QDialog::Accepted) return false;
    int from = 0, to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    }
    // The range as the progress shows it; from and to stay 0 for all pages. Of 12 pages, 0 and 0
    // give 1 to 12, while 3 to 5 gives a total of 3 with page 4 counted as 2.
    const int ilk = std::max(from, 1), son = to < 1 || to > pageCount() ? pageCount() : to;
    bool yazildi;
    {
        SayfaIlerleme ilerleme(
            [son](int p) { return QStringLiteral("Rapor yazıcıya gönderiliyor: %1. sayfa / %2").arg(p).arg(son); },
            son - ilk + 1, ilk);
        yazildi = printLayout(layout_, printer, from, to, [&](int p) { ilerleme(p - ilk + 1, p); });
    }
    if (!yazildi) {
        ui::MsgBox(QStringLiteral("Yazıcıya yazdırılamadı."), ui::Buttons::Ok, ui::Icon::Critical,
                   QStringLiteral("HATA"));
        return false;
    }
    return true;
}

// Shows no error itself: a layout failure or a write failure comes back as false, with the text in
// reason when given.
bool ReportPreview::savePdf(const QString& path, QString* reason)
{
    finishLayout();
    if (!error_.isEmpty()) {
        if (reason) *reason = error_;
        return false;
    }
    const int son = pageCount();
    SayfaIlerleme ilerleme(
        [son](int p) { return QStringLiteral("PDF dosyası yazılıyor: %1. sayfa / %2").arg(p).arg(son); }, son);
    return renderPdf(layout_, path, [&](int p) { ilerleme(p, p); }, reason);
}

void ReportPreview::replacePages(Layout layout)
{
    // Comes first, because current() would go on reading steps_ instead of the new layout_.
    stopLayout();
    error_.clear();
    layout_ = std::move(layout);
    if (layout_.pages.empty()) layout_.pages.push_back(Page{});
    setWindowTitle(layout_.title.isEmpty() ? QStringLiteral("Rapor") : layout_.title);
    page_ = 1;
    updatePage();
}

void ReportPreview::replacePages(const Report& report) { startLayout(report); }

// Plain Home and End, like other keys, go on to QWidget; only with Ctrl do they change the page.
void ReportPreview::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: setPage(page_ + 1); return;
    case Qt::Key_PageUp: setPage(page_ - 1); return;
    case Qt::Key_Home: if (event->modifiers() & Qt::ControlModifier) { setPage(1); return; } break;
    case Qt::Key_End: if (event->modifiers() & Qt::ControlModifier) { goLast(); return; } break;
    case Qt::Key_Escape: close(); return;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

ReportPreview* showPreview(const Report& report)
{
    // Parented to the frame so it closes with the program, yet a window of its own.
    auto* w = new ReportPreview(report, ui::frame());
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

// Reuses an open preview, keeping its zoom but starting at page 1. A closed preview deletes
// itself, so the caller must pass nullptr after that.
ReportPreview* showPreview(const Report& report, ReportPreview* preview)
{
    if (!preview)
        return showPreview(report);
    preview->replacePages(report);
    preview->show();
    preview->raise();
    preview->activateWindow();
    return preview;
}

} // namespace rpt
