#include "customers/frmMusteri.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QShowEvent>

frmMusteri::frmMusteri(QWidget* parent) : QWidget(parent) {}
frmMusteri::~frmMusteri() = default;
void frmMusteri::Goster() {}
void frmMusteri::Kontrol(bool) {}
void frmMusteri::KontrolDurum(const QString&) {}
void frmMusteri::bosalt() {}
void frmMusteri::ComboDoldur() {}
void frmMusteri::KisiBul(qint32) {}
bool frmMusteri::eventFilter(QObject* w, QEvent* e) { return QWidget::eventFilter(w, e); }
void frmMusteri::showEvent(QShowEvent* e) { QWidget::showEvent(e); }
