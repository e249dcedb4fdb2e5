// Built-in wizard scripts, menus and hot-key lists, and the gallery's next picture.
#include "workbench/shell/RURereza.h"
#include "workbench/shell/clFunc.h"
#include "workbench/tests/shell_test_support.h"

#include <gtest/gtest.h>

using namespace RURereza;

namespace {

// Joins the expected lines with CRLF. The flag adds one more CRLF, so each expectation also checks
// whether the script ends on a line break.
QString lines(const QStringList &l, bool crLfAfterLast)
{
    return l.join(CRLF) + (crLfAfterLast ? CRLF : QString());
}

// Fixture for script 16, the gallery's next picture. Script 16 takes its list from
// GalleryIndexCopy and counts its random draws in GalleryShuffled, both shared state that SetUp
// and TearDown reset.
class Gallery : public ::testing::Test {
protected:
    void SetUp() override { ResetSharedState(); }
    void TearDown() override
    {
        // Clears the injected random source before the reset, so a fixed value set by one test
        // cannot reach the next.
        SetGalleryRandomSource({});
        ResetSharedState();
    }
    // Fixes the random value that the first pick turns into a skip. In these tests the later picks
    // follow the list in turn, whatever this value is.
    void pickFirst(double r)
    {
        SetGalleryRandomSource([r] { return r; });
    }
    // Each pick builds a fresh clFunc, so the position carried from one pick to the next has to
    // live in the shared state, not in the object.
    QStringList picks(int n)
    {
        QStringList got;
        for (int i = 0; i < n; ++i)
            got << clFunc().ofScript(16);
        return got;
    }
};

} // namespace

TEST(BuiltinScripts, DialogScriptsAndLinkListsByteForByte)
{
    const clFunc f;
    EXPECT_EQ(f.ofScript(1),
              lines({"FORM{", "Form ?=Set File attribute Dialog",
                     "combo name=cset,?=Action:,fontsize=10,len=30,list=Set attribute|Clear attribute|Set comments...",
                     "combo name=cattr,?=Attribute:,fontsize=10,len=30,list=Archive|ReadOnly|Hidden|System", "label", "}",
                     "'---", "CODE{", "<%", "Dim str", "str=\"1\"", "if cset.index=1 then str=\"0\"",
                     "if cset.index=2 then str=\"2\"", "str=str & cattr", "PutParams(str)", "'-------", "%>", "}"},
                    false));
    EXPECT_EQ(f.ofScript(2),
              lines({"FORM{", "Text Name=txt1,?=Find what:,len=80,height=10", "Text Name=txt2,?=Insert what:,len=80,height=10",
                     "Radio Name=rb1,?=Insert before", "Radio Name=rb2,?=Insert after,default=true,y=up,x=2000", "}",
                     "CODE{", "<%", "Dim i,s,str", "s=\"|<|\": str=txt1+s+txt2+s+rb1", "PutParams(str)", "%>", "}"},
                    true));
    // Script 3 is two link lines with no CRLF after the last, which matches its row in the table
    // below.
    EXPECT_EQ(f.ofScript(3), QStringLiteral("<HREF=OPN:$Path+\\RecentFiles.txt>Editor files list.") + CRLF
                                 + QStringLiteral("<HREF=OPN:$Path+\\Wizards\\WizList.txt>More Links..."));
    // Script 4 ends with two CRLFs, so its last line is empty and that empty line still has its
    // own break. This is why the table lists "" as its last line and sets crLfAfterLast.
    EXPECT_EQ(f.ofScript(4), QStringLiteral("<HREF=DIR:$Path+\\>Talvo home directory") + CRLF
                                 + QStringLiteral("<HREF=OPN:$Path+\\ClickedFiles.txt>Clicked files list") + CRLF
                                 + QStringLiteral("<HREF=OPN:$Path+\\Q7MHist.txt>Used Picture show files") + CRLF
                                 + QStringLiteral("<HREF=OPN:$Path+\\Cmnt_Files.txt>List of commented files") + CRLF
                                 + QStringLiteral("/\\: Previous details...") + CRLF + CRLF);
    // The 59 characters cover the first two lines with their CRLFs (28 + 2 + 22 + 2) and the first
    // five characters of the third line.
    EXPECT_EQ(f.ofScript(12).left(59), QStringLiteral("/+\\Open\\Execute/-\\ file:  ||") + CRLF
                                           + QStringLiteral("File`s /+\\directory/-\\") + CRLF + QStringLiteral("/+\\De"));
}

