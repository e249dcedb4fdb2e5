// Show authoring on the state record, without a window: page option writes, recent-use lists, saving, new shows
// from picture lists, insertions, measures and picture comments.
#include "controls/LvButton.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/ClipboardShow.h"
#include "viewer/authoring/DesignMode.h"
#include "viewer/authoring/Measures.h"
#include "viewer/authoring/MenuText.h"
#include "viewer/authoring/NewShow.h"
#include "viewer/authoring/PageLineEdit.h"
#include "viewer/authoring/PictComments.h"
#include "viewer/authoring/ShowAuthoring.h"
#include "viewer/authoring/frmDoFirst.h"
#include "viewer/authoring/frmEdit.h"
#include "controls/ucEditor.h"
#include "viewer/authoring/ShowInsert.h"
#include "viewer/authoring/SpecNumber.h"
#include "viewer/player/ScriptFormat.h"
#include "viewer/player/ShowSave.h"
#include "viewer/frmFont.h"
#include "viewer/tests/PopupAnswers.h"
#include "viewer/frmHelp.h"
#include "viewer/player/ShowPlayer.h"

#include <QAction>
#include <QClipboard>
#include <QImageReader>
#include "platform/system/Clipboard.h"
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSet>
#include <cmath>
#include <gtest/gtest.h>

using namespace viewer;

namespace {
// Every script, list and history in these tests uses CR LF as its line separator, so the expected
// texts are built with it too.
const QString CRLF = QStringLiteral("\r\n");

// Joins the lines and adds one more CR LF, so every line, the last included, ends with a line
// break: lines({"a", "b"}) gives "a\r\nb\r\n".
QString lines(const QStringList &l)
{
    return l.join(CRLF) + CRLF;
}

// The text of the line a 1-based position points into.
QString lineAt(const QString &script, int pos)
{
    // Positions are 1-based, like PageLinePos and ScriptPos in the state, so 0 and anything past
    // the last character give an empty string.
    if (pos < 1 || pos > script.size())
        return QString();
    // Searching back from the 0-based index pos - 2 finds the CR LF that ends the previous line,
    // and adding 2 steps past it. For "::T\r\na.jpg\r\nb.jpg\r\n" and pos 6, the search finds
    // index 3, so the line starts at index 5.
    const int start = int(script.lastIndexOf(CRLF, pos - 2)) + 2;
    // Searching forward from the character's own 0-based index finds the end of its line. In the
    // same example this is index 10, so mid(5, 5) is "a.jpg". A last line without a line end runs
    // to the end of the script.
    const int eol = int(script.indexOf(CRLF, pos - 1));
    return script.mid(start, (eol < 0 ? script.size() : eol) - start);
}

// A state record set up as if a script were loaded with a page on show, ready for the authoring
// functions under test.
struct DesignState {
    ViewerState s;
    explicit DesignState(const QString &script, int pageLinePos = 1, int scriptPos = 0)
    {
        s.ShowScript = script;
        s.PageLinePos = pageLinePos;
        // By default ScriptPos is the 1-based start of the line after the page line: the index of
        // that line's CR LF, plus 1 for 1-based counting, plus 2 for the CR LF. For
        // lines({"a.jpg", "b.jpg"}) and page 1, the CR LF is at 5, which gives 8, the "b" of
        // "b.jpg".
        s.ScriptPos = scriptPos > 0 ? scriptPos : int(script.indexOf(CRLF, qMax(0, pageLinePos - 1))) + 3;
        // Design mode is switched on, because option writes are refused with Protected while it is
        // off.
        s.mnuDesign.Checked = true;
    }
};

// Sets the default locale to one with a decimal comma for the life of the object and restores the
// previous default in the destructor. The tests use it to show that script numbers keep a decimal
// point.
struct GermanLocale {
    // The member initializer runs before the constructor body, so the old default is captured
    // before it is replaced.
    QLocale old = QLocale();
    GermanLocale() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    ~GermanLocale() { QLocale::setDefault(old); }
};
} // namespace

