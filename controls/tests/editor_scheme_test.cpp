// Colour schemes: the built-in tables, reading "ColorSch.def" and when it is read.
#include "controls/editor/ColourScheme.h"
#include "controls/editor/HostSettings.h"
#include "platform/ProgramFolder.h"
#include "tests/support/TestHome.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace editor;

namespace {

// Pads a scheme file past the 50 characters below which it is ignored, with lines that are skipped.
QString padded(const QString &lines)
{
    // The "xx" line and the line of 60 blanks are skipped, yet they put 66 characters ahead of the
    // given lines, so even "11255" gives a 73-character file, past the limit of 50.
    return QStringLiteral("xx\r\n") + QString(60, QLatin1Char(' ')) + QStringLiteral("\r\n") + lines;
}

// Writes the file where LoadColourScheme looks for it when the setting is "USER".
void writeDef(const QString &text)
{
    testsupport::writeFile(ProgramFolder::file(QStringLiteral("\\ColorSch.def")), text.toUtf8());
}

// Clears the setting and deletes the file when the test's scope ends, so later tests start from
// the built-in tables even when this one returns early.
struct SettingGuard {
    ~SettingGuard()
    {
        SetColorSchemeSetting(QString());
        QFile::remove(ProgramFolder::file(QStringLiteral("\\ColorSch.def")));
    }
};

} // namespace

TEST(EditorScheme, BuiltInTables)
{
    const ColourScheme light = ColourScheme::BuiltIn(1);
    EXPECT_EQ(light.text[1], 0xFF0000u);  // keywords blue
    EXPECT_EQ(light.text[3], 0x0000FFu);  // strings red
    EXPECT_EQ(light.text[10], 0x000080u);
    EXPECT_EQ(light.back[0], 0xFFFFFFu);
    EXPECT_EQ(light.back[1], 0xC0FFFFu);
    // The high bit marks a system colour index rather than an RGB value; the low bits give 0x16.
    EXPECT_EQ(light.back[3], 0x80000016u); // system colour 22
    EXPECT_EQ(light.back[8], 0x00FF00u);
    EXPECT_EQ(light.back[9], 0u);

    const ColourScheme dark = ColourScheme::BuiltIn(2);
    EXPECT_EQ(dark.text[0], 0xFFFFFFu);
    EXPECT_EQ(dark.text[3], 0x396BFFu);
    EXPECT_EQ(dark.back[0], 0x000000u);
    EXPECT_EQ(dark.back[1], 0x755555u);
    EXPECT_EQ(dark.back[6], 0x757565u);

    // Every number but 2 is the light scheme.
    EXPECT_EQ(ColourScheme::BuiltIn(7).back, light.back);
    // Scheme 0 is not a dark scheme, so it falls into the light case like 7.
    EXPECT_EQ(ColourScheme::BuiltIn(0).text, light.text);

    // The command library and the scheme editor have two other dark backgrounds; the help viewer no dark scheme.
    for (ControlBuild b : {ControlBuild::CommandLibrary, ControlBuild::SchemeEditor}) {
        const ColourScheme d = ColourScheme::BuiltIn(2, b);
        EXPECT_EQ(d.back[1], 0x353535u);
        EXPECT_EQ(d.back[6], 0xC0C0C0u);
        EXPECT_EQ(d.back[4], dark.back[4]);
        EXPECT_EQ(d.text, dark.text);
    }
    EXPECT_EQ(ColourScheme::BuiltIn(2, ControlBuild::HelpViewer).back, light.back);
}

