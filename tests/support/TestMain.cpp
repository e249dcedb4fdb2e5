// Test main: an offscreen QApplication, a temporary program folder in TALVO_HOME, and a scripted modal seam
// so that no test can block on a dialog.
#include "platform/modal/Modal.h"
#include "tests/support/PinnedFonts.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TALVO_BIN"))
        qputenv("TALVO_BIN", TALVO_BIN_DIR);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Talvo"));
    QApplication::setOrganizationName(QStringLiteral("TalvoTests"));
    // Drawn text comes out the same on every machine: the fonts are loaded from known files.
    testsupport::pinApplicationFonts();
    qputenv("TALVO_HOME", testsupport::programFolder().toUtf8());
    // Registry stand-in writes stay inside the temporary area.
    qputenv("XDG_CONFIG_HOME", testsupport::freshFolder(QStringLiteral("config")).toUtf8());
    // Secrets are sealed into files under that folder: no test talks to a desktop keyring.
    qputenv("TALVO_SECRET_STORE", "file");
    modal::ScriptedModal fallback;
    modal::setHandler(&fallback);
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    modal::setHandler(nullptr);
    return rc;
}
