#pragma once
// The about box: the program's name and version.
#include <QWidget>
#include <array>

class QLabel;
class QPushButton;

class frmhakkinda : public QWidget {
    Q_OBJECT
public:
    explicit frmhakkinda(QWidget* parent = nullptr);

    QLabel* Label1;
    std::array<QLabel*, 1> Label3;   // element 0: the version line
    QPushButton* Command1;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool yuklendi_ = false;
};
