// The script library: item look-up, the workshop's copy of the body, atomic saving.
#include "platform/text/TextFiles.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestHome.h"
#include "wizard/core/ScriptLibrary.h"

#include <QFile>
#include <gtest/gtest.h>

using orvane::ScriptLibrary;

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Writes the text as UTF-8 to LibCode.txt in a fresh folder and returns its path, so each test
// reads a library file of its own.
QString library(const QString &text)
{
    const QString path = testsupport::freshFolder("lib") + "/LibCode.txt";
    testsupport::writeFile(path, text.toUtf8());
    return path;
}

TEST(ScriptLibraryFind, LabelsAreFoundAtTheStartOfALineOnly)
{
    // Cases in this text: "{FIRST}" also appears on the +Title header line, but only the body line
    // counts. "x {MID}" has its label at the third character. " {SECOND}" has it at the second.
    // "{popup}" is lower case.
    const QString path = library("+Title  {FIRST}\r\n{FIRST}\r\none\r\n{popup}\r\nlow\r\nx {MID}\r\n {SECOND}\r\ntwo\r\n  two b\r\n{LAST}\r\nend1\r\nend2\r\n");
    struct Case {
        QString label;
        bool found;
        QString code;
    } cases[] = {
        {"{FIRST}", true, "one" + CRLF},                       // the first body line is examined too
        {"{SECOND}", true, "two" + CRLF + "  two b" + CRLF},  // at the second character
        {"{MID}", false, ""},                                   // third character or later
        {"{POPUP}", false, ""},                                 // the line is lower case
        {"{LAST}", true, "end1" + CRLF + "end2" + CRLF},      // runs to the end of the file
        {"{NONE}", false, ""},
    };
    for (const Case &c : cases) {
        // Find returns whether the label was found, the code lines up to the next label line (or
        // the end of the file), and bodyRead.
        const ScriptLibrary::Item item = ScriptLibrary::Find(path, c.label);
        EXPECT_EQ(item.found, c.found) << c.label.toStdString();
        EXPECT_EQ(item.code, c.code) << c.label.toStdString();
    }
    const ScriptLibrary::Item second = ScriptLibrary::Find(path, "{SECOND}");
    // bodyRead stops at the matched label line, so it ends with " {SECOND}" and its line break,
    // and it leaves out the + header lines.
    EXPECT_TRUE(second.bodyRead.endsWith(" {SECOND}" + CRLF));
    EXPECT_FALSE(second.bodyRead.contains("+Title")) << "header lines are not body";
    // A file that does not exist gives found false rather than failing.
    EXPECT_FALSE(ScriptLibrary::Find(path + ".missing", "{FIRST}").found);
}

TEST(ScriptLibrarySplit, BodyLinesAreTrimmedButLiteralsKeepTheirBlanks)
{
    QString header, body;
    // Lines starting with + go to the header. Body lines are trimmed. A label line is upper-cased,
    // loses its inner blanks and drops the text after "}". Lines from "[[" to "]]" keep their
    // blanks, so "  end]]" stays as written.
    ScriptLibrary::Split("+One  {A}\r\n++Sub\r\n  {  popupIni } tail\r\n    x = 1\r\n  t =[[\r\n    kept  \r\n  end]]\r\n  y = 2\r\n", header, body);
    EXPECT_EQ(header, "+One  {A}" + CRLF + "++Sub" + CRLF);
    EXPECT_EQ(body, "{POPUPINI}" + CRLF + "x = 1" + CRLF + "t =[[" + CRLF + "    kept  " + CRLF + "  end]]" + CRLF
                        + "y = 2" + CRLF);
}

TEST(ScriptLibrarySave, WritesWholeOrKeepsTheOldFile)
{
    const QString path = library("+Old\r\n{A}\r\nold\r\n");
    QString error;
    // Save writes the header and then the body exactly as given, so "   new" keeps its three
    // blanks.
    ASSERT_TRUE(ScriptLibrary::Save(path, "+New" + CRLF, "{A}" + CRLF + "   new" + CRLF, &error)) << error.toStdString();
    EXPECT_EQ(testsupport::readFile(path), QByteArray("+New\r\n{A}\r\n   new\r\n"));

    // With the file read-only, Save must fail, set an error text and leave the old bytes
    // unchanged.
    QFile::setPermissions(path, QFile::ReadOwner);
    EXPECT_FALSE(ScriptLibrary::Save(path, "+Other" + CRLF, QString(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(testsupport::readFile(path), QByteArray("+New\r\n{A}\r\n   new\r\n"));
    // Write permission is given back so the file does not stay read-only after the test.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

} // namespace
