#include "controls/editor/HostSettings.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "tests/support/TestHome.h"
#include "workbench/shell/RURereza.h"

#include <gtest/gtest.h>

// The shared controls read the shell's colour scheme and picture folder: the start-up settings step hands them on.
TEST(ShellPublish, SettingsReachTheSharedControls)
{
    RURereza::ResetSharedState();
    RURereza::ColorScheme = QStringLiteral("USER");
    RURereza::PicturesDir = QStringLiteral("\\Pictures\\Autumn\\");
    RURereza::PublishControlSettings();
    EXPECT_EQ(editor::ColorSchemeSetting(), QStringLiteral("USER"));
    EXPECT_EQ(editor::PicturesDir(), QStringLiteral("\\Pictures\\Autumn\\"));
    EXPECT_EQ(ucListBox::picturesDir(), QStringLiteral("\\Pictures\\Autumn\\"));

    RURereza::ColorScheme = QStringLiteral("BLACK");
    RURereza::PublishControlSettings();
    EXPECT_EQ(editor::ColorSchemeSetting(), QStringLiteral("BLACK"));
}
