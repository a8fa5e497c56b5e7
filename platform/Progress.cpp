#include "platform/Progress.h"

#include "platform/Database.h"
#include "platform/Windows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWidget>
#include <sqlite3.h>

namespace ui {

namespace {

Ilerleme* g_acik = nullptr;
QStringList g_kayit;

// The record is for tests; a day's work must not grow it without end.
void kaydet(const QString& metin)
{
    constexpr qsizetype kEnFazla = 1000;
    if (g_kayit.size() >= kEnFazla)
        g_kayit.remove(0, g_kayit.size() - kEnFazla + 1);
    g_kayit << metin;
}

// Input that arrives while the work runs is dropped, not kept for later: a click queued
// behind the work must not start a command once it ends.
class GirdiYutucu : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // A message box the work itself opens takes its answer as usual.
        if (QWidget* m = QApplication::activeModalWidget())
            if (m->objectName() != QLatin1String("frmIlerleme"))
                return QObject::eventFilter(o, e);
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
            return true;
        case QEvent::Close:
            // The frame's or a window's close button waits for the work too.
            if (o->isWidgetType()) {
                e->ignore();
                return true;
            }
            return false;
        default:
            return QObject::eventFilter(o, e);
        }
    }
};

// Short work does not flash a window: it appears once the work has run this long.
constexpr int kGosterMs = 300;
// The frame paints and timers run at least this often while the work goes on.
constexpr int kBoyaMs = 15;

} // namespace

struct Ilerleme::Ic {
    QString metin;
    long long toplam = 0;
    long long tamam = 0;
    QElapsedTimer sure;
    QElapsedTimer sonBoya;
    QPointer<QWidget> pencere;
    QLabel* etiket = nullptr;
    QProgressBar* cubuk = nullptr;
    GirdiYutucu yutucu;
    QPointer<QWidget> odak;

    void pencereyiKur()
    {
        auto* w = new QWidget(frame(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        w->setObjectName(QStringLiteral("frmIlerleme"));
        w->setWindowTitle(QStringLiteral("Lütfen Bekleyiniz"));
        w->setWindowModality(Qt::ApplicationModal);
        w->setAttribute(Qt::WA_DeleteOnClose);
        auto* l = new QVBoxLayout(w);
        etiket = new QLabel(metin, w);
        etiket->setObjectName(QStringLiteral("lblIlerleme"));
        etiket->setMinimumWidth(360);
        etiket->setWordWrap(true);
        cubuk = new QProgressBar(w);
        cubuk->setObjectName(QStringLiteral("barIlerleme"));
        l->addWidget(etiket);
        l->addWidget(cubuk);
        pencere = w;
        guncelle();
        w->adjustSize();
        if (QWidget* f = frame())
            w->move(f->geometry().center() - w->rect().center());
        w->show();
        w->raise();
    }

    void guncelle()
    {
        if (!pencere)
            return;
        etiket->setText(metin);
        if (toplam > 0) {
            // The bar counts in ints; large counts go in thousandths.
            cubuk->setRange(0, 1000);
            cubuk->setValue(int(std::min<long long>(1000, tamam * 1000 / toplam)));
        } else {
            cubuk->setRange(0, 0);
        }
    }

    void boya(bool zorla)
    {
        if (!zorla && sonBoya.isValid() && sonBoya.elapsed() < kBoyaMs)
            return;
        sonBoya.restart();
        if (!pencere && sure.elapsed() >= kGosterMs && qobject_cast<QApplication*>(QCoreApplication::instance()))
            pencereyiKur();
        guncelle();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

Ilerleme::Ilerleme(const QString& metin, long long toplam) : d(new Ic)
{
    d->metin = metin;
    d->toplam = toplam;
    d->sure.start();
    kaydet(metin);
    if (g_acik) {
        // Nested work reports through the window already open.
        return;
    }
    g_acik = this;
    d->odak = QApplication::focusWidget();
    QCoreApplication::instance()->installEventFilter(&d->yutucu);
    // A menu that started the work closes on screen before the work begins.
    d->boya(true);
}

Ilerleme::~Ilerleme()
{
    if (g_acik != this)
        return;
    g_acik = nullptr;
    // What was typed or clicked during the work goes with it.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::instance()->removeEventFilter(&d->yutucu);
    if (d->pencere)
        delete d->pencere.data();
    if (d->odak)
        d->odak->setFocus();
}

void Ilerleme::metin(const QString& yeni)
{
    Ilerleme* hedef = g_acik ? g_acik : this;
    if (hedef->d->metin != yeni)
        kaydet(yeni);
    hedef->d->metin = yeni;
    hedef->d->boya(true);
}

void Ilerleme::toplam(long long yeni)
{
    Ilerleme* hedef = g_acik ? g_acik : this;
    hedef->d->toplam = yeni;
    hedef->d->tamam = 0;
    hedef->d->boya(false);
}

void Ilerleme::adim(long long tamam)
{
    Ilerleme* hedef = g_acik ? g_acik : this;
    hedef->d->tamam = tamam;
    hedef->d->boya(false);
}

void Ilerleme::canli()
{
    Ilerleme* hedef = g_acik ? g_acik : this;
    hedef->d->boya(false);
}

QString Ilerleme::metin() const { return d->metin; }
long long Ilerleme::tamam() const { return d->tamam; }
long long Ilerleme::toplam() const { return d->toplam; }

Ilerleme* Ilerleme::acik() { return g_acik; }

CanliSorgu::CanliSorgu(db::Connection& baglanti) : baglanti_(baglanti)
{
    // SQLite calls back every so many steps of a statement; with no work open it costs nothing.
    sqlite3_progress_handler(
        baglanti_.handle(), 20000,
        [](void*) {
            if (Ilerleme* i = Ilerleme::acik())
                i->canli();
            return 0;
        },
        nullptr);
}

CanliSorgu::~CanliSorgu() { sqlite3_progress_handler(baglanti_.handle(), 0, nullptr, nullptr); }

QStringList ilerlemeKaydi() { return g_kayit; }
void ilerlemeKaydiniSil() { g_kayit.clear(); }

} // namespace ui