// Numbers are rounded half to even at the given number of decimals, trailing zeros are cut ("1",
// "0.5"), a value that rounds to zero carries no minus sign, and the separator is a point although
// the German locale is active.
TEST(SpecNumber, HalfToEvenWithPointInAnyLocale)
{
    GermanLocale german;
    struct Case { double v; int d; const char *out; };
    const Case cases[] = {
        {0.125, 2, "0.12"}, {0.375, 2, "0.38"}, {2.5, 0, "2"}, {3.5, 0, "4"}, {-0.19, 2, "-0.19"},
        {-0.001, 2, "0"},   {1.0, 2, "1"},      {0.5, 3, "0.5"}, {1234567.891, 2, "1234567.89"}, {0.0625, 3, "0.062"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SpecNumber(c.v, c.d), QLatin1String(c.out)) << c.v << " to " << c.d;
    // Values that are not finite are written as "0" rather than as text such as "nan" or "inf".
    EXPECT_EQ(SpecNumber(std::nan(""), 2), QStringLiteral("0"));
    EXPECT_EQ(SpecNumber(INFINITY, 2), QStringLiteral("0"));
}

TEST(PageLineOptions, WritesReplacesAndRefuses)
{
    // A page line of 255 characters: a backslash, 250 letters and ".jpg". The case below expects
    // an option not to be written onto such a line.
    const QString longLine = QStringLiteral("\\") + QString(250, QLatin1Char('x')) + QStringLiteral(".jpg");
    struct Case {
        QString script; QString key; QString value; OptionWrite result; QString out;
    };
    // The cases cover the following: an existing key is found case-insensitively and rewritten
    // with the spelling passed in; a missing key is appended after one space; a value in brackets
    // is replaced whole while other options stay; an unclosed brace or an empty value writes
    // nothing; values with a brace or any line break are refused; non-ASCII text is kept.
    const Case cases[] = {
        {lines({"a.jpg {$BACK=5}", "b.jpg"}), "$back=", "7", OptionWrite::Written, lines({"a.jpg {$back=7}", "b.jpg"})},
        {lines({"a.jpg", "b.jpg"}), "$back=", "7", OptionWrite::Written, lines({"a.jpg {$back=7}", "b.jpg"})},
        {lines({"a.jpg {$back=(F1|2|3|4+)} {$Color=2}", "b.jpg"}), "$back=", "def", OptionWrite::Written,
         lines({"a.jpg {$back=def} {$Color=2}", "b.jpg"})},
        {lines({"a.jpg {$back=5", "b.jpg"}), "$back=", "7", OptionWrite::NotWritten, lines({"a.jpg {$back=5", "b.jpg"})},
        {lines({longLine, "b.jpg"}), "$back=", "7", OptionWrite::NotWritten, lines({longLine, "b.jpg"})},
        {lines({"a.jpg", "b.jpg"}), "$text=", "x}y", OptionWrite::Refused, lines({"a.jpg", "b.jpg"})},
        {lines({"a.jpg", "b.jpg"}), "$text=", "one\r\ntwo", OptionWrite::Refused, lines({"a.jpg", "b.jpg"})},
        {lines({"a.jpg", "b.jpg"}), "$text=", "lone\nbreak", OptionWrite::Refused, lines({"a.jpg", "b.jpg"})},
        {lines({"a.jpg", "b.jpg"}), "$back=", "", OptionWrite::NotWritten, lines({"a.jpg", "b.jpg"})},
        {lines({"\\Ёлка 🎄.jpg {$text=старый}", "b.jpg"}), "$TEXT=", "новый", OptionWrite::Written,
         lines({"\\Ёлка 🎄.jpg {$TEXT=новый}", "b.jpg"})},
    };
    for (const Case &c : cases) {
        // A new answer script for each case, so the MsgBox count below starts from zero every
        // time.
        modal::ScopedScript answers;
        DesignState d(c.script);
        EXPECT_EQ(ApplyLineOption(d.s, c.key, c.value), c.result) << c.script.toStdString();
        EXPECT_EQ(d.s.ShowScript, c.out);
        EXPECT_EQ(d.s.ScriptChanged, c.result == OptionWrite::Written);
        // Whatever happens to the page line, ScriptPos must still point at the start of the
        // following line. A write that lengthens the page line moves it by the added length.
        EXPECT_EQ(lineAt(d.s.ShowScript, d.s.ScriptPos), QStringLiteral("b.jpg")) << "ScriptPos left its line";
        EXPECT_EQ(d.s.PageLinePos, 1);
        // Only a refused value brings up a message box. NotWritten and Written are silent.
        EXPECT_EQ(answers->count(QStringLiteral("MsgBox")), c.result == OptionWrite::Refused ? 1 : 0);
    }
}

TEST(PageLineOptions, ShiftsTheNextLineAndWritesTheSameKeyOnce)
{
    DesignState d(lines({"::T", "a.jpg", "b.jpg"}), 6);
    // "::T\r\n" is 5 characters, so the page line "a.jpg" starts at 6 and its CR LF is at 0-based
    // index 10, which gives ScriptPos 10 + 3 = 13.
    EXPECT_EQ(d.s.ScriptPos, 13);
    ASSERT_EQ(ApplyLineOption(d.s, QStringLiteral("$back="), QStringLiteral("7")), OptionWrite::Written);
    // " {$back=7}" adds 10 characters, so 13 becomes 23.
    EXPECT_EQ(d.s.ScriptPos, 23); // the line grew by " {$back=7}"
    // Writing the same key again replaces its value in place, so no second "{$back=" appears. The
    // value grows from 1 to 8 characters, and ScriptPos moves by those 7 more characters.
    ASSERT_EQ(ApplyLineOption(d.s, QStringLiteral("$back="), QStringLiteral("12632256")), OptionWrite::Written);
    EXPECT_EQ(d.s.ShowScript, lines({"::T", "a.jpg {$back=12632256}", "b.jpg"}));
    EXPECT_EQ(lineAt(d.s.ShowScript, d.s.ScriptPos), QStringLiteral("b.jpg"));
    EXPECT_EQ(lineAt(d.s.ShowScript, d.s.PageLinePos), QStringLiteral("a.jpg {$back=12632256}"));
}

TEST(PageLineOptions, ProtectedOutsideDesignMode)
{
    modal::ScopedScript answers;
    DesignState d(lines({"a.jpg", "b.jpg"}));
    d.s.mnuDesign.Checked = false;
    // With design mode off the script, ScriptPos and the changed flag are left alone, and the
    // fixed protection message is shown once.
    EXPECT_EQ(ApplyLineOption(d.s, QStringLiteral("$back="), QStringLiteral("7")), OptionWrite::Protected);
    EXPECT_EQ(d.s.ShowScript, lines({"a.jpg", "b.jpg"}));
    EXPECT_EQ(d.s.ScriptPos, 8);
    EXPECT_FALSE(d.s.ScriptChanged);
    ASSERT_EQ(answers->count(QStringLiteral("MsgBox")), 1);
    EXPECT_EQ(answers->lastPrompt(), QStringLiteral("Show script is protected from changes. Changes are not applied."));
    // The test expects a script this short to count as no loaded show, so the second refused write
    // shows no message.
    d.s.ShowScript = QStringLiteral("ab"); // no script loaded: no message
    ApplyLineOption(d.s, QStringLiteral("$back="), QStringLiteral("7"));
    EXPECT_EQ(answers->count(QStringLiteral("MsgBox")), 1);
}

TEST(PageLineOptions, FortyThousandLineScriptEditedAtItsEnd)
{
    QStringList l;
    for (int i = 0; i < 40000; ++i)
        l << QStringLiteral("\\p%1.jpg").arg(i);
    const QString script = lines(l);
    // lastIndexOf gives a 0-based index; adding 1 makes it the 1-based PageLinePos. The page line
    // is the second-to-last of the 40000, so the write lands near the end of a large script.
    DesignState d(script, int(script.lastIndexOf(QStringLiteral("\\p39998.jpg"))) + 1);
    ASSERT_EQ(ApplyLineOption(d.s, QStringLiteral("$Color="), QStringLiteral("2")), OptionWrite::Written);
    EXPECT_EQ(lineAt(d.s.ShowScript, d.s.PageLinePos), QStringLiteral("\\p39998.jpg {$Color=2}"));
    EXPECT_EQ(lineAt(d.s.ShowScript, d.s.ScriptPos), QStringLiteral("\\p39999.jpg"));
    // Only the end of the script was touched; its first thousand characters are unchanged.
    EXPECT_TRUE(d.s.ShowScript.startsWith(script.left(1000)));
}

TEST(RecentLists, PushDeduplicatesAndCuts)
{
    QString list = lines({"one", "Two", "three"});
    // A match is found case-insensitively, taken out of its old place and put first with the new
    // spelling, so "Two" is replaced by "two" rather than being kept twice.
    PushRecent(list, QStringLiteral("two"));
    EXPECT_EQ(list, lines({"two", "one", "three"}));
    PushRecent(list, QStringLiteral("three"));
    EXPECT_EQ(list, lines({"three", "two", "one"}));
    // An empty entry leaves the list as it was.
    PushRecent(list, QString());
    EXPECT_EQ(list, lines({"three", "two", "one"}));

    QString big;
    for (int i = 0; i < 300; ++i)
        PushRecent(big, QStringLiteral("entry%1").arg(i, 3, 10, QLatin1Char('0')));
    EXPECT_LE(big.size(), 2000);
    EXPECT_GE(big.size(), 1500);
    EXPECT_TRUE(big.startsWith(QStringLiteral("entry299\r\n")));
    EXPECT_TRUE(big.endsWith(CRLF));
}

TEST(RecentLists, RememberedBackgroundsColoursAndFrames)
{
    ViewerState s;
    s.CurLine = QStringLiteral("\\a.jpg");
    s.BackSpec = QStringLiteral("255");
    // A plain colour number goes to the background history.
    RememberBack(s);
    s.BackSpec = QStringLiteral("(F1|2|3|4+)");
    // A colour style of the form "(F…+)" is expected to appear in neither history.
    RememberBack(s);
    s.BackSpec = QStringLiteral("(10|20|30|40|1)");
    // A five-part rectangle spec goes to the gradient history, which starts with the page line
    // (CurLine) it belongs to.
    RememberBack(s);
    EXPECT_EQ(s.BackHistory, lines({"255"}));
    EXPECT_EQ(s.GradientHistory, lines({"\\a.jpg", "(10|20|30|40|1)"}));
    s.BackSpec = QStringLiteral("(1|1|1|1|1)");
    RememberBack(s);
    // Another spec for the same page goes in just after the page line, newest first.
    EXPECT_EQ(s.GradientHistory, lines({"\\a.jpg", "(1|1|1|1|1)", "(10|20|30|40|1)"}));
    s.CurLine = QStringLiteral("\\b.jpg");
    RememberBack(s);
    // Once the page line differs, the gradient history starts again with the new page and only the
    // current spec.
    EXPECT_EQ(s.GradientHistory, lines({"\\b.jpg", "(1|1|1|1|1)"}));

    s.TextFrameNo = 4;
    s.TextColorNo = 11;
    RememberColors(s);
    // The frame number and colour number are stored together as "frame,colour".
    EXPECT_EQ(s.ColorHistory, lines({"4,11"}));
    s.BagetSpec = QStringLiteral("\\BackGrnd\\Baget\\!Gold.jpg");
    RememberBaget(s);
    s.BagetSpec = QStringLiteral("\\BackGrnd\\Baget\\|Oak.jpg");
    RememberBaget(s);
    // Frames are remembered by bare file name, with the folder and the leading "!" or "|"
    // alignment mark removed, newest first.
    EXPECT_EQ(s.BagetHistory, lines({"Oak.jpg", "Gold.jpg"}));
}

TEST(PageLineOptions, BackgroundSpecsAndFrameAlignment)
{
    // A colour becomes "(F" red "|" green "|" blue "|" style "+)" with red in the low byte:
    // 0x102030 gives red 0x30 = 48, green 0x20 = 32, blue 0x10 = 16. Style 0 keeps the bare colour
    // number.
    EXPECT_EQ(BackSpecForColor(255, 2), QStringLiteral("(F255|0|0|2+)"));
    EXPECT_EQ(BackSpecForColor(0x102030, 1), QStringLiteral("(F48|32|16|1+)"));
    EXPECT_EQ(BackSpecForColor(255, 0), QStringLiteral("255"));
    struct Case { const char *in; BagetAlign a; const char *out; };
    // The alignment mark goes just after the last backslash, or at the front of a bare name: "!"
    // for ToPicture, "|" for Original and no mark for ToWindow. Any old mark is replaced. A name
    // of the form "\!digit" keeps its mark, and an empty spec stays empty.
    const Case cases[] = {
        {"\\BackGrnd\\Baget\\|Gold.jpg", BagetAlign::ToPicture, "\\BackGrnd\\Baget\\!Gold.jpg"},
        {"\\BackGrnd\\Baget\\!Gold.jpg", BagetAlign::Original, "\\BackGrnd\\Baget\\|Gold.jpg"},
        {"\\BackGrnd\\Baget\\!Gold.jpg", BagetAlign::ToWindow, "\\BackGrnd\\Baget\\Gold.jpg"},
        {"Gold.jpg", BagetAlign::ToPicture, "!Gold.jpg"},
        {"\\!3", BagetAlign::ToWindow, "\\!3"}, // a built-in frame keeps its mark
        {"\\!3", BagetAlign::Original, "\\!3"},
        {"", BagetAlign::Original, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AlignBagetSpec(QString::fromUtf8(c.in), c.a), QString::fromUtf8(c.out)) << c.in;
}

TEST(ShowSaving, RoundTripKeepsKaraokeAndNotes)
{
    const QString file = lines({"$PATH:", "::Title {$pic=\\a.jpg}", "$KAR{", "la la", "}", "\\a.jpg", "", "$Notes",
                                "/\\: ptr{", "text}"});
    QString script = file;
    QString kar, notes;
    // The karaoke block and the notes tail are cut out of the file text into their own strings, as
    // when a show is loaded.
    ASSERT_TRUE(TakeKaraokeBlock(script, kar));
    CutNotesTail(script, notes);
    ViewerState s;
    s.ShowScript = script;
    s.KarBlock = kar;
    s.NotesTail = notes;
    // Putting the three parts together again must give back the file exactly.
    EXPECT_EQ(ComposeShowFile(s), file);

    s.NotesTail = QStringLiteral("abcd");
    // A four-character notes tail is dropped when the file is composed, while a five-character one
    // is written.
    EXPECT_FALSE(ComposeShowFile(s).contains(QStringLiteral("$Notes")));
    s.NotesTail = QStringLiteral("abcde");
    // The notes go after an empty line and a "$Notes" line, and nothing is added after them.
    EXPECT_TRUE(ComposeShowFile(s).endsWith(QStringLiteral("\\a.jpg\r\n\r\n$Notes\r\nabcde")));

    ViewerState plain;
    plain.ShowScript = lines({"$REM KRK", "\\a.jpg"});
    // A script without a karaoke block or notes is written unchanged.
    EXPECT_EQ(ComposeShowFile(plain), plain.ShowScript);
    plain.ShowScript = QStringLiteral("\\a.jpg"); // no line end at the end: notes still on their own line
    plain.NotesTail = QStringLiteral("notes");
    EXPECT_EQ(ComposeShowFile(plain), QStringLiteral("\\a.jpg\r\n\r\n$Notes\r\nnotes"));
}

TEST(ShowSaving, ReadOnlyFileReplacedFailureKeepsFlag)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("save"));
    const QString path = dir + QStringLiteral("/show.q7m");
    testsupport::writeFile(path, "old\r\n");
    // The existing file is made read-only, yet the save below is still expected to replace it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadUser);
    ViewerState s;
    s.ShowScript = lines({"$PATH:", "\\a.jpg {$back=7}"});
    s.ScriptChanged = true;
    modal::ScopedScript answers;
    ASSERT_TRUE(SaveShowScript(s, path));
    EXPECT_EQ(QString::fromUtf8(testsupport::readFile(path)), s.ShowScript);
    EXPECT_FALSE(s.ScriptChanged);
    // The success message is the path, an empty line and the fixed text.
    EXPECT_EQ(answers->lastPrompt(), path + QStringLiteral("\r\n\r\nCurrent Picture Show saved successfully."));

    s.ScriptChanged = true;
    const QString missing = dir + QStringLiteral("/no/such/folder/show.q7m");
    // A failed save leaves ScriptChanged set, so the show still counts as unsaved.
    EXPECT_FALSE(SaveShowScript(s, missing));
    EXPECT_TRUE(s.ScriptChanged);
    // The failure message starts with the path on its own line and is followed by a reason.
    EXPECT_TRUE(answers->lastPrompt().startsWith(missing + CRLF));
    EXPECT_GT(answers->lastPrompt().size(), missing.size() + 2); // the reason is given
    EXPECT_FALSE(SaveShowScript(s, dir)); // a folder is no show file
    EXPECT_TRUE(s.ScriptChanged);
}