TEST(BuiltinScripts, EveryTextHasItsLinesAndItsLastLineRule)
{
    // Each case gives the line count after any trailing CRLF is removed, plus the exact first and
    // last lines. The middle of a text can change without failing here. Number 16 is left out
    // because it is the gallery pick, not a fixed text.
    struct Case {
        int n;
        int lineCount;
        bool crLfAfterLast;
        const char *first;
        const char *last;
    } cases[] = {
        {1, 18, false, "FORM{", "}"},
        {2, 13, true, "FORM{", "}"},
        {3, 2, false, "<HREF=OPN:$Path+\\RecentFiles.txt>Editor files list.", "<HREF=OPN:$Path+\\Wizards\\WizList.txt>More Links..."},
        {4, 6, true, "<HREF=DIR:$Path+\\>Talvo home directory", ""},
        {5, 9, false, "/+\\Use/-\\ current Cart items", "Help. How to copy files from current Cart?"},
        {6, 7, true, "Recode /+\\Unicode to ASCII/-\\", "/+\\Recode/-\\ Latin to Cyrillic from ClipBoard"},
        {7, 7, true, "Use /+\\System/-\\ ClipBoard", "Use /+\\Cart/-\\"},
        {8, 5, true, "/+\\Rename Russian/-\\ FileNames in English", "/+\\Move/-\\ files..."},
        {9, 13, false, "Show current file with /+\\TSQL/-\\ syntax", "Open with..."},
        {10, 7, false, "Sort by /+\\Name/-\\", "Sort by /+\\Size/-\\"},
        {11, 10, false, "/+\\Sort/-\\ Mode...", "Help"},
        {12, 13, true, "/+\\Open\\Execute/-\\ file:  ||", "/+\\Edit/-\\ current file"},
        {13, 12, true, "File names and other ClipBoard Wizards...", "/+\\HELP/-\\ (F1)"},
        {14, 15, false, "Whole Help...", "/+\\Ctrl-L/-\\ - Clear selection"},
        {15, 18, true, "  Help File. All hot keys.", "To create DateTime field from Grid use [&FldName] syntax"},
        {17, 9, true, "File properties...", "Help (F1)"},
        {18, 6, true, "Directory properties...", "Delete directory(s)...  (F8)"},
    };
    const clFunc f;
    for (const Case &c : cases) {
        const QString text = f.ofScript(c.n);
        // Splitting on CRLF gives one extra empty element when the text ends with CRLF. The branch
        // below removes it only in that case.
        QStringList got = text.split(CRLF);
        if (c.crLfAfterLast) {
            // ASSERT stops the test here, so removeLast never drops a real line from a text that
            // lacks the trailing break.
            ASSERT_TRUE(text.endsWith(CRLF)) << c.n;
            got.removeLast();
        } else {
            EXPECT_FALSE(text.endsWith(CRLF)) << c.n;
        }
        EXPECT_EQ(got.size(), c.lineCount) << c.n;
        // value() answers an empty string for an index out of range, including -1 on an empty
        // list, so a short text fails the comparison instead of crashing.
        EXPECT_EQ(got.value(0), QString::fromUtf8(c.first)) << c.n;
        EXPECT_EQ(got.value(got.size() - 1), QString::fromUtf8(c.last)) << c.n;
    }
    EXPECT_TRUE(f.ofScript(14).contains(QStringLiteral("/+\\ALT-ArrDown/-\\ - Move current line down or switch  from current line to second line")));
    EXPECT_TRUE(f.ofScript(9).contains(QStringLiteral("/+\\Check /+\\/+\\error/-\\/-\\ symbols/-\\ mode") + CRLF));
    // Numbers outside the scripted range, negative ones included, answer an empty string.
    for (int n : {0, 19, -1, 1000})
        EXPECT_EQ(f.ofScript(n), QString()) << n;
}

TEST_F(Gallery, FirstPickIsRandomThenTheListInTurn)
{
    GalleryIndexCopy = QStringLiteral("a") + CRLF + QStringLiteral("b") + CRLF + QStringLiteral("c") + CRLF;
    pickFirst(0.1); // 1000 modulo 3 lines: one picture skipped
    // The skip of 1 makes b the first pick. After that the walk steps one line at a time and wraps
    // from c back to a.
    EXPECT_EQ(picks(7), (QStringList{"b", "c", "a", "b", "c", "a", "b"}));
    // One draw over seven picks: the random skip is taken only for the first pick after a reset.
    EXPECT_EQ(GalleryShuffled, 1);
}

TEST_F(Gallery, SkipsPassOverEmptyLinesAndWrapAround)
{
    // Five CRLF-ended lines: a, an empty line, a line of two blanks, " b " with blanks on both
    // sides, and c.
    GalleryIndexCopy = QStringLiteral("a") + CRLF + CRLF + QStringLiteral("  ") + CRLF + QStringLiteral(" b ") + CRLF
        + QStringLiteral("c") + CRLF;
    pickFirst(0.00026); // 2.6 rounds to 3; 3 modulo 5 lines skips a, b and c
    // The empty and blank lines are passed over both when skipping and when picking, and " b "
    // comes back trimmed as b.
    EXPECT_EQ(picks(4), (QStringList{"a", "b", "c", "a"}));

}

TEST_F(Gallery, OnePictureEmptyListsAndBlankLists)
{
    GalleryIndexCopy = QStringLiteral("only.jpg") + CRLF;
    pickFirst(0.9);
    // With one usable line, every pick returns it, whatever the skip.
    EXPECT_EQ(picks(3), (QStringList{"only.jpg", "only.jpg", "only.jpg"}));

    // An empty list and a text with no CRLF both answer "" and leave GalleryShuffled at 0, so no
    // random draw is made when no line is found.
    for (const QString &list : {QString(), QStringLiteral("ab")}) {
        ResetSharedState();
        GalleryIndexCopy = list;
        EXPECT_EQ(clFunc().ofScript(16), QString());
        EXPECT_EQ(GalleryShuffled, 0);
    }

    // A list of empty lines answers "" instead of walking round for ever while a skip is owed.
    ResetSharedState();
    // Three lines, all empty or blank, so no picture can ever be found.
    GalleryIndexCopy = CRLF + CRLF + QStringLiteral("  ") + CRLF;
    pickFirst(0.1); // 1000 modulo 3: a skip of 1
    EXPECT_EQ(clFunc().ofScript(16), QString());
}
