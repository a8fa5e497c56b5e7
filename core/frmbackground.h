#pragma once
// The background window: the firm name painted beneath the working windows.
#include <QWidget>
#include <array>

class QFrame;
class QLabel;

class frmbackground : public QWidget {
    Q_OBJECT
public:
    explicit frmbackground(QWidget* parent = nullptr);

    QLabel* Label1;
    std::array<QFrame*, 4> Line1;   // elements 0 to 3, each named "Line1"

protected:
    void resizeEvent(QResizeEvent* e) override;
};