TEST(ShowSaving, SaveAsNamesAndQuickSaveNames)
{
    // ".q7m" is added unless the name already ends in it, in any letter case. A name that is only
    // ".q7m" still gets the extension.
    EXPECT_EQ(SaveAsFileName(QStringLiteral("c:\\x\\show")), QStringLiteral("c:\\x\\show.q7m"));
    EXPECT_EQ(SaveAsFileName(QStringLiteral("c:\\x\\show.Q7M")), QStringLiteral("c:\\x\\show.Q7M"));
    EXPECT_EQ(SaveAsFileName(QStringLiteral(".q7m")), QStringLiteral(".q7m.q7m"));

    QSet<QString> files{QStringLiteral("d:\\p\\img_4.bmp")};
    // Quick-save names are checked through this callback. Only "img_4.bmp" is reported as
    // existing.
    const auto exists = [&](const QString &f) { return files.contains(f); };
    struct Case { const char *last; const char *next; };
    // The number after the last underscore goes up by one, skipping names the callback reports. So
    // "img_3" gives "img_5", because "img_4.bmp" exists. The extension is written as ".BMP".
    // Without an underscore in the file name "_1" is added; text after the underscore that is not
    // a number gives "_1"; an underscore in a folder name does not count; a double underscore
    // shrinks to one. Without an extension the result is empty.
    const Case cases[] = {
        {"d:\\p\\img_3.BMP", "d:\\p\\img_5.BMP"},   {"d:\\p\\img_5.BMP", "d:\\p\\img_6.BMP"},
        {"d:\\p\\img.BMP", "d:\\p\\img_1.BMP"},     {"d:\\p\\my_photo.BMP", "d:\\p\\my_1.BMP"},
        {"d:\\my_dir\\img.BMP", "d:\\my_dir\\img_1.BMP"}, {"d:\\p\\a__1.bmp", "d:\\p\\a_2.BMP"},
        {"noext", ""}, {"x", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NextQuickSaveName(QString::fromUtf8(c.last), exists), QString::fromUtf8(c.next)) << c.last;
}

TEST(NewShowFromList, RelativeAbsoluteAndTemplates)
{
    const QString list = lines({"C:\\Album\\Pics\\a.jpg", "C:\\Album\\Pics\\b.jpg"});
    // The folder of the listed pictures, without a trailing separator. A bare file name, or a list
    // that starts with an empty line, gives no folder.
    EXPECT_EQ(NewShowPictureFolder(list), QStringLiteral("C:\\Album\\Pics"));
    EXPECT_EQ(NewShowPictureFolder(QStringLiteral("a.jpg\r\n")), QString());
    EXPECT_EQ(NewShowPictureFolder(QStringLiteral("\r\nx")), QString());
    // No file is reported as existing, so no extra text page is found and textFiles stays empty.
    const auto none = [](const QString &) { return false; };
    const QString page = QStringLiteral("$SET {$back=default} {$Color=default} {$Frame=def}");

    NewShowChoice rel;
    rel.showDir = QStringLiteral("C:\\Album");
    rel.fileName = QStringLiteral("show.q7m");
    rel.relative = true;
    NewShow r = BuildNewShow(list, rel, none);
    EXPECT_EQ(r.showPath, QStringLiteral("C:\\Album\\show.q7m"));
    // A relative show has an empty "$PATH:", and its pages are written relative to the show folder
    // ("\Pics\a.jpg"). The title line shows the first picture, and every page is preceded by the
    // default "$SET" line. "$BACKGROUND 5" is expected from the default choice.
    EXPECT_EQ(r.script, lines({"$BACKGROUND 5", "$PATH:",
                               "::Put title#here {$pic=\\Pics\\a.jpg} $SET {$back=default} {$Color=default}", page,
                               "\\Pics\\a.jpg", page, "\\Pics\\b.jpg"}));
    EXPECT_TRUE(r.textFiles.isEmpty());

    NewShowChoice abs = rel;
    abs.relative = false;
    abs.background = 0;
    r = BuildNewShow(list, abs, none);
    // For an absolute show the picture folder goes into "$PATH:" and the pages are bare names.
    // Background 0 leaves out the "$BACKGROUND" line.
    EXPECT_EQ(r.script, lines({"$PATH:C:\\Album\\Pics",
                               "::Put title#here {$pic=\\a.jpg} $SET {$back=default} {$Color=default}", page, "\\a.jpg",
                               page, "\\b.jpg"}));

    NewShowChoice all = rel;
    all.curtain = all.intro = all.menu = all.final = true;
    all.fade = 3;
    all.background = 1;
    // "Text1.txt" is reported as existing and "Text2.txt" is not. Only the missing one is returned
    // in textFiles, under the show folder.
    r = BuildNewShow(list, all, [](const QString &f) { return f.endsWith(QLatin1String("Text1.txt")); });
    const QString text = QStringLiteral("$SET {$back=\\GreenStone.jpg} {$Color=default} {$Frame=def}");
    // All the options together add the fade and the two curtain frames and "$Curt" before the
    // title, an intro text page after it, a menu with label m1 before the pages, and a final text
    // page at the end.
    EXPECT_EQ(r.script,
              lines({"$BACKGROUND 1", "$FADE 5", "$PATH:", "$Frame \\Curtain.jpg {R-0.19,-0.02,1.37,0.97,Left}",
                     "$Frame \\Curtain.jpg {R-0.69,-0.02,1.37,0.97,Right}", "$Curt",
                     "::Put title#here {$pic=\\Pics\\a.jpg} $SET {$back=default} {$Color=default}", text,
                     "\\Text1.txt", text, "$MenuItem \\a.jpg,m1,Hello world", "$Menu", "$LBL: m1", page,
                     "\\Pics\\a.jpg", page, "\\Pics\\b.jpg", text, "\\Text2.txt"}));
    EXPECT_EQ(r.textFiles, QStringList{QStringLiteral("C:\\Album\\Text2.txt")});
    // Choice 3 maps to fade 5, which is the "$FADE 5" above. Choices 1 and 2 keep their own
    // number.
    EXPECT_EQ(FadeNumberOfChoice(1), 1);
    EXPECT_EQ(FadeNumberOfChoice(2), 2);
    EXPECT_EQ(FadeNumberOfChoice(3), 5);

    // Paths with "/" separators: relative pages are written with "\\".
    NewShowChoice slash = rel;
    slash.showDir = QStringLiteral("/home/u/Album");
    r = BuildNewShow(lines({"/home/u/Album/Pics/a.jpg", "/home/u/Album/Pics/b.jpg"}), slash, none);
    EXPECT_EQ(r.showPath, QStringLiteral("/home/u/Album/show.q7m"));
    EXPECT_EQ(r.script, lines({"$BACKGROUND 5", "$PATH:",
                               "::Put title#here {$pic=\\Pics\\a.jpg} $SET {$back=default} {$Color=default}", page,
                               "\\Pics\\a.jpg", page, "\\Pics\\b.jpg"}));

    // Pictures outside the show folder: the show goes beside them; a page elsewhere keeps its path.
    NewShowChoice away = rel;
    away.showDir = QStringLiteral("D:\\Shows\\");
    // The show folder holds neither picture and ends with a backslash. The show then goes into the
    // first picture's folder, pages there become relative, and a picture on another drive keeps
    // its full path.
    r = BuildNewShow(lines({"C:\\Album\\Pics\\a.jpg", "E:\\x.jpg"}), away, none);
    EXPECT_EQ(r.showPath, QStringLiteral("C:\\Album\\Pics\\show.q7m"));
    EXPECT_TRUE(r.script.endsWith(lines({page, "\\a.jpg", "E:\\x.jpg"})));
}

TEST(AddToShow, MenuItemsAndLabels)
{
    const QString script = lines({"$PATH:", "::T {$pic=\\a.jpg}", "\\a.jpg", "\\b.jpg"});
    // The index of the CR LF before "\a.jpg", plus 2 to skip it and plus 1 for 1-based counting,
    // is the start of that page line.
    DesignState d(script, int(script.indexOf(QStringLiteral("\r\n\\a.jpg"))) + 3);
    d.s.CurLine = QStringLiteral("\\a.jpg");
    const QString first = AddMenuItem(d.s, QStringLiteral("Sea"));
    // The first menu item brings a menu block (a "$SET" line, the item with the free label met1,
    // and "$Menu"), and a "$LBL:met1" line just before the page. The function returns what it
    // inserted.
    EXPECT_EQ(first, lines({"$SET {$back=\\GreenMarble.jpg} {$Color=2} {$Frame=def}", "$MenuItem \\a.jpg,met1,Sea",
                            "$Menu", "$LBL:met1"}));
    // Both positions move with the inserted lines, so they still point at the page line and the
    // line after it.
    EXPECT_EQ(lineAt(d.s.ShowScript, d.s.PageLinePos), QStringLiteral("\\a.jpg"));
    EXPECT_EQ(lineAt(d.s.ShowScript, d.s.ScriptPos), QStringLiteral("\\b.jpg"));
    EXPECT_TRUE(d.s.ScriptChanged);

    d.s.PageLinePos = int(d.s.ShowScript.indexOf(QStringLiteral("\\b.jpg"))) + 1;
    // ScriptPos one past the end means the page is the last line of the script.
    d.s.ScriptPos = int(d.s.ShowScript.size()) + 1;
    d.s.CurLine = QStringLiteral("\\b.jpg");
    AddMenuItem(d.s, QStringLiteral("Hills"));
    // The second item joins the existing menu block after the last "$MenuItem", and its label line
    // goes just before its own page.
    EXPECT_EQ(d.s.ShowScript,
              lines({"$PATH:", "::T {$pic=\\a.jpg}", "$SET {$back=\\GreenMarble.jpg} {$Color=2} {$Frame=def}",
                     "$MenuItem \\a.jpg,met1,Sea", "$MenuItem \\b.jpg,met2,Hills", "$Menu", "$LBL:met1", "\\a.jpg",
                     "$LBL:met2", "\\b.jpg"}));
    EXPECT_EQ(lineAt(d.s.ShowScript, d.s.PageLinePos), QStringLiteral("\\b.jpg"));
    // A ScriptPos past the end stays one past the new end.
    EXPECT_EQ(d.s.ScriptPos, d.s.ShowScript.size() + 1);

    // Labels are read case-insensitively and with any space after the colon, and the next free
    // number follows the highest one in use.
    EXPECT_EQ(FreeMenuLabel(lines({"x", "$LBL: met1", "$lbl:MET2", "x"})), QStringLiteral("met3"));
    EXPECT_EQ(FreeMenuLabel(lines({"x", "$LBL: met1", "y"})), QStringLiteral("met2"));
    // An empty caption inserts nothing and returns an empty string.
    EXPECT_EQ(AddMenuItem(d.s, QString()), QString()); // a cancelled caption
}

TEST(AddToShow, LinesFramesCurtainsTitlesAndClones)
{
    // "$PATH:\r\n" and "::T\r\n" take 13 characters, so the page line "\a.jpg" starts at 14.
    DesignState d(lines({"$PATH:", "::T", "\\a.jpg", "\\b.jpg"}), 14);
    d.s.CurLine = QStringLiteral("\\a.jpg");
    // The line goes in straight after the page line, and ScriptPos points at it, so it plays next.
    ASSERT_TRUE(InsertScriptLine(d.s, QStringLiteral("$Zoom 0,0")));
    EXPECT_EQ(d.s.ShowScript, lines({"$PATH:", "::T", "\\a.jpg", "$Zoom 0,0", "\\b.jpg"}));
    EXPECT_EQ(lineAt(d.s.ShowScript, d.s.ScriptPos), QStringLiteral("$Zoom 0,0"));

    const QString before = d.s.ShowScript;
    d.s.FrameBuffer = lines({"$Frame \\a.jpg{R0,0,1,1,1}", "$Frame \\a.jpg{R0,0,1,1,2}", "$Frame \\a.jpg{R0,0,1,1,3}"});
    // Three collected frame lines are not enough: the window is refused and the script is
    // unchanged.
    EXPECT_FALSE(AddFourFrameWindow(d.s));
    EXPECT_EQ(d.s.ShowScript, before);
    d.s.FrameBuffer += QStringLiteral("$Frame \\a.jpg{R0,0,1,1,4}\r\n");
    // With four lines the buffer goes in after the current page and is emptied, and ScriptPos
    // points at the first frame line.
    EXPECT_TRUE(AddFourFrameWindow(d.s));
    EXPECT_TRUE(d.s.FrameBuffer.isEmpty());
    EXPECT_EQ(lineAt(d.s.ShowScript, d.s.ScriptPos), QStringLiteral("$Frame \\a.jpg{R0,0,1,1,1}"));

    const QString w1 = lines({"$Frame \\a.jpg {R0.1,0,1,1,Left}", "$Frame \\a.jpg {R-0.4,0,1,1,Right}"});
    const QString w2 = lines({"$Frame \\b.jpg {R0.2,0,1,1,Left}", "$Frame \\b.jpg {R-0.3,0,1,1,Right}"});
    ASSERT_TRUE(AddCurtain(d.s, w1));
    ASSERT_TRUE(AddCurtain(d.s, w2));
    // The curtain frames and "$Curt" go straight after "$PATH:". A second curtain replaces the
    // first one's frames instead of adding a second "$Curt".
    EXPECT_TRUE(d.s.ShowScript.startsWith(QStringLiteral("$PATH:\r\n") + w2 +
                                          QStringLiteral("$Curt Please input show parameters\r\n::T\r\n")));
    EXPECT_EQ(d.s.ShowScript.count(QStringLiteral("$Curt")), 1);
    EXPECT_FALSE(d.s.ShowScript.contains(w1));
    ViewerState noPath;
    noPath.ShowScript = lines({"a.jpg"});
    // A script without a "$PATH:" line gets no curtain.
    EXPECT_FALSE(AddCurtain(noPath, w1));

    // A title page goes before the last title behind which the page plays.
    DesignState t(lines({"$PATH:", "::Old", "\\a.jpg", "\\b.jpg"}), 16);
    t.s.CurLine = QStringLiteral("C:\\pics\\a.jpg");
    // The page's folder and the show folder differ in letter case. The title's picture below still
    // becomes the relative "\a.jpg".
    t.s.ShowFolder = QStringLiteral("c:\\PICS");
    EXPECT_EQ(TitleInsertPoint(t.s), 16);
    t.s.PageLinePos = 0; // after a title line: the title itself
    // With PageLinePos 0 the title line itself is on show, so the insert point is the start of
    // "::Old".
    EXPECT_EQ(TitleInsertPoint(t.s), 9);
    t.s.PageLinePos = 16;
    ASSERT_TRUE(AddTitlePage(t.s, 0));
    // The new title line shows the page's picture relative to the show folder, with a default
    // "$SET" background and colour. It is made the title on show, which sets PageLinePos to 0.
    EXPECT_EQ(lineAt(t.s.ShowScript, t.s.ScriptPos),
              QStringLiteral("::Put title#here {$pic=\\a.jpg} $SET {$back=\\GreenStone.jpg} {$Color=default}"));
    EXPECT_EQ(t.s.PageLinePos, 0);
    DesignState none(lines({"a.jpg"}), 0, 1);
    // A script with no "$PATH:" or title line, and no page on show, gets no title page.
    EXPECT_FALSE(AddTitlePage(none.s, 1));

    DesignState c(lines({"\\pics\\a.jpg", "\\b.jpg"}), 1);
    c.s.CurLine = QStringLiteral("\\pics\\a.jpg");
    ASSERT_TRUE(CloneCurrentPage(c.s));
    // The copy of the page goes after the page line, preceded by a default "$SET" line, and
    // ScriptPos points at that "$SET" line.
    EXPECT_EQ(c.s.ShowScript, lines({"\\pics\\a.jpg", "$SET {$back=def} {$Color=def} {$Frame=def}", "\\pics\\a.jpg", "\\b.jpg"}));
    EXPECT_EQ(lineAt(c.s.ShowScript, c.s.ScriptPos), QStringLiteral("$SET {$back=def} {$Color=def} {$Frame=def}"));
}

TEST(Measures, FrameSpecsAndWindowsInADecimalCommaLocale)
{
    GermanLocale german;
    ViewerState s;
    s.PicBoxHeight = 4000;
    s.PicBoxWidth = 6000;
    s.PicLeft = 500;
    s.PicTop = 250;
    s.PicWidth = 3000;
    s.PicHeight = 3500;
    // Every measure is divided by the box height of 4000: left 500 gives 0.125 and becomes "0.12"
    // (half to even), top 250 gives 0.0625 and becomes "0.06", width 3000 gives 0.75, and height
    // 3500 gives 0.875 and becomes "0.88". All use a decimal point despite the German locale.
    EXPECT_EQ(GetFrameSpec(s), QStringLiteral("{R0.12,0.06,0.75,0.88}"));
    s.BagetSpec = QStringLiteral("\\BackGrnd\\Baget\\!Gold.jpg");
    // A frame picture, if one is set, is added as the fifth field.
    EXPECT_EQ(GetFrameSpec(s), QStringLiteral("{R0.12,0.06,0.75,0.88,\\BackGrnd\\Baget\\!Gold.jpg}"));
    // The page name is trimmed. The right half repeats the spec with x = left − width, so 0.125 −
    // 0.75 = −0.625, which becomes "-0.62".
    EXPECT_EQ(TwoWindowLines(s, QStringLiteral(" \\a.jpg ")),
              lines({"$Frame \\a.jpg {R0.12,0.06,0.75,0.88,Left}", "$Frame \\a.jpg {R-0.62,0.06,0.75,0.88,Right}"}));
    // Each value is relative to the given area: (150−100)/1000 = 0.05, (100−50)/500 = 0.1,
    // 500/1000 = 0.5 and 250/500 = 0.5, with a final 1.
    EXPECT_EQ(RectSpec(QRectF(150, 100, 500, 250), 100, 50, 1000, 500), QStringLiteral("(0.05|0.1|0.5|0.5|1)"));
    // An area of zero width gives no spec at all.
    EXPECT_EQ(RectSpec(QRectF(0, 0, 1, 1), 0, 0, 0.5, 1), QString());
    ViewerState empty;
    EXPECT_EQ(GetFrameSpec(empty), QString());

    s.CurLine = QStringLiteral("\\pics\\a.jpg");
    QString message;
    for (int i = 0; i < 4; ++i)
        message = CollectWindow(s, GetFrameSpec(s));
    EXPECT_EQ(s.FrameBuffer.count(CRLF), 4);
    EXPECT_TRUE(s.FrameBuffer.startsWith(QStringLiteral("$Frame \\pics\\a.jpg{R0.12,0.06,0.75,0.88,1}\r\n")));
    EXPECT_TRUE(message.endsWith(QStringLiteral("There are four <$Frame> operators.\r\nUse Add 4-frame window")));
    CollectWindow(s, GetFrameSpec(s));
    // The buffer holds at most four lines, so a fifth call adds nothing.
    EXPECT_EQ(s.FrameBuffer.count(CRLF), 4);
}

TEST(PictureComments, EntriesReplacedExactly)
{
    const QString file = lines({"/\\: a.jpg{old}", "/\\: b.jpg{two", "lines}", "/\\: c.jpg{c}"});
    // The name is found case-insensitively and keeps the spelling it has in the file. The whole
    // entry is replaced, however many lines it spans.
    EXPECT_EQ(SetCommentEntry(file, QStringLiteral("B.JPG"), QStringLiteral("new")),
              lines({"/\\: a.jpg{old}", "/\\: b.jpg{new}", "/\\: c.jpg{c}"}));
    EXPECT_EQ(SetCommentEntry(file, QStringLiteral("a.jpg"), QString()),
              lines({"/\\: a.jp&?}", "/\\: b.jpg{two", "lines}", "/\\: c.jpg{c}"}));
    // An unknown name is appended as a new entry with CR LF, and non-ASCII text is kept.
    EXPECT_EQ(SetCommentEntry(file, QStringLiteral("d.jpg"), QStringLiteral("Ёлка 🎄")),
              file + QStringLiteral("/\\: d.jpg{Ёлка 🎄}\r\n"));
    // A file whose last line has no line end gets one before the new entry.
    EXPECT_EQ(SetCommentEntry(QStringLiteral("/\\: x{y}"), QStringLiteral("d"), QStringLiteral("e")),
              QStringLiteral("/\\: x{y}\r\n/\\: d{e}\r\n"));
    // An empty text for a name with no entry leaves the file unchanged.
    EXPECT_EQ(SetCommentEntry(file, QStringLiteral("d.jpg"), QString()), file);
    // Spaces at both ends and empty lines at the end are removed, and inner line breaks are kept.
    EXPECT_EQ(CleanCommentText(QStringLiteral("  one\r\ntwo \r\n\r\n ")), QStringLiteral("one\r\ntwo"));
}

TEST(PictureComments, FileRereadAndOtherEntriesKept)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("cmnt"));
    const QString path = dir + QStringLiteral("/PictCmnt.txt");
    QString error;
    // A missing comment file is created with a single entry.
    ASSERT_TRUE(WritePictComment(path, QStringLiteral("a.jpg"), QStringLiteral("first"), &error)) << error.toStdString();
    EXPECT_EQ(testsupport::readFile(path), QByteArray("/\\: a.jpg{first}\r\n"));
    // Someone else added an entry meanwhile; it survives byte for byte.
    testsupport::writeFile(path, QByteArray("/\\: a.jpg{first}\r\n/\\: z.jpg{\xd0\x81 \xf0\x9f\x8e\x84}\r\n"));
    ASSERT_TRUE(WritePictComment(path, QStringLiteral("a.jpg"), QStringLiteral("second"), &error));
    EXPECT_EQ(testsupport::readFile(path), QByteArray("/\\: a.jpg{second}\r\n/\\: z.jpg{\xd0\x81 \xf0\x9f\x8e\x84}\r\n"));
    // A Windows-1251 file stays in its encoding.
    testsupport::writeFile(path, QByteArray("/\\: a.jpg{\xc0\xc1}\r\n/\\: b.jpg{x}\r\n"));
    ASSERT_TRUE(WritePictComment(path, QStringLiteral("b.jpg"), QStringLiteral("y"), &error));
    EXPECT_EQ(testsupport::readFile(path), QByteArray("/\\: a.jpg{\xc0\xc1}\r\n/\\: b.jpg{y}\r\n"));
    const QString none = dir + QStringLiteral("/other/PictCmnt.txt");
    // An empty comment in a folder that does not exist counts as done and creates nothing.
    EXPECT_TRUE(WritePictComment(none, QStringLiteral("a.jpg"), QString(), &error));
    EXPECT_FALSE(QFile::exists(none));
    // Writing real text there fails and sets the error text.
    EXPECT_FALSE(WritePictComment(none, QStringLiteral("a.jpg"), QStringLiteral("x"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(PictureComments, TitleTextsKeepTheirOptions)
{
    const QString script = lines({"$PATH:", "::Old title {$pic=\\a.jpg} $SET {$back=5}", "\\a.jpg"});
    DesignState d(script, 0, int(script.indexOf(QStringLiteral("\r\n\\a.jpg"))) + 3);
    // Position 9 is the start of the title line. Line breaks become "#", and the options after the
    // title text are kept.
    ASSERT_TRUE(SetTitleText(d.s, 9, QStringLiteral("Line one\r\nLine two")));
    EXPECT_EQ(d.s.ShowScript, lines({"$PATH:", "::Line one#Line two {$pic=\\a.jpg} $SET {$back=5}", "\\a.jpg"}));
    // The title line changed length, but ScriptPos still points at the page after it.
    EXPECT_EQ(lineAt(d.s.ShowScript, d.s.ScriptPos), QStringLiteral("\\a.jpg"));
    EXPECT_TRUE(d.s.ScriptChanged);
    DesignState bare(lines({"::Plain", "\\a.jpg"}), 0, 10);
    // The test expects a title line without options after its text to be refused, leaving the
    // script as it was.
    EXPECT_FALSE(SetTitleText(bare.s, 1, QStringLiteral("x")));
    EXPECT_EQ(bare.s.ShowScript, lines({"::Plain", "\\a.jpg"}));
}

TEST(DesignMode, SwitchStartModeAndTitleLine)
{
    ViewerState s;
    s.AllPicCount = 3;
    // Each call toggles design mode and returns the new state. Switching it on sets the picture
    // count to 0.
    EXPECT_TRUE(SwitchDesignMode(s));
    EXPECT_EQ(s.AllPicCount, 0);
    EXPECT_FALSE(SwitchDesignMode(s));
    EXPECT_TRUE(SwitchDesignMode(s));
    EXPECT_FALSE(SwitchDesignMode(s));
    EXPECT_FALSE(s.mnuDesign.Checked);
    s.ShowScript = lines({"/p/a.jpg", "/p/b.jpg"});
    // A script of bare picture paths is a plain list and starts in design mode.
    SetStartDesignMode(s);
    EXPECT_TRUE(s.mnuDesign.Checked);
    s.ShowScript = lines({"$path:", "\\a.jpg"});
    // A "$PATH:" line in any letter case makes it a formatted show, which starts outside design
    // mode.
    SetStartDesignMode(s);
    EXPECT_FALSE(s.mnuDesign.Checked);

    const QString script = lines({"$PATH:", "::My title {$pic=\\a.jpg}", "\\a.jpg", "\\b.jpg"});
    const int page = int(script.indexOf(QStringLiteral("\r\n\\a.jpg"))) + 3;
    ViewerState t;
    t.ShowScript = script;
    t.PageLinePos = 0; // the title is on show
    t.ScriptPos = page;
    // With the title on show (PageLinePos 0), the title line before ScriptPos is returned: its
    // 1-based start and its text with the CR LF.
    EXPECT_EQ(GetTitleLine(t).pos, 9);
    EXPECT_EQ(GetTitleLine(t).text, QStringLiteral("::My title {$pic=\\a.jpg}\r\n"));
    t.PageLinePos = page; // a page of that title is on show
    t.ScriptPos = page + 8;
    t.CurLine = QStringLiteral("\\a.jpg");
    // While a page is on show no title line is returned, and pos is 0.
    EXPECT_EQ(GetTitleLine(t).pos, 0);
    t.ScriptPos = 5;
    // A ScriptPos inside the "$PATH:" line has no title before it.
    EXPECT_EQ(GetTitleLine(t).pos, 0);
}

TEST(DesignMode, BackPictureSizeAndPageComment)
{
    // Only the fifth field, the size, is multiplied: 1 × 1.1 = 1.1.
    const QString grown = ScaledBackSpec(QStringLiteral("(0.2|0.3|0.5|0.4|1)"), 1.1);
    EXPECT_EQ(grown, QStringLiteral("(0.2|0.3|0.5|0.4|1.1)"));
    // Dividing by the same factor gives back "1", so rounding does not pile up an error over
    // repeated steps.
    EXPECT_EQ(ScaledBackSpec(grown, 1 / 1.1), QStringLiteral("(0.2|0.3|0.5|0.4|1)"));
    // Plain colours, "def" and colour styles have no size to scale and give an empty result.
    EXPECT_EQ(ScaledBackSpec(QStringLiteral("255"), 1.1), QString());
    EXPECT_EQ(ScaledBackSpec(QStringLiteral("def"), 1.1), QString());
    EXPECT_EQ(ScaledBackSpec(QStringLiteral("(F1|2|3|4+)"), 1.1), QString()); // a colour style has no size
    {
        GermanLocale german;
        // 2 / 1.1 = 1.8181…, which is written as "1.818" with a point under the comma locale.
        EXPECT_EQ(ScaledBackSpec(QStringLiteral("(1|1|1|1|2)"), 1 / 1.1), QStringLiteral("(1|1|1|1|1.818)"));
    }
    // Line breaks become "#". A trailing "#" or line break is dropped, and text of only blanks
    // becomes a single space.
    EXPECT_EQ(PageTextValue(QStringLiteral("first\r\nsecond")), QStringLiteral("first#second"));
    EXPECT_EQ(PageTextValue(QStringLiteral("first#\r\n")), QStringLiteral("first"));
    EXPECT_EQ(PageTextValue(QStringLiteral("  \r\n ")), QStringLiteral(" "));
}

namespace {
// Runs the interpreter until a page line is on show.
bool tickToPage(frmHelp &w)
{
    // At most ten interpreter ticks. A page is on show once PageLinePos is positive and CurLine
    // has at least two characters, and false comes back if none is reached.
    for (int i = 0; i < 10; ++i) {
        w.player().tmr_Timer();
        if (w.state().PageLinePos > 0 && w.state().CurLine.size() >= 2)
            return true;
    }
    return false;
}

} // namespace

TEST(DesignWindow, PictureListBecomesAShowEditedSavedAndReopened)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("album"));
    QDir().mkpath(dir + QStringLiteral("/Pics"));
    QStringList list;
    for (const char *name : {"Harbour.jpg", "Hills.jpg", "Sunset.jpg"}) {
        const QString to = dir + QStringLiteral("/Pics/") + QString::fromLatin1(name);
        // Three sample pictures from the program folder are copied into a fresh album, so the list
        // holds absolute paths that exist.
        ASSERT_TRUE(QFile::copy(ProgramFolder::path() + QStringLiteral("/ShowPold/") + QString::fromLatin1(name), to));
        list << to;
    }
    const QString listFile = testsupport::writeFile(dir + QStringLiteral("/album.q7m"), lines(list).toUtf8());
    frmHelp w({listFile});
    w.resize(640, 480);
    w.show();
    w.Form_Activate();
    ViewerState &s = w.state();
    ShowAuthoring &a = w.authoring();
    EXPECT_TRUE(s.mnuDesign.Checked); // a plain list starts in design mode
    EXPECT_TRUE(a.mnuDesign->isChecked());
    EXPECT_TRUE(a.edt0->isEnabled());

    modal::ScopedScript answers;
    // Every modal form is routed here. Forms other than the new-show form get 0. The new-show form
    // checks its defaults, chooses relative paths (index 0), the album folder, saving and a final
    // page, and then presses OK.
    answers->onForm = [&](QWidget *form) {
        auto *f = qobject_cast<frmDoFirst *>(form);
        if (!f)
            return 0;
        EXPECT_EQ(f->txtFileName->text(), QStringLiteral("album.q7m"));
        EXPECT_EQ(f->cmbBgrnd->currentText(), QStringLiteral("Black"));
        EXPECT_EQ(f->cmbPath->currentIndex(), 1);
        f->cmbPath->setCurrentIndex(0);
        f->txtDir->setText(dir);
        f->chkSave->setChecked(true);
        f->chkFinal->setChecked(true);
        f->cmdOk_Click();
        return 1;
    };
    // The answer to the question about overwriting the list file with the new show.
    answers->msgBoxAnswers.push_back(modal::vbOK); // overwrite the list file
    a.NewShowScript();
    const QString made = QString::fromUtf8(testsupport::readFile(listFile));
    // Relative paths give an empty "$PATH:" and "\Pics\…" pages, and the title shows the first
    // picture.
    EXPECT_TRUE(made.startsWith(QStringLiteral("$BACKGROUND 5\r\n$PATH:\r\n::Put title#here {$pic=\\Pics\\Harbour.jpg}")))
        << made.toStdString();
    EXPECT_TRUE(made.contains(QStringLiteral("\r\n\\Pics\\Sunset.jpg\r\n")));
    // The final text page was missing, so its file was created with the placeholder text.
    EXPECT_EQ(testsupport::readFile(dir + QStringLiteral("/Text2.txt")), QByteArray("Put your text here"));
    EXPECT_TRUE(s.mnuDesign.Checked);
    EXPECT_EQ(s.ShowFile, listFile);

    ASSERT_TRUE(tickToPage(w));
    const QString page = s.CurLine;
    // A comment for the page's picture, kept beside the pictures.
    answers->onForm = [&](QWidget *form) {
        auto *e = qobject_cast<frmEdit *>(form);
        if (!e)
            return 0;
        e->ucEdit->Text(QStringLiteral("Boats at dawn"));
        e->cmdOk_Click();
        return 1;
    };
    a.EditComment(false);
    EXPECT_EQ(testsupport::readFile(dir + QStringLiteral("/Pics/PictCmnt.txt")), QByteArray("/\\: Harbour.jpg{Boats at dawn}\r\n"));
    // Red is packed with red in the low byte, so the text border option becomes "{$Frame=255}".
    answers->colourAnswers.push_back(QColor(255, 0, 0));
    a.SetTextBorderColor();
    EXPECT_TRUE(s.ShowScript.contains(QStringLiteral("{$Frame=255}")));
    // The answer picks one line of the "add" pop-up list.
    answers->onForm = PickLine(6); // "Add $ZOOM after current Picture"
    a.ofAdd();
    EXPECT_TRUE(s.ShowScript.contains(QStringLiteral("{$Frame=255}\r\n$Zoom 0,0\r\n"))) << s.ShowScript.toStdString();
    answers->onForm = PickLine(5); // "Add MenuItem"
    answers->inputAnswers.push_back(QStringLiteral("Harbour at dawn"));
    a.ofAdd();
    EXPECT_TRUE(answers->lastPrompt().endsWith(QStringLiteral("successfully added to show.")));
    EXPECT_TRUE(s.ScriptChanged);

    // Blue packs as 255 << 16 = 16711680, which is the "{$back=…}" value below.
    answers->colourAnswers.push_back(QColor(0, 0, 255));
    a.SetPageBackColor();
    EXPECT_TRUE(s.ShowScript.contains(QStringLiteral("{$back=16711680}"))) << s.ShowScript.toStdString();
    ASSERT_GT(s.PicBoxHeight, 0);
    for (int i = 0; i < 4; ++i)
        a.mnuGetWnd_Click();
    EXPECT_TRUE(answers->lastPrompt().endsWith(QStringLiteral("Use Add 4-frame window")));
    EXPECT_EQ(QApplication::clipboard()->text(), GetFrameSpec(s));
    answers->onForm = PickLine(4);
    a.ofAdd();
    EXPECT_EQ(s.ShowScript.count(QStringLiteral("$Frame \\Pics\\Harbour.jpg{R")), 4) << s.ShowScript.toStdString();
    answers->onForm = PickLine(1);
    a.ofAdd();
    EXPECT_EQ(s.ShowScript.count(QStringLiteral("::Put title#here")), 2);
    // The interpreter ticks on to a page again before the curtain is added.
    ASSERT_TRUE(tickToPage(w));
    answers->onForm = PickLine(3);
    a.ofAdd();
    EXPECT_TRUE(s.ShowScript.contains(QStringLiteral("$Curt Please input show parameters\r\n"))) << s.ShowScript.toStdString();
    // The curtain frames go in straight after "$PATH:", ahead of everything else.
    EXPECT_TRUE(s.ShowScript.startsWith(QStringLiteral("$BACKGROUND 5\r\n$PATH:\r\n$Frame \\")));

    a.mnuSaveScr_Click();
    EXPECT_FALSE(s.ScriptChanged);
    // The saved file must equal the script in memory, menu item caption included.
    const QString saved = QString::fromUtf8(testsupport::readFile(listFile));
    EXPECT_EQ(saved, s.ShowScript);
    EXPECT_TRUE(saved.contains(QStringLiteral(",met1,Harbour at dawn")));

    // Reopened, the same pages come back.
    frmHelp again({listFile});
    again.resize(640, 480);
    again.show();
    again.Form_Activate();
    EXPECT_FALSE(again.state().mnuDesign.Checked); // a formatted show starts outside design mode
    EXPECT_EQ(again.state().ShowScript, s.ShowScript);
    // Played from its start, the reopened show shows the pages the author made, comment and all.
    const auto pages = [](frmHelp &f) {
        ViewerState &v = f.state();
        v.ScriptPos = 1;
        QStringList shown;
        for (int i = 0; i < 40 && v.ScriptPos <= v.ShowScript.size(); ++i) {
            f.player().tmr_Timer();
            shown << v.CurLine + QLatin1Char('|') + v.PictComment + QLatin1Char('|') + v.BackSpec;
        }
        return shown;
    };
    const QStringList built = pages(w), reopened = pages(again);
    EXPECT_EQ(reopened, built);
    // At least one tick showed the commented page with its comment.
    EXPECT_GE(built.filter(page + QStringLiteral("|Boats at dawn")).size(), 1) << built.join(QLatin1Char('\n')).toStdString();
}

TEST(DesignWindow, SwitchPanelsAndDisabledButtons)
{
    // A formatted sample show opens outside design mode with the editor disabled.
    frmHelp w({QStringLiteral("ShowPold/Sample.q7m")});
    w.resize(640, 480);
    w.show();
    w.Form_Activate();
    ViewerState &s = w.state();
    ShowAuthoring &a = w.authoring();
    EXPECT_FALSE(s.mnuDesign.Checked);
    EXPECT_FALSE(a.edt0->isEnabled());
    // Four switches are an even number, so design mode ends up off again.
    for (int i = 0; i < 4; ++i)
        a.mnuDesign->trigger();
    EXPECT_FALSE(s.mnuDesign.Checked);
    EXPECT_FALSE(a.mnuDesign->isChecked());
    EXPECT_FALSE(a.edt0->isEnabled());
    // Outside design mode the window is black. In design mode it is not.
    EXPECT_EQ(w.palette().color(QPalette::Window), QColor(Qt::black));
    a.mnuDesign->trigger();
    EXPECT_TRUE(a.edt0->isEnabled());
    EXPECT_NE(w.palette().color(QPalette::Window), QColor(Qt::black));

    a.cmdTool_Click();
    EXPECT_TRUE(a.frMenu->isVisible());
    a.lvBagetTools_Click();
    EXPECT_FALSE(a.frMenu->isVisible());
    EXPECT_TRUE(a.FrameTools->isVisible());
    // Every tool button of the frame panel is enabled in design mode.
    for (const char *name : {"LvBgrColor", "LvBordColor", "LvRectPlus", "LvRectMinus", "LvCmnt1", "LvCmnt", "LvFavor",
                             "LvPrev", "LvAddBaget", "LvBgtPlus", "LvBgtMinus", "LvBgtBgt", "LvBgtPic", "LvBgtWin",
                             "LvTxtColor", "LvBgrPict", "LvBuild"})
        EXPECT_TRUE(a.button(QString::fromLatin1(name))->Enabled()) << name;
    EXPECT_EQ(a.cmbRGB->count(), 12);
    // A click on the picture closes the frame panel.
    QTest::mouseClick(w.picture(), Qt::LeftButton, {}, QPoint(300, 300));
    EXPECT_FALSE(a.FrameTools->isVisible());

    // Outside design mode an option write is refused with the message, and nothing changes.
    a.mnuDesign->trigger();
    ASSERT_FALSE(s.mnuDesign.Checked);
    ASSERT_TRUE(tickToPage(w));
    // A sized background is set by hand, so ScaleBackRect has something to scale.
    s.BackSpec = QStringLiteral("(0.2|0.3|0.5|0.4|1)");
    const QString before = s.ShowScript;
    modal::ScopedScript answers;
    a.ScaleBackRect(1.1);
    EXPECT_EQ(s.ShowScript, before);
    EXPECT_EQ(answers->lastPrompt(), QStringLiteral("Show script is protected from changes. Changes are not applied."));
    a.mnuDesign->trigger();
    s.BackSpec = QStringLiteral("(0.2|0.3|0.5|0.4|1)"); // the redraw of the switch read the page's own
    a.ScaleBackRect(1.1);
    EXPECT_TRUE(s.ShowScript.contains(QStringLiteral("{$back=(0.2|0.3|0.5|0.4|1.1)}"))) << s.ShowScript.toStdString();
}

TEST(ClipboardShow, ScriptClearingAndPastedText)
{
    const QString script = ClipboardShowScript();
    const QStringList l = script.split(CRLF);
    ASSERT_EQ(l.size(), 42); // 41 lines and the empty rest after the last CR LF
    EXPECT_EQ(l[0], QStringLiteral("$PATH:"));
    EXPECT_EQ(l[1], QStringLiteral("$SET {$BACK=DEF} {$COLOR=DEF} {$FRAME=DEF}"));
    EXPECT_EQ(l[2], QStringLiteral("\\img001.bmp"));
    EXPECT_EQ(l[40], QStringLiteral("\\img020.bmp"));

    QDir().mkpath(ProgramFolder::path() + QStringLiteral("/UpDate"));
    const QString up = ProgramFolder::path() + QStringLiteral("/UpDate/");
    QString error;
    ASSERT_GE(ClearClipboardShow(&error), 0);
    testsupport::writeFile(up + QStringLiteral("img001.bmp"), "x");
    testsupport::writeFile(up + QStringLiteral("img020.bmp"), "x");
    testsupport::writeFile(up + QStringLiteral("img021.bmp"), "x");
    EXPECT_EQ(ClearClipboardShow(&error), 2);
    EXPECT_EQ(ClearClipboardShow(&error), 0);
    EXPECT_TRUE(QFile::exists(up + QStringLiteral("img021.bmp")));
    EXPECT_EQ(QString::fromUtf8(testsupport::readFile(ClipboardShowPath())), script);

    // Three files pasted onto a plain list extend it; onto a formatted show they replace it.
    ViewerState s;
    // A plain list without a line end at its end.
    s.ShowScript = QStringLiteral("/p/a.jpg\r\n/p/b.jpg");
    s.ShowFile = QStringLiteral("/p/list.q7m");
    QString path;
    // Pasted text splits on CR LF and on a lone LF, empty lines are dropped, and a leading "/\: "
    // is taken off a path.
    EXPECT_EQ(PasteText(s, QStringLiteral("/q/1.jpg\r\n\r\n/q/2.jpg\n/\\: /q/3.jpg\r\n"), &path), PasteKind::AppendedToList);
    EXPECT_EQ(s.ShowScript, lines({"/p/a.jpg", "/p/b.jpg", "/q/1.jpg", "/q/2.jpg", "/q/3.jpg"}));
    // ScriptPos points at the first pasted line, so play goes on there.
    EXPECT_EQ(lineAt(s.ShowScript, s.ScriptPos), QStringLiteral("/q/1.jpg"));
    s.ShowScript = lines({"$PATH:", "\\a.jpg"});
    s.NotesTail = QStringLiteral("notes");
    // Pasting several paths onto a formatted show replaces it with a plain list and drops its file
    // name and notes.
    EXPECT_EQ(PasteText(s, lines({"/q/1.jpg", "/q/2.jpg", "/q/3.jpg"}), &path), PasteKind::ReplacedShow);
    EXPECT_EQ(s.ShowScript, lines({"/q/1.jpg", "/q/2.jpg", "/q/3.jpg"}));
    EXPECT_TRUE(s.ShowFile.isEmpty());
    EXPECT_TRUE(s.NotesTail.isEmpty());
    const QString before = s.ShowScript;
    // A single path does not touch the script. It comes back through the out-parameter, and the
    // kind says so.
    EXPECT_EQ(PasteText(s, QStringLiteral("/q/one.jpg\r\n"), &path), PasteKind::SinglePath);
    EXPECT_EQ(path, QStringLiteral("/q/one.jpg"));
    EXPECT_EQ(s.ShowScript, before);
    // Text that holds no path pastes nothing.
    EXPECT_EQ(PasteText(s, QStringLiteral(" a"), &path), PasteKind::Nothing);
}

TEST(ClipboardShow, PastedPictureBecomesThePageOfTheClipboardShow)
{
    ViewerState s;
    s.ShowScript = ClipboardShowScript();
    s.ShowFile = QStringLiteral("/x/UpDate/ClipBoard.q7m");
    s.ShowFolder = testsupport::freshFolder(QStringLiteral("clip"));
    const QString setLine = QStringLiteral("$SET {$BACK=DEF} {$COLOR=DEF} {$FRAME=DEF}\r\n\\img005.bmp");
    // The page of the clipboard show starts at its "$SET" line.
    s.PageLinePos = int(s.ShowScript.indexOf(setLine)) + 1;
    EXPECT_EQ(ClipboardPagePicture(s), s.ShowFolder + QStringLiteral("\\img005.bmp"));
    // Moving PageLinePos to the backslash puts it at the start of the picture line itself, and the
    // same picture is found.
    s.PageLinePos += int(setLine.indexOf(QLatin1Char('\\'))); // at the picture line itself
    EXPECT_EQ(ClipboardPagePicture(s), s.ShowFolder + QStringLiteral("\\img005.bmp"));
    s.PageLinePos = int(s.ShowScript.lastIndexOf(QStringLiteral("$SET"))) + 1;
    s.ShowScript.chop(2); // a last page without its line end
    EXPECT_EQ(ClipboardPagePicture(s), QString());
    s.ShowScript += CRLF;
    s.ShowScript.replace(QStringLiteral("\\img005.bmp"), QStringLiteral("\\..\\..\\evil.bmp"));
    s.PageLinePos = int(s.ShowScript.indexOf(QStringLiteral("\\..\\..\\evil.bmp"))) + 1;
    EXPECT_EQ(ClipboardPagePicture(s), QString()); // a page name never climbs out of the show's folder
    s.ShowFile = QStringLiteral("/x/other.q7m");
    s.PageLinePos = 1;
    // Outside the clipboard show file no page picture is given.
    EXPECT_EQ(ClipboardPagePicture(s), QString());

    QImage img(7, 5, QImage::Format_RGB32);
    img.fill(Qt::green);
    const QString file = s.ShowFolder + QStringLiteral("/img005.bmp");
    QString error;
    // The image is written as BMP whatever its content, and its pixels survive the round trip.
    ASSERT_TRUE(SaveBitmap(img, file, &error)) << error.toStdString();
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), QByteArray("bmp"));
    EXPECT_EQ(reader.read().pixel(3, 3), QColor(Qt::green).rgb());
}

