#pragma once
// Why a file or device could not be used, in Turkish: the operator never meets the
// system's English texts (the system's own text follows in brackets only where no
// Turkish text says it).
#include <QFileDevice>
#include <QString>

namespace ui {

// A system error number (errno).
QString sistemHatasi(int hataNo);

// A failed QFile/QSaveFile call: the error number it left when there is one, else its kind.
QString dosyaHatasi(QFileDevice::FileError tur, int hataNo = 0);

}