// Each line reads as slot digit, table character, value: a second character of '1' selects the
// background table, any other one the text table. The value is trimmed and parsed, so "61 12345"
// sets background 6 to 12345 and "3016711680" sets text 3 to 16711680.
TEST(EditorScheme, DefFileLines)
{
    struct Case {
        const char *name;
        QString file;
        bool back;
        int entry;
        forms::Color expected;
    };
    // The light background slot 1, which the table keeps whenever a line is rejected.
    const forms::Color lightCur = 0xC0FFFF;
    const std::vector<Case> cases = {
        {"short file ignored", QStringLiteral("11255\r\n"), true, 1, lightCur},
        {"same line in a long file", padded(QStringLiteral("11255\r\n")), true, 1, 255},
        {"last line without CR LF", padded(QStringLiteral("11255")), true, 1, lightCur},
        {"blank before the digit", padded(QStringLiteral("  11255  \r\n")), true, 1, 255},
        {"text table with 0", padded(QStringLiteral("3016711680\r\n")), false, 3, 16711680},
        {"any other second character is text", padded(QStringLiteral("3x65280\r\n")), false, 3, 65280},
        {"background value trimmed again", padded(QStringLiteral("61 12345\r\n")), true, 6, 12345},
        {"later line wins", padded(QStringLiteral("0112\r\n0134\r\n")), true, 0, 34},
        {"slot 9 of the background", padded(QStringLiteral("91777\r\n")), true, 9, 777},
        {"two characters skipped", padded(QStringLiteral("11\r\n")), true, 1, lightCur},
        {"not a digit skipped", padded(QStringLiteral("x1255\r\n")), true, 1, lightCur},
        {"not a number skipped", padded(QStringLiteral("11red\r\n")), true, 1, lightCur},
        {"system colour as signed number", padded(QStringLiteral("21-2147483626\r\n")), true, 2, 0x80000016},
    };
    for (const Case &c : cases) {
        // A fresh light scheme per case keeps one case's writes out of the next.
        ColourScheme s = ColourScheme::BuiltIn(1);
        s.ApplyDefFile(c.file);
        EXPECT_EQ(c.back ? s.back[size_t(c.entry)] : s.text[size_t(c.entry)], c.expected) << c.name;
    }
    // Untouched entries keep the light values.
    ColourScheme s = ColourScheme::BuiltIn(1);
    // Slot 1 of the background is the only entry this line changes; the text table and background
    // 0 must stay as built.
    s.ApplyDefFile(padded(QStringLiteral("11255\r\n")));
    EXPECT_EQ(s.text, ColourScheme::BuiltIn(1).text);
    EXPECT_EQ(s.back[0], 0xFFFFFFu);
}

// The file's values apply only for light schemes in the workbench build and only when the setting
// is exactly "USER".
TEST(EditorScheme, FileReadOnlyWhenSettingIsUser)
{
    SettingGuard guard;
    writeDef(padded(QStringLiteral("11255\r\n4016711680\r\n")));

    EXPECT_EQ(LoadColourScheme(1, ControlBuild::Workbench, QStringLiteral("DEFAULT")).back[1], 0xC0FFFFu);
    // The comparison is case-sensitive: "user" leaves the file unread.
    EXPECT_EQ(LoadColourScheme(1, ControlBuild::Workbench, QStringLiteral("user")).back[1], 0xC0FFFFu);
    const ColourScheme user = LoadColourScheme(1, ControlBuild::Workbench, QStringLiteral("USER"));
    EXPECT_EQ(user.back[1], 255u);
    EXPECT_EQ(user.text[4], 16711680u);
    // Scheme 7 is light, and reads the file too.
    EXPECT_EQ(LoadColourScheme(7, ControlBuild::Workbench, QStringLiteral("USER")).back[1], 255u);
    // The dark scheme never reads it, nor do the other builds.
    EXPECT_EQ(LoadColourScheme(2, ControlBuild::Workbench, QStringLiteral("USER")).back[1], 0x755555u);
    // Each of the other builds keeps the built-in light value even with "USER".
    EXPECT_EQ(LoadColourScheme(1, ControlBuild::CommandLibrary, QStringLiteral("USER")).back[1], 0xC0FFFFu);
    EXPECT_EQ(LoadColourScheme(1, ControlBuild::SchemeEditor, QStringLiteral("USER")).back[1], 0xC0FFFFu);
    EXPECT_EQ(LoadColourScheme(1, ControlBuild::HelpViewer, QStringLiteral("USER")).back[1], 0xC0FFFFu);

    // A missing file leaves the light values.
    QFile::remove(ProgramFolder::file(QStringLiteral("\\ColorSch.def")));
    // With no file present, loading leaves the built-in light values unchanged.
    EXPECT_EQ(LoadColourScheme(1, ControlBuild::Workbench, QStringLiteral("USER")).back[1], 0xC0FFFFu);
}