TEST(DesignWindow, PastingIntoTheClipboardShow)
{
    QDir().mkpath(ProgramFolder::path() + QStringLiteral("/UpDate"));
    QString error;
    ASSERT_GE(ClearClipboardShow(&error), 0);
    QImage grey(8, 8, QImage::Format_RGB32);
    grey.fill(Qt::gray);
    // Pictures img001 to img020, one for each page of the clipboard show.
    for (int n = 1; n <= 20; ++n)
        ASSERT_TRUE(SaveBitmap(grey, ProgramFolder::path() + QStringLiteral("/UpDate/img%1.bmp").arg(n, 3, 10, QLatin1Char('0')), &error));
    frmHelp w({});
    w.resize(640, 480);
    w.show();
    ShowAuthoring &a = w.authoring();
    a.mnuPSclp_Click();
    ViewerState &s = w.state();
    ASSERT_TRUE(s.ShowFile.endsWith(QStringLiteral("ClipBoard.q7m")));
    // Up to five ticks until the first page is on show.
    for (int i = 0; i < 5 && !s.CurLine.contains(QStringLiteral("img001")); ++i)
        w.player().tmr_Timer();
    ASSERT_TRUE(s.CurLine.contains(QStringLiteral("img001"))) << s.CurLine.toStdString();

    // An empty clipboard changes nothing.
    QApplication::clipboard()->clear();
    // Both the image and the file list on the clipboard are cleared, so there is nothing to paste.
    sys::SetClipboardFiles({});
    const QString script = s.ShowScript;
    a.mnuPastePic_Click();
    EXPECT_EQ(s.ShowScript, script);

    QImage img(12, 9, QImage::Format_RGB32);
    img.fill(Qt::magenta);
    QApplication::clipboard()->setImage(img);
    // The pasted image overwrites the picture file of the page on show, while the script stays
    // unchanged.
    a.mnuPastePic_Click();
    const QString page = ProgramFolder::path() + QStringLiteral("/UpDate/img001.bmp");
    ASSERT_TRUE(QFile::exists(page));
    EXPECT_EQ(QImage(page).pixel(5, 5), QColor(Qt::magenta).rgb());
    EXPECT_EQ(s.ShowScript, script);

    QFile::remove(ClipboardShowPath());
    modal::ScopedScript answers;
    a.mnuPSclp_Click();
    // Opening the clipboard show after its file is removed ends with the missing-file message.
    EXPECT_TRUE(answers->lastPrompt().endsWith(QStringLiteral("Picture show file is missing.")));
}

