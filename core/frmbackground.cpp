/*
 * Draws a white page with a large firm name and four thin rules below it. The constructor builds
 * the children with fixed positions and heights, and the resize handler then recentres the label
 * and fits the rules to it, so horizontal placement follows the window while vertical placement
 * stays as built.
 */
#include "core/frmbackground.h"

#include "core/Uygulama.h"
#include "platform/Windows.h"

#include <QFont>
#include <QFrame>
#include <QLabel>

frmbackground::frmbackground(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmbackground"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);

    // The text is set once, when the window is made, and not refreshed afterwards.
    Label1 = new QLabel(FirmaAdi + QStringLiteral("\n") + QStringLiteral(" YTL Bilgi Sistemi"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    QFont f(QStringLiteral("Liberation Sans"), 36);
    f.setBold(true);
    Label1->setFont(f);
    Label1->setGeometry(0, ui::twipsToPixels(2700), ui::twipsToPixels(10155), ui::twipsToPixels(1815));

    const int ust[4] = {4620, 4680, 4740, 4800};
    for (int i = 0; i < 4; ++i) {
        auto* cizgi = new QFrame(this);
        cizgi->setObjectName(QStringLiteral("Line1"));
        cizgi->setFrameShape(QFrame::HLine);
        cizgi->setFrameShadow(QFrame::Plain);
        cizgi->setLineWidth(1);
        // This x and width last until the first resize event, which replaces both; y and the
        // height of 1 are kept.
        cizgi->setGeometry(ui::twipsToPixels(840), ui::twipsToPixels(ust[i]), ui::twipsToPixels(8640 - 840), 1);
        Line1[i] = cizgi;
    }
}

void frmbackground::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // Centres the label: 600 wide in a window of 1000, it lands at x = 200. It must move before
    // the loop, which copies its new x.
    Label1->move((width() - Label1->width()) / 2, Label1->y());
    for (QFrame* cizgi : Line1)
        cizgi->setGeometry(Label1->x(), cizgi->y(), Label1->width(), cizgi->height());
}
