// Every test executable runs with a QApplication on the offscreen platform.
#include "platform/Database.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // A listing's first rows are in when its window's button returns: small books list whole.
    db::setFirstRowsWait(-1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