TEST(EditWindow, ResultCodesMarkupAndTitles)
{
    // Each markup mark becomes a code that starts with the \x05 character. The expected string
    // shows which code each number of "+" signs and each "/-\" get.
    EXPECT_EQ(frmEdit::MarkupToColours(QStringLiteral("a /+\\b/-\\ /++++\\c/-\\ /++\\d /+++\\e")),
              QStringLiteral("a \x05#8b\x05~# \x05#9c\x05~# \x05#5d \x05#3e"));
    modal::ScopedScript answers;
    frmEdit f;
    QString text = QStringLiteral("old\r\nlines");
    answers->onForm = [&](QWidget *) {
        // Save is disabled until the text has been changed.
        EXPECT_FALSE(f.cmdOk->isEnabled()); // Save waits for the first edit
        EXPECT_FALSE(f.ucEdit->Locked);
        f.ucEdit->Text(QStringLiteral("new text\r\n"));
        f.cmdOk_Click();
        return 1;
    };
    // OK returns 1 and passes the edited text back through the reference.
    EXPECT_EQ(f.Edit(true, text), 1);
    EXPECT_EQ(text, QStringLiteral("new text\r\n"));
    answers->onForm = [&](QWidget *) {
        f.ucEdit->Text(QStringLiteral("ignored"));
        f.cmdCancel_Click();
        return 0;
    };
    // Cancel returns 0 and leaves the caller's text as it was, although the editor text changed.
    EXPECT_EQ(f.Edit(true, text), 0);
    EXPECT_EQ(text, QStringLiteral("new text\r\n"));

    // Not editable: locked without titles; with titles an empty text offers "t:" lines and keeps the first.
    answers->onForm = [&](QWidget *) {
        // With editing off and no titles, the editor is locked and the info line says so.
        EXPECT_TRUE(f.ucEdit->Locked);
        EXPECT_TRUE(f.lblInfo->text().contains(QStringLiteral("Editor locked")));
        f.cmdCancel_Click();
        return 0;
    };
    QString none;
    EXPECT_EQ(f.Edit(false, none), 0);
    frmEdit g;
    g.CommentTitles = QStringLiteral("Sea\r\n");
    answers->onForm = [&](QWidget *) {
        EXPECT_FALSE(g.ucEdit->Locked);
        // With titles, an empty text is not locked: a "t:" line, an empty line and each title as a
        // "t:" line are offered.
        EXPECT_EQ(g.ucEdit->Text(), QStringLiteral("t:\r\n\r\nt:Sea\r\n"));
        g.cmdOk_Click();
        return 1;
    };
    EXPECT_EQ(g.Edit(false, none), 1);
    // On OK the text is cut before the CR LF that precedes the offered titles, so only the first
    // "t:" line remains.
    EXPECT_EQ(none, QStringLiteral("t:\r\n")); // cut before the CR LF ahead of the offered titles
}

