/*
 * Checks that a QApplication exists while the tests run.
 */
#include <gtest/gtest.h>
#include <QApplication>

TEST(Smoke, ApplicationRuns) { EXPECT_NE(QApplication::instance(), nullptr); }
