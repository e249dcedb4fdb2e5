// Script paths, path macros, picture paths and the key reader of page lines.
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"
#include "wizard/tests/ScriptTestCore.h"

#include <QDir>
#include <gtest/gtest.h>

using orvane::testing::RecordingCore;

namespace {

// Strings of the single characters with code points 3 and 6, used as marks inside key values. The
// KeyReader cases show a quote closing or failing to close before C3, and a value wrapped in C6
// keeping its commas and quotes.
const QString C3 = QString(QChar(3));
const QString C6 = QString(QChar(6));

// Each test gets a fresh RecordingCore whose LibraryText and projectFile it sets before expanding.
// The boxes member records the message boxes shown, so a test can check that none appeared.
class ScriptPaths : public ::testing::Test {
protected:
    modal::ScopedScript boxes;
    RecordingCore core;
    // The folder for bare names is the WorkShop subfolder of the program folder. It keeps its
    // trailing slash so expected paths are built by plain concatenation.
    QString home = ProgramFolder::path();
    QString workshop = home + "/WorkShop/";

    // Hands ExpandPathMacros a local copy of the name, so each case starts from its own string.
    QString expand(const QString &name)
    {
        QString n = name;
        return core.ExpandPathMacros(n);
    }
};

TEST_F(ScriptPaths, MacrosOfTheCommonSection)
{
    // The {COMMON} section holds $NAME=value lines up to "}", followed by an ordinary item. $EMPTY
    // has no value, so it expands like an unknown macro to "".
    core.LibraryText = "Header\r\n{COMMON}\r\n$DATA=/srv/data/\r\n$WIN=\\Templates\\\r\n$EMPTY=\r\n}\r\nITEM{\r\n}\r\n";
    // Macro names match in any case, and blanks around "+" are dropped while blanks inside the
    // name stay. An unknown or empty macro gives "". Windows, UNC and Unix absolute paths pass
    // through, and a bare name lands in the workshop.
    struct Case { const char *name; QString path; } cases[] = {
        {"$PATH+Subfunc.kvz", workshop + "Subfunc.kvz"},     // {COMMON} without $PATH
        {"$path + Subfunc.kvz", workshop + "Subfunc.kvz"},
        {"$DATA+x.txt", "/srv/data/x.txt"},
        {"$data + x.txt", "/srv/data/x.txt"},
        {"$DATA+My File - Copy.txt", "/srv/data/My File - Copy.txt"}, // blanks inside the name stay
        {"$NOSUCH+x.txt", ""},
        {"$EMPTY+x.txt", ""},
        {"$APPPATH+x.frm", ""},                                 // no host project
        {"C:\\data\\a.kvz", "C:\\data\\a.kvz"},
        {"\\\\server\\share\\a.kvz", "\\\\server\\share\\a.kvz"},
        {"/abs/a.kvz", "/abs/a.kvz"},
        {"Subfunc.kvz", workshop + "Subfunc.kvz"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(expand(c.name), c.path) << c.name;
    // Once a project file is set, $APPPATH takes its folder: "/src/proj/Demo.vbp" gives
    // "/src/proj/", so "$APPPATH+x.frm" becomes "/src/proj/x.frm".
    core.projectFile = "/src/proj/Demo.vbp";
    EXPECT_EQ(expand("$APPPATH+x.frm"), "/src/proj/x.frm");
    // None of the expansions above, the failing ones included, may show a message box.
    EXPECT_EQ(boxes->count("MsgBox"), 0);
}

TEST_F(ScriptPaths, PathWithoutCommonSectionStillNamesTheWorkshop)
{
    // The library has no {COMMON} section at all, yet $PATH still resolves while any other macro
    // gives "".
    core.LibraryText = "Header\r\nITEM{\r\n}\r\n";
    EXPECT_EQ(expand("$PATH+Subfunc.kvz"), workshop + "Subfunc.kvz");
    EXPECT_EQ(expand("$DATA+x.txt"), "");
    // A {COMMON} value with backslashes is a path of this system: "/" and the names' case on disk.
    QDir(home).mkpath("Templates/Reports");
    core.LibraryText = "{COMMON}\r\n$T=" + home + "\\templates\\reports\\\r\n}\r\n";
    EXPECT_EQ(expand("$T+a.xlt"), home + "/Templates/Reports/a.xlt");
}

TEST_F(ScriptPaths, FolderNamesKeepTheirCaseOnDisk)
{
    // The real file Sub/Lib.kvz lets "sub\\lib.kvz" and "SUB\\LIB.KVZ" match its names on disk.
    // Both the bare form and the $PATH form end as workshop + "Sub/Lib.kvz".
    QDir(home).mkpath("WorkShop/Sub");
    testsupport::writeFile(home + "/WorkShop/Sub/Lib.kvz", "x");
    EXPECT_EQ(expand("sub\\lib.kvz"), workshop + "Sub/Lib.kvz");
    EXPECT_EQ(expand("$PATH+SUB\\LIB.KVZ"), workshop + "Sub/Lib.kvz");
}

TEST_F(ScriptPaths, PicturePath)
{
    // PicturePath reads the PICTURE= key in any case. A bare name goes to WorkShop/Pictures, a
    // macro is expanded through {COMMON}, and an absolute path passes. A relative path with
    // backslashes only gets "/" separators, and a line without the key gives "".
    core.LibraryText = "{COMMON}\r\n$DATA=/srv/data/\r\n}\r\n";
    EXPECT_EQ(core.PicturePath("Image name=i1,picture=logo.bmp"), home + "/WorkShop/Pictures/logo.bmp");
    EXPECT_EQ(core.PicturePath("Image name=i1,PICTURE=$DATA+p.bmp"), "/srv/data/p.bmp");
    EXPECT_EQ(core.PicturePath("Image name=i1,picture=/abs/p.bmp"), "/abs/p.bmp");
    EXPECT_EQ(core.PicturePath("Image name=i1,picture=pics\\p.bmp"), "pics/p.bmp");
    EXPECT_EQ(core.PicturePath("Image name=i1"), "");
    // A {COMMON} $PICTURES value replaces the pictures folder for bare names. With the library
    // text cleared, WorkShop/Pictures returns.
    core.LibraryText = "{COMMON}\r\n$PICTURES=/pics/\r\n}\r\n";
    EXPECT_EQ(core.PicturePath("Form ?=Page,picture=logo.bmp"), "/pics/logo.bmp");
    core.LibraryText.clear();
    EXPECT_EQ(core.PicturePath("Form ?=Page,picture=logo.bmp"), home + "/WorkShop/Pictures/logo.bmp");
}

TEST_F(ScriptPaths, KeyReader)
{
    // The constant and the variable give ?= something to resolve: a bare value naming either is
    // replaced by its text.
    core.AddConstant("CAPTION1", "Hello there");
    core.declare("v");
    core.set("v", "from variable");
    // A key must start an entry, so "X=" is not found inside "index=". A value ends at a comma
    // unless quoted, the first of two equal keys wins, and outer blanks are trimmed. A quoted
    // value, a longer text or a TYPE= value is kept as written.
    struct Case { QString line, key, value; } cases[] = {
        {"Text Name=t1,index=5,x=100", "X=", "100"},
        {"Text Name=t1,index=5", "X=", ""},                   // not inside INDEX=
        {"Label name=l,backcolor=3", "COLOR=", ""},           // not inside BACKCOLOR=
        {"Label ?=Hello name=lbl,x=1", "NAME=", "lbl"},       // found after a blank in another value
        {"Text name=t,?=\"a, b\",len=5", "?=", "a, b"},
        {"Text name=t,?=\"open,len=5", "?=", "\"open,len=5"}, // an unclosed quote runs to the end
        {"Text name=t,?=\"line" + C3, "?=", "\"line" + C3}, // no closing quote before the mark
        {"Text name=t,?=\"line\"" + C3, "?=", "line"},
        {"Text name=t,?=" + C6 + "x, \"y\"" + C6 + ",len=5", "?=", "x, \"y\""},
        {"Label name=a,name=b", "NAME=", "a"},
        {"Label name=l,?=caption1", "?=", "Hello there"},     // a constant's text
        {"Label name=l,?=\"caption1\"", "?=", "caption1"},
        {"Label name=l,?=caption1 more", "?=", "caption1 more"},
        {"Text name=t,type=caption1", "TYPE=", "caption1"},  // never replaced
        {"Label name=l,?=v", "?=", "from variable"},
        {"Label name=l,?=  spaced  ", "?=", "spaced"},
    };
    // The message names the line and the key, so a failure points at its case.
    for (const auto &c : cases)
        EXPECT_EQ(core.GetKeyValue(c.line, c.key), c.value) << c.line.toStdString() << " / " << c.key.toStdString();
}

} // namespace