TEST(DesignWindow, CommentsOfPicturesAndTitles)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("comments"));
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::yellow);
    img.save(dir + QStringLiteral("/a.png"));
    img.save(dir + QStringLiteral("/b.png"));
    testsupport::writeFile(dir + QStringLiteral("/PictCmnt.txt"), "/\\: b.png{bee}\r\n");
    // "$PATH:\" makes the page names relative to the show file's own folder, where the pictures
    // and PictCmnt.txt are.
    const QString show = testsupport::writeFile(dir + QStringLiteral("/c.q7m"),
                                                "$PATH:\\\r\n::Old title {$back=1}\r\n\\a.png\r\n\\b.png\r\n");
    frmHelp w({show});
    w.resize(640, 480);
    w.show();
    w.Form_Activate();
    ViewerState &s = w.state();
    ShowAuthoring &a = w.authoring();
    a.mnuDesign->trigger();
    ASSERT_TRUE(s.mnuDesign.Checked);
    modal::ScopedScript answers;
    const auto typeText = [&](const QString &typed) {
        // The typed text is copied into the returned callback, because the outer call's parameter
        // is gone by the time the callback runs.
        return [&, typed](QWidget *form) {
            auto *e = qobject_cast<frmEdit *>(form);
            if (!e)
                return 0;
            e->ucEdit->Text(typed);
            e->cmdOk_Click();
            return 1;
        };
    };
    // The title page is on show first.
    ASSERT_FALSE(s.CurLine.size() >= 2 && !s.CurLine.startsWith(QLatin1Char('$')));
    answers->onForm = typeText(QStringLiteral("New title\r\nsecond line\r\n\r\n"));
    a.EditComment(false);
    // Line breaks become "#", trailing empty lines are dropped, and the title's option is kept.
    EXPECT_TRUE(s.ShowScript.contains(QStringLiteral("::New title#second line {$back=1}\r\n"))) << s.ShowScript.toStdString();
    EXPECT_TRUE(s.ScriptChanged);

    ASSERT_TRUE(tickToPage(w));
    ASSERT_TRUE(s.CurLine.endsWith(QStringLiteral("a.png"))) << s.CurLine.toStdString();
    answers->onForm = typeText(QStringLiteral("A yellow square"));
    a.EditComment(false);
    // The new entry is appended after the entry already in the file.
    EXPECT_EQ(testsupport::readFile(dir + QStringLiteral("/PictCmnt.txt")),
              QByteArray("/\\: b.png{bee}\r\n/\\: a.png{A yellow square}\r\n"));
    EXPECT_EQ(s.PictComment, QStringLiteral("A yellow square"));

    // Outside design mode only "t:" texts are stored.
    a.mnuDesign->trigger();
    answers->onForm = typeText(QStringLiteral("not allowed"));
    a.EditComment(false);
    EXPECT_EQ(answers->lastPrompt(), QStringLiteral("Show script is protected from changes. Changes are not applied."));
    answers->onForm = typeText(QStringLiteral("t:Sea"));
    a.EditComment(false);
    // A "t:" text is stored outside design mode, replacing the picture's entry.
    EXPECT_EQ(testsupport::readFile(dir + QStringLiteral("/PictCmnt.txt")),
              QByteArray("/\\: b.png{bee}\r\n/\\: a.png{t:Sea}\r\n"));

    // The page comment goes into the page line as "$text=".
    a.mnuDesign->trigger();
    s.PageText = QStringLiteral("first#second");
    answers->onForm = [&](QWidget *form) {
        auto *e = qobject_cast<frmEdit *>(form);
        // The page text is offered with its "#" signs turned back into line breaks, plus a final
        // CR LF.
        EXPECT_EQ(e->ucEdit->Text(), QStringLiteral("first\r\nsecond\r\n"));
        e->cmdOk_Click();
        return 1;
    };
    a.LvCmnt1_Click();
    EXPECT_TRUE(s.ShowScript.contains(QStringLiteral("{$text=first#second}"))) << s.ShowScript.toStdString();
}

