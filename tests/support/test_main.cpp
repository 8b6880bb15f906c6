// Test entry: one QApplication for the whole run (the window tests need widgets; the engine
// tests need Qt's SQL plugins), offscreen unless a display is asked for. Started as a test's
// child, the program runs that child's work instead of the tests.
#include "platform/ado/ado.h"
#include "support/child_program.h"

#include <QApplication>
#include <gtest/gtest.h>

namespace {
// A test that fails between setting a hook and clearing it would leave the hook pointing into its
// own frame for every later test of the process: cleared after each test.
class ClearHooks : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        ado::SetTraceHook(nullptr);
        ado::SetEventHook(nullptr);
    }
};
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (testenv::IsChildRun(argc, argv)) {
        int qtArgc = 1; // the work's arguments are not Qt's
        QApplication app(qtArgc, argv);
        testenv::RunChildWork(argc, argv);
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ClearHooks);
    return RUN_ALL_TESTS();
}
