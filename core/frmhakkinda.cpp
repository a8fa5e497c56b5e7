/*
 * Shows the program's name, a version line and a close button stacked in one column. The
 * constructor builds the widgets, while placement and the final version text wait for the first
 * show, when the box may already sit inside an MDI frame. The button simply closes the widget.
 */
#include "core/frmhakkinda.h"

#include "core/Baslangic.h"
#include "core/Genel.h"

#include <QFont>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

frmhakkinda::frmhakkinda(QWidget* parent)
    : QWidget(parent, Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmhakkinda"));
    setWindowTitle(QStringLiteral("Bilgi"));

    Label1 = new QLabel(QStringLiteral("Doruval Bilgi Sistemi"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont f = Label1->font();
    f.setPointSize(24);
    Label1->setFont(f);

    Label3[0] = new QLabel(QStringLiteral("Mart 2005"), this);
    Label3[0]->setObjectName(QStringLiteral("Label3"));
    Label3[0]->setAlignment(Qt::AlignCenter);

    Command1 = new QPushButton(QStringLiteral("&Çıkış"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);

    auto* l = new QVBoxLayout(this);
    l->addSpacing(20);
    l->addWidget(Label1);
    l->addStretch(1);
    l->addWidget(Label3[0]);
    l->addStretch(2);
    l->addWidget(Command1, 0, Qt::AlignHCenter);
}

void frmhakkinda::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // A window can be shown repeatedly, for instance after being hidden; the flag keeps a later
    // show from placing it again.
    if (yuklendi_)
        return;
    yuklendi_ = true;
    // Runs before the frame is fixed below, because the size read there is the one that gets
    // frozen.
    FormOrtala(this, 5205, 6405);
    // A fixed dialog border: the box keeps the size it was given.
    if (auto* cerceve = qobject_cast<QMdiSubWindow*>(parentWidget()))
        cerceve->setFixedSize(cerceve->size());
    // Replaces the constructor's placeholder text with the version constants.
    Label3[0]->setText(QStringLiteral("Versiyon: ") + QString::number(SurumAna) + QStringLiteral(".")
                       + QString::number(SurumAra) + QStringLiteral(". Yapım:") + QString::number(SurumYapim));
}
