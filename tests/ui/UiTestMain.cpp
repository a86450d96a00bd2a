#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <clocale>
#include <memory>

#include "support/TempFolder.h"
#include "ui/UiTestSupport.h"
#include "ui/app/KVApp.h"

namespace {

// One QApplication for the whole test program, on the offscreen platform.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Every start registers the desktop integration: into a home of the test's own.
        home_ = std::make_unique<korvane::test::TempDir>();
        const QByteArray home = QFile::encodeName(
            QString::fromStdString(home_->Path()).chopped(1));  // without the closing '/'
        qputenv("HOME", home);
        qputenv("XDG_DATA_HOME", home + "/.local/share");
        qputenv("XDG_CONFIG_HOME", home + "/.config");
        qputenv("XDG_DATA_DIRS", home + "/system");
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
        static int argc = 1;
        static char name[] = "test_ui";
        static char* argv[] = {name, nullptr};
        // As the program starts.
        korvane::CKVApp::PrepareGermanLocale();
        app_ = std::make_unique<QApplication>(argc, argv);
        std::setlocale(LC_NUMERIC, "C");
    }
    void TearDown() override {
        app_.reset();
        home_.reset();
    }

private:
    std::unique_ptr<korvane::test::TempDir> home_;
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] auto* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace
