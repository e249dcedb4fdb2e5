/*
 * Tests the colour dialog and its ColorSch.def file. Each test starts and ends with no scheme file
 * in the program folder, so a dialog opened through open() begins from the built-in default
 * scheme. Buttons are pressed with QTest mouse clicks. Colours pushed onto the script's
 * colourAnswers answer the colour dialog, and an invalid QColor answers as a cancel. The last test
 * saves a scheme and then checks the same colours in both the Fennoral scene and a Workbench
 * editor set to USER.
 */
#include "colours/SchemeText.h"
#include "colours/frmColor.h"
#include "controls/editor/HostSettings.h"
#include "controls/ucEditor.h"
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "tests/support/TestHome.h"

#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using fennoral::frmColor;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// The file that OK writes and that opening the dialog reads.
QString schemePath() { return ProgramFolder::path() + QStringLiteral("/ColorSch.def"); }

// Grabs what the widget draws and counts the pixels whose RGB equals c exactly, ignoring alpha.
// The tests only ask whether a colour shows at all, or over a large area.
int countPixels(QWidget *w, const QColor &c)
{
    const QImage img = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (QColor(img.pixel(x, y)).rgb() == c.rgb())
                ++n;
    return n;
}

class Fennoral : public ::testing::Test {
protected:
    // Removing the file on both sides keeps tests from seeing each other's saved schemes.
    void SetUp() override { QFile::remove(schemePath()); }
    void TearDown() override { QFile::remove(schemePath()); }

    // Form_Activate is called directly, so the widget is never shown, yet SchemeText and the
    // preview are filled as on first showing.
    std::unique_ptr<frmColor> open()
    {
        auto w = std::make_unique<frmColor>();
        w->Form_Activate();
        return w;
    }
    void click(frmColor &w, const char *name) { QTest::mouseClick(w.button(QLatin1String(name)), Qt::LeftButton); }

    modal::ScopedScript script;
};

} // namespace

TEST_F(Fennoral, DefaultSchemeIsTheEditorsLightPalette)
{
    EXPECT_EQ(fennoral::DefaultScheme().size(), 122);
    auto w = open();
    EXPECT_EQ(w->SchemeText, fennoral::DefaultScheme());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Editor Color Dialog"));
    // Nothing has changed yet, so there is nothing to save or undo.
    EXPECT_FALSE(w->button(QStringLiteral("cmdOk"))->isEnabled());
    EXPECT_FALSE(w->button(QStringLiteral("cmdBack"))->isEnabled());
    EXPECT_EQ(w->button(QStringLiteral("cmdKeyWrd"))->text(), QStringLiteral("Цвет операторов SELECT и др."));
    EXPECT_TRUE(w->ucEdit()->Text().startsWith(QStringLiteral("CREATE  PROCEDURE op_SyncRegister(\r\n")));
    EXPECT_EQ(w->ucEdit()->ListCount(), 26);
}

TEST_F(Fennoral, ChangesUndoAndRedoEditTheSchemeText)
{
    auto w = open();
    // The last line has no CR LF after it: it is replaced, gets one, and gives no undo.
    script->colourAnswers.push_back(QColor(0, 0, 255));
    click(*w, "cmdComment");
    // Blue (0,0,255) is stored as red + 256*green + 65536*blue = 16711680, after the digits 6 and
    // 0: entry 6, a text colour.
    EXPECT_TRUE(w->SchemeText.endsWith(QStringLiteral("\r\n6016711680\r\n")));
    EXPECT_FALSE(w->button(QStringLiteral("cmdBack"))->isEnabled());
    EXPECT_TRUE(w->button(QStringLiteral("cmdOk"))->isEnabled());

    script->colourAnswers.push_back(QColor(255, 0, 0));
    click(*w, "cmdKeyWrd");
    // Red (255,0,0) gives 255, so entry 1's text line becomes "10" followed by "255".
    EXPECT_TRUE(w->SchemeText.contains(QStringLiteral("\r\n10255\r\n")));
    // The replaced line holds entry 1's built-in text colour 0xFF0000, which is 16711680.
    EXPECT_EQ(w->UndoLine, QStringLiteral("1016711680"));
    ASSERT_TRUE(w->button(QStringLiteral("cmdBack"))->isEnabled());
    // Back swaps the current line with UndoLine, so a second Back redoes the change.
    click(*w, "cmdBack");
    EXPECT_TRUE(w->SchemeText.contains(QStringLiteral("\r\n1016711680\r\n")));
    EXPECT_EQ(w->UndoLine, QStringLiteral("10255"));
    click(*w, "cmdBack");
    EXPECT_TRUE(w->SchemeText.contains(QStringLiteral("\r\n10255\r\n")));

    // A cancelled dialog changes nothing.
    const QString before = w->SchemeText;
    script->colourAnswers.push_back(QColor());
    click(*w, "cmdFon");
    EXPECT_EQ(w->SchemeText, before);

    click(*w, "cmdDefault");
    EXPECT_EQ(w->SchemeText, fennoral::DefaultScheme());
}

TEST_F(Fennoral, SchemeFileIsReadInEitherFormAndSavedSingleByte)
{
    // UTF-16LE with a byte-order mark, blanks inside a line, a two-character line.
    const QString text = QStringLiteral("1 1 255\r\n12\r\n") + fennoral::DefaultScheme().section(QStringLiteral("\r\n"), 0, 3)
                         + QStringLiteral("\r\n");
    // Builds UTF-16LE by hand: the byte-order mark FF FE, then the low byte and the high byte of
    // each character.
    QByteArray utf16("\xFF\xFE", 2);
    for (QChar c : text)
        utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
    writeFile(schemePath(), utf16);
    EXPECT_EQ(fennoral::ReadSchemeFile(schemePath()), text);
    fennoral::SchemeEntry e;
    ASSERT_TRUE(fennoral::ParseSchemeLine(QStringLiteral(" 1 1 255 "), e));
    EXPECT_EQ(e.cls, 1);
    EXPECT_EQ(e.table, 1);
    EXPECT_EQ(e.colour, 255);
    EXPECT_FALSE(fennoral::ParseSchemeLine(QStringLiteral("12"), e));

    auto w = open();
    // The dialog keeps the file's text as it was read, including the short line "12".
    EXPECT_EQ(w->SchemeText, text);
    click(*w, "cmdDefault");
    click(*w, "cmdOk");
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("Colors saved successfully."));
    // The saved file is the default scheme in single bytes, without a byte-order mark.
    EXPECT_EQ(readFile(schemePath()), fennoral::DefaultScheme().toLatin1());

    // A short file is not used: the default scheme stands.
    writeFile(schemePath(), "0116777215\r\n");
    EXPECT_EQ(open()->SchemeText, fennoral::DefaultScheme());
}

TEST_F(Fennoral, FontButtonsStepThePreviewSize)
{
    auto w = open();
    // At size 8 the minus button leaves the size unchanged; from 10 it steps down, and plus steps
    // back up.
    w->ucEdit()->FontSize(8);
    click(*w, "cmdFontM");
    EXPECT_EQ(w->ucEdit()->FontSize(), 8);
    w->ucEdit()->FontSize(10);
    click(*w, "cmdFontM");
    EXPECT_LT(w->ucEdit()->FontSize(), 10);
    const int small = w->ucEdit()->FontSize();
    click(*w, "cmdFontP");
    EXPECT_GT(w->ucEdit()->FontSize(), small);
}

TEST_F(Fennoral, SavedSchemeIsWhatTheMainProgramsEditorShows)
{
    const QColor keyword(200, 30, 100);
    const QColor back(250, 240, 200);
    {
        auto w = open();
        script->colourAnswers.push_back(keyword);
        click(*w, "cmdKeyWrd");
        script->colourAnswers.push_back(back);
        click(*w, "cmdFon");
        EXPECT_GT(countPixels(w->ucEdit(), keyword), 0) << "the preview shows the change at once";
        click(*w, "cmdOk");
    }
    // The keyword colour is 200 + 256*30 + 65536*100 = 6561480, saved after "10" as entry 1's text
    // colour.
    EXPECT_TRUE(readFile(schemePath()).contains("\r\n10" + QByteArray::number(200 + 256 * 30 + 65536 * 100) + "\r\n"));

    // Fennoral's own scene reads it back.
    std::unique_ptr<QWidget> scene(scenes::build(QStringLiteral("fennoral")));
    ASSERT_TRUE(scene);
    auto *preview = scene->findChild<ucEditor *>(QStringLiteral("ucEdit"));
    ASSERT_NE(preview, nullptr);
    // Without a size the grab would have no area in which to find the colours.
    preview->resize(500, 400);
    EXPECT_GT(countPixels(preview, keyword), 0);
    // The background colour must cover a large area, not just a few edge pixels.
    EXPECT_GT(countPixels(preview, back), 1000);

    // The main program's editor with CSCHEMA: USER.
    const QString old = editor::ColorSchemeSetting();
    // LoadColourScheme reads the file only for the Workbench build, a scheme other than 2 and the
    // setting USER. This editor is built as Workbench and asks for scheme 1.
    editor::SetColorSchemeSetting(QStringLiteral("USER"));
    ucEditor main(ControlBuild::Workbench);
    main.resize(500, 300);
    bool refresh = true;
    main.ColorSchema(1, refresh);
    main.Text(QStringLiteral("SELECT name FROM sysobjects\r\n"));
    EXPECT_GT(countPixels(&main, keyword), 0);
    EXPECT_GT(countPixels(&main, back), 1000);
    // With DEFAULT only the built-in palette is used, so the saved keyword colour must disappear.
    editor::SetColorSchemeSetting(QStringLiteral("DEFAULT"));
    main.ColorSchema(1, refresh);
    EXPECT_EQ(countPixels(&main, keyword), 0);
    // Restores the shared setting so later tests see it unchanged.
    editor::SetColorSchemeSetting(old);
}