TEST(DesignWindow, NewShowFormDefaultsBandAndEsc)
{
    frmDoFirst f;
    f.show();
    // The show path is split into folder and file name, and the picture folder becomes the second
    // path choice.
    f.Prepare(QStringLiteral("/shows/album.q7m"), QStringLiteral("/pics"));
    EXPECT_EQ(f.txtDir->text(), QStringLiteral("/shows"));
    EXPECT_EQ(f.txtFileName->text(), QStringLiteral("album.q7m"));
    EXPECT_EQ(f.cmbPath->itemText(1), QStringLiteral("/pics"));
    EXPECT_EQ(f.cmbFade->currentText(), QStringLiteral("(None)"));
    const QImage band = f.Pict->Image();
    ASSERT_GT(band.height(), 10);
    // The band is checked near its top and bottom rows in the middle column: it fades from strong
    // red at the top to little red at the bottom, with set green and blue values.
    const QColor top = band.pixelColor(band.width() / 2, 1);
    const QColor bottom = band.pixelColor(band.width() / 2, band.height() - 1);
    EXPECT_GT(top.red(), 240);
    EXPECT_LT(bottom.red(), 100);
    EXPECT_EQ(top.green(), 200);
    EXPECT_EQ(bottom.blue(), 200);
    modal::ScopedScript answers;
    answers->onForm = [&](QWidget *) {
        QTest::keyClick(&f, Qt::Key_Escape);
        return 0;
    };
    // Escape closes the form, so Display reports no choice.
    EXPECT_FALSE(f.Display(QStringLiteral("/shows/album.q7m"), QStringLiteral("/pics")));
    f.Choice();
    NewShowChoice c = f.Choice();
    // After a cancel the choice holds the defaults: absolute paths, background 5 and no fade.
    EXPECT_TRUE(c.relative == false && c.background == 5 && c.fade == 0);
}

