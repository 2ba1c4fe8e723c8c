#pragma once
// One QApplication for the window tests, and a fresh application context and a clean settings file
// per test.

#include "core/base/AppContext.h"
#include "core/base/Registry.h"

#include <QApplication>
#include <gtest/gtest.h>

inline QApplication& formsTestApp() {
    static int argc = 1;
    static char name[] = "core_forms_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = QApplication::instance()
                                   ? qobject_cast<QApplication*>(QApplication::instance())
                                   : new QApplication(argc, argv);
    return *app;
}

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        formsTestApp();
        UserSettings().removeSection(QString());
    }

    TAppContext context;
};
