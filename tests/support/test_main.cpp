// Test entry: one QApplication for the whole run (the window tests need widgets; the engine
// tests need Qt's SQL plugins), offscreen unless a display is asked for. Started as a test's
// child, the program runs that child's work instead of the tests.
#include "support/child_program.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (testenv::IsChildRun(argc, argv)) {
        int qtArgc = 1; // the work's arguments are not Qt's
        QApplication app(qtArgc, argv);
        testenv::RunChildWork(argc, argv);
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