TEST(DesignWindow, DeletingPicturesAndProperties)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("del"));
    QDir().mkpath(dir + QStringLiteral("/Thumbs"));
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::cyan);
    for (const char *f : {"/a.png", "/b.png", "/Thumbs/a.png"})
        img.save(dir + QString::fromLatin1(f));
    const QString list = testsupport::writeFile(dir + QStringLiteral("/list.q7m"),
                                                (dir + QStringLiteral("/a.png\r\n") + dir + QStringLiteral("/b.png\r\n")).toUtf8());
    const QString formatted = testsupport::writeFile(dir + QStringLiteral("/f.q7m"), "$PATH:\\\r\n\\b.png\r\n");
    modal::ScopedScript answers;
    {
        frmHelp w({formatted});
        w.resize(640, 480);
        w.show();
        w.Form_Activate();
        ASSERT_TRUE(tickToPage(w));
        // Outside design mode the formatted show refuses deletion, and the picture stays.
        w.authoring().mnuDelPic_Click();
        EXPECT_EQ(answers->lastPrompt(), QStringLiteral("Show script is protected from changes. Changes are not applied."));
        EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/b.png")));
    }
    frmHelp w({list});
    w.resize(640, 480);
    w.show();
    w.Form_Activate();
    ASSERT_TRUE(w.state().mnuDesign.Checked);
    ASSERT_TRUE(w.state().CurLine.endsWith(QStringLiteral("a.png"))) << w.state().CurLine.toStdString();
    // A plain list opens in design mode. The cancelled confirmation keeps the picture.
    answers->msgBoxAnswers.push_back(modal::vbCancel);
    w.authoring().mnuDelPic_Click();
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/a.png")));
    answers->msgBoxAnswers.push_back(modal::vbOK);
    w.authoring().mnuDelPic_Click();
    EXPECT_TRUE(answers->lastPrompt().startsWith(QStringLiteral("Do you really want to DELETE picture?\r\n")));
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/a.png")));
    // A confirmed delete also removes the picture's copy in the Thumbs folder, and only the
    // current page's picture goes.
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/Thumbs/a.png")));
    EXPECT_TRUE(QFile::exists(dir + QStringLiteral("/b.png")));

    // Each section header of the properties text is written only for the part that is given.
    const QString onlyPicture = ShowAuthoring::PropertiesText(QString(), dir + QStringLiteral("/b.png"));
    EXPECT_TRUE(onlyPicture.startsWith(QStringLiteral("/+\\Picture: /-\\\r\n")));
    EXPECT_FALSE(onlyPicture.contains(QStringLiteral("Show File")));
    EXPECT_TRUE(ShowAuthoring::PropertiesText(list, QString()).startsWith(QStringLiteral("/+\\Show File: /-\\\r\n")));
}

TEST(MenuText, AboutListAndPhotoSizes)
{
    // Captions become headers in "/+\…/-\" marks or lines indented by four spaces, as the expected
    // text shows, and the two-letter caption "Ab" is left out.
    EXPECT_EQ(AboutText({QStringLiteral("Actions"), QStringLiteral("File actions"), QStringLiteral("Open A4 format picture"),
                         QStringLiteral("Ab"), QStringLiteral("About")}),
              lines({"/+\\Actions/-\\", "   /+\\File actions/-\\", "    Open A4 format picture", "/+\\About/-\\"}));

    // An empty answer gives the 150 × 100 default, and "10x15" is split into width and height.
    EXPECT_EQ(PhotoSizeSpec(QString()), QStringLiteral("Width:=150|Height:=100|"));
    EXPECT_EQ(PhotoSizeSpec(QStringLiteral("10x15")), QStringLiteral("Width:=10|Height:=15|"));
    PhotoSize p = PhotoSizeFromAnswer(QStringLiteral("Width:=150|Height:=100|"));
    ASSERT_TRUE(p.layout);
    EXPECT_EQ(p.name, QStringLiteral("150x100"));
    // 150 × 100 is laid out 14 wide: height 100 × 14 / 150, and zoom 150 / 14 / 10.
    EXPECT_DOUBLE_EQ(p.width, 14);
    EXPECT_DOUBLE_EQ(p.height, 100 * 14 / 150.0);
    EXPECT_DOUBLE_EQ(p.zoom, 150 / 14.0 / 10);
    p = PhotoSizeFromAnswer(QStringLiteral("Width:=10|Height:=15|"));
    EXPECT_EQ(p.name, QStringLiteral("10x15")); // as typed, the larger side laid out as the width
    // The larger side, 15, is laid out as the 14-wide width, so zoom is 15/14 and the height is 10
    // divided by that zoom.
    EXPECT_DOUBLE_EQ(p.zoom, 15 / 14.0);
    EXPECT_DOUBLE_EQ(p.height, 10 / (15 / 14.0));
    p = PhotoSizeFromAnswer(QStringLiteral("Width:=2|Height:=1|"));
    // Small sizes count as a change but are not laid out, and keep their own numbers.
    EXPECT_TRUE(p.changed);
    EXPECT_FALSE(p.layout);
    EXPECT_DOUBLE_EQ(p.width, 2);
    EXPECT_DOUBLE_EQ(p.height, 1);
    // A non-numeric value, an empty answer or other keys leave the size unchanged.
    EXPECT_FALSE(PhotoSizeFromAnswer(QStringLiteral("Width:=a|Height:=1|")).changed);
    EXPECT_FALSE(PhotoSizeFromAnswer(QString()).changed);
    EXPECT_FALSE(PhotoSizeFromAnswer(QStringLiteral("W:=1|H:=2")).changed);
}

TEST(DesignWindow, AboutGlassMeasuresAndSaveMenu)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("about"));
    QImage img(20, 20, QImage::Format_RGB32);
    img.fill(Qt::red);
    img.save(dir + QStringLiteral("/a.png"));
    const QString show = testsupport::writeFile(dir + QStringLiteral("/s.q7m"), "$PATH:\\\r\n\\a.png\r\n\\a.png\r\n");
    frmHelp w({show});
    w.resize(640, 480);
    w.show();
    w.Form_Activate();
    ViewerState &s = w.state();
    ShowAuthoring &a = w.authoring();
    modal::ScopedScript answers;
    QString shown;
    // Records which form class opened and closes it at once.
    answers->onForm = [&](QWidget *form) {
        shown = form->metaObject()->className();
        return 0;
    };
    const QString text = AboutText(a.MenuCaptions());
    EXPECT_TRUE(text.startsWith(QStringLiteral("/+\\Actions/-\\\r\n    Run...\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n    Open A4 format picture\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n   /+\\Edit show/-\\\r\n    Edit comments  (Ctrl-E)\r\n")));
    a.mnuAbout_Click();
    EXPECT_EQ(answers->count(QStringLiteral("Form")), 1);
    EXPECT_EQ(shown, QStringLiteral("frmSplash"));

    ASSERT_TRUE(tickToPage(w));
    a.mnuDesign->trigger();
    s.MagnifierZoom = 1.5;
    s.MagSize = 1.35;
    s.PicLeft = 100;
    s.PicTop = 200;
    s.PicWidth = 1000;
    s.PicHeight = 400;
    s.PicMouseX = 350;
    s.PicMouseY = 300;
    {
        GermanLocale german;
        // Each call measures the mouse inside the picture. The first gives (350−100)/1000 = 0.25
        // and (300−200)/400 = 0.25. The second, at x 600, gives 0.5 and 0.25. Both are written
        // with points under the comma locale.
        a.RememberLupa();
        s.PicMouseX = 600;
        a.RememberLupa();
    }
    EXPECT_EQ(s.LupaBuffer, QString(QChar(1)) + QStringLiteral("$Lup {1.5,1.35} 0.25,0.25,0.5,0.25,"));
    EXPECT_EQ(s.tmr1.Tag(), QStringLiteral("-105"));
    answers->onForm = PickLine(10);
    // Adding from the pop-up inserts the collected "$Lup" line as a line of its own and empties
    // the buffer.
    a.ofAdd();
    EXPECT_TRUE(s.ShowScript.contains(QStringLiteral("\r\n$Lup {1.5,1.35} 0.25,0.25,0.5,0.25,\r\n")))
        << s.ShowScript.toStdString();
    EXPECT_TRUE(s.LupaBuffer.isEmpty());

    // "Save Show as...": a copy under the name given, ".q7m" added; the show stays bound to its file.
    answers->onForm = PickLine(1);
    // The file dialog is answered with a name without an extension, which gets ".q7m" added.
    answers->fileAnswers.push_back(dir + QStringLiteral("/copy"));
    a.LvSaveAs_Click();
    EXPECT_EQ(QString::fromUtf8(testsupport::readFile(dir + QStringLiteral("/copy.q7m"))), s.ShowScript);
    EXPECT_EQ(s.ShowFile, show);
    // HTML pages: the converter is not installed, so nothing happens and nothing is asked.
    const size_t asked = answers->records.size();
    answers->onForm = PickLine(2);
    a.LvSaveAs_Click();
    EXPECT_EQ(answers->records.size(), asked + 1); // only the pop-up list itself

    // "Save..." item 5 saves the script.
    answers->onForm = PickLine(5);
    // Item 5 of the save pop-up saves the script to the show's own file and clears the changed
    // flag.
    a.msav_Click();
    EXPECT_FALSE(s.ScriptChanged);
    EXPECT_EQ(QString::fromUtf8(testsupport::readFile(show)), s.ShowScript);
}

TEST(AddToShow, PageReferences)
{
    ViewerState s;
    s.ShowFolder = QStringLiteral("/home/u/Album");
    struct Case { const char *path; const char *ref; };
    // The show folder is matched case-insensitively and with either separator, and the rest of the
    // path keeps its own separators. Options after the name are dropped. Paths outside the folder,
    // a folder that only shares the prefix "Album", are kept whole. A name without a separator, or
    // an empty path, gives an empty reference.
    const Case cases[] = {
        {"/home/u/Album/Pics/a.jpg", "\\Pics/a.jpg"}, {"/home/u/album\\b.jpg", "\\b.jpg"},
        {"\\rel\\c.jpg {$back=1}", "\\rel\\c.jpg"}, {"/elsewhere/d.jpg", "/elsewhere/d.jpg"},
        {"/home/u/AlbumX/e.jpg", "/home/u/AlbumX/e.jpg"}, {"noseparator.jpg", ""}, {"", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PageRef(s, QString::fromUtf8(c.path)), QString::fromUtf8(c.ref)) << c.path;
}
