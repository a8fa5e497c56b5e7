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
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <functional>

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
    void operator()(long long tamam, int sayfa)
    {
        if (sayfa != sayfa_ && saat_.elapsed() >= 250) {
            sayfa_ = sayfa;
            saat_.restart();
            ilerleme_.metin(metin_(sayfa));
        }
        ilerleme_.adim(tamam);
    }

private:
    Metin metin_;
    ui::Ilerleme ilerleme_;
    int sayfa_;
    QElapsedTimer saat_;
};

Layout sayfalariHazirla(const Report& report)
{
    SayfaIlerleme ilerleme([](int p) { return QStringLiteral("Rapor sayfaları hazırlanıyor: %1. sayfa").arg(p); },
                           report.rowCount());
    return report.layout([&](long satir, int sayfa) { ilerleme(satir, sayfa); });
}

} // namespace

// Paints one page at the preview's zoom.
class PageView : public QWidget {
public:
    PageView(const Layout& layout, QWidget* parent) : QWidget(parent), layout_(layout) {}

    void show(int page, double zoom)
    {
        page_ = page;
        zoom_ = zoom;
        const double s = scale();
        setFixedSize(int(layout_.pageWidth * s) + 1, int(layout_.pageHeight * s) + 1);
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
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        if (page_ < 1 || page_ > int(layout_.pages.size())) return;
        const double s = scale();
        p.scale(s, s);
        paintPage(p, layout_.pages[size_t(page_ - 1)]);
    }

private:
    double scale() const { return zoom_ * logicalDpiX() / 1440.0; }

    const Layout& layout_;
    int page_ = 1;
    double zoom_ = 1.0;
};

ReportPreview::ReportPreview(Layout layout, QWidget* parent)
    : QWidget(parent, Qt::Window), layout_(std::move(layout))
{
    setObjectName(QStringLiteral("ReportPreview"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(layout_.title.isEmpty() ? QStringLiteral("Rapor") : layout_.title);
    if (layout_.pages.empty()) layout_.pages.push_back(Page{});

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
    cmbZoom_ = new QComboBox(this);
    cmbZoom_->setObjectName(QStringLiteral("cmbZoom"));
    for (int z : {50, 75, 100, 125, 150, 200})
        cmbZoom_->addItem(QStringLiteral("%%1").arg(z), z / 100.0);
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
    view_ = new PageView(layout_, scroll_);
    scroll_->setWidget(view_);

    auto* main = new QVBoxLayout(this);
    main->addLayout(bar);
    main->addWidget(scroll_, 1);

    connect(cmdIlk_, &QPushButton::clicked, this, [this] { setPage(1); });
    connect(cmdOnceki_, &QPushButton::clicked, this, [this] { setPage(page_ - 1); });
    connect(cmdSonraki_, &QPushButton::clicked, this, [this] { setPage(page_ + 1); });
    connect(cmdSon_, &QPushButton::clicked, this, [this] { setPage(pageCount()); });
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

void ReportPreview::setPage(int page)
{
    page_ = std::clamp(page, 1, pageCount());
    updatePage();
}

void ReportPreview::setZoom(double zoom)
{
    zoom_ = std::clamp(zoom, 0.1, 8.0);
    updatePage();
}

void ReportPreview::updatePage()
{
    view_->show(page_, zoom_);
    lblSayfa_->setText(QStringLiteral("Sayfa %1 / %2").arg(page_).arg(pageCount()));
    cmdIlk_->setEnabled(page_ > 1);
    cmdOnceki_->setEnabled(page_ > 1);
    cmdSonraki_->setEnabled(page_ < pageCount());
    cmdSon_->setEnabled(page_ < pageCount());
}

bool ReportPreview::print()
{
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

bool ReportPreview::savePdf(const QString& path, QString* reason)
{
    const int son = pageCount();
    SayfaIlerleme ilerleme(
        [son](int p) { return QStringLiteral("PDF dosyası yazılıyor: %1. sayfa / %2").arg(p).arg(son); }, son);
    return renderPdf(layout_, path, [&](int p) { ilerleme(p, p); }, reason);
}

void ReportPreview::replacePages(Layout layout)
{
    // The page view keeps a reference to layout_, so the pages are replaced in place.
    layout_ = std::move(layout);
    if (layout_.pages.empty()) layout_.pages.push_back(Page{});
    setWindowTitle(layout_.title.isEmpty() ? QStringLiteral("Rapor") : layout_.title);
    page_ = 1;
    updatePage();
}

void ReportPreview::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_PageDown: setPage(page_ + 1); return;
    case Qt::Key_PageUp: setPage(page_ - 1); return;
    case Qt::Key_Home: if (event->modifiers() & Qt::ControlModifier) { setPage(1); return; } break;
    case Qt::Key_End: if (event->modifiers() & Qt::ControlModifier) { setPage(pageCount()); return; } break;
    case Qt::Key_Escape: close(); return;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

ReportPreview* showPreview(const Report& report)
{
    // Parented to the frame so it closes with the program, yet a window of its own.
    auto* w = new ReportPreview(sayfalariHazirla(report), ui::frame());
    w->show();
    w->raise();
    w->activateWindow();
    return w;
}

ReportPreview* showPreview(const Report& report, ReportPreview* preview)
{
    if (!preview)
        return showPreview(report);
    preview->replacePages(sayfalariHazirla(report));
    preview->show();
    preview->raise();
    preview->activateWindow();
    return preview;
}

} // namespace rpt
