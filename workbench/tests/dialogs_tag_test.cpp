// The HTML tag form: its rows from a tag and its definition, the colour values, the help and links, and the real
// form driven through the modal seam.
#include "controls/editor/TagAssist.h"
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "workbench/dialogs/HtmlColours.h"
#include "workbench/dialogs/frmColor.h"
#include "workbench/dialogs/frmTag.h"
#include "workbench/shell/RURereza.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace tagform;

namespace {

const QString CrLf = QStringLiteral("\r\n");

TEST(HtmlColours, TheTableHoldsTheStandardKeywordsAndValues)
{
    // Entries are "name,HEX" separated by "|". Each name must parse as a standard colour whose
    // uppercase hex, without "#", matches the entry.
    const QStringList entries = htmlcolours::Table().split(u'|', Qt::SkipEmptyParts);
    ASSERT_EQ(entries.size(), 140);
    for (const QString &e : entries) {
        const QString name = e.section(u',', 0, 0);
        const QString hex = e.section(u',', 1);
        const QColor standard = QColor::fromString(name);
        ASSERT_TRUE(standard.isValid()) << name.toStdString();
        EXPECT_EQ(standard.name().mid(1).toUpper(), hex) << name.toStdString();
    }
}

TEST(HtmlColours, ValuesToHexAndBack)
{
    struct Case {
        const char *value;
        const char *hex;
    };
    // Hash values keep their own case, quotes of either kind are stripped, and names give
    // uppercase hex. Anything else gives empty, including a five-digit hash and a non-Latin name.
    const Case cases[] = {{"#ff0000", "ff0000"}, {"\"#ff0000\"", "ff0000"}, {"Navy", "000080"}, {"'DeepPink'", "FF1493"},
                          {"aliceblue", "F0F8FF"}, {"yellowgreen", "9ACD32"}, {"nocolour", ""}, {"ab", ""}, {"", ""},
                          {"#12345", ""}, {"Синий", ""}};
    for (const Case &c : cases)
        EXPECT_EQ(htmlcolours::ColorHex(QString::fromUtf8(c.value)), QString::fromUtf8(c.hex)) << c.value;
    EXPECT_EQ(htmlcolours::HexToColor(QStringLiteral("ff0000")), QColor(255, 0, 0));
    // Pairs are read as red, green and blue in order, and missing pairs count as 0, so "#0F" is
    // red 15.
    EXPECT_EQ(htmlcolours::HexToColor(QStringLiteral("#0F")), QColor(15, 0, 0));
    // Empty text gives black.
    EXPECT_EQ(htmlcolours::HexToColor(QString()), QColor(0, 0, 0));
    EXPECT_EQ(htmlcolours::HexToColor(QStringLiteral("zzzzzz")), QColor(255, 255, 255)); // never out of range
}

TEST(TagRows, AttributesDefinitionsAndChoices)
{
    const QString parm = QStringLiteral("<IMG\r\nSRC=\"a.gif\"\r\nonclick=go()\r\n>\r\n");
    // The definition's names are trimmed of the spaces around "=", giving "SRC=". ALIGN's
    // bracketed list becomes a choice row.
    const QString def = QStringLiteral("<IMG\r\n SRC = url\r\nALIGN=[left, right,,top]\r\nALT=\"text\r\nWIDTH=");
    QString tag;
    // The tag's own attributes come first, in the tag's order, followed by the definition's
    // remaining ones.
    const QList<Row> rows = BuildRows(parm, def, &tag);
    EXPECT_EQ(tag, QStringLiteral("<IMG"));
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0].name, QStringLiteral("SRC="));
    EXPECT_EQ(rows[0].kind, Row::Text);
    EXPECT_EQ(rows[0].value, QStringLiteral("\"a.gif\"")); // the hint does not start with a quote
    EXPECT_EQ(rows[1].name, QStringLiteral("onclick="));
    // onclick is in the tag but not in the definition, so its row is marked unknown and keeps the
    // tag's text.
    EXPECT_TRUE(rows[1].unknown);
    EXPECT_EQ(rows[1].value, QStringLiteral("go()"));
    EXPECT_EQ(rows[2].name, QStringLiteral("ALIGN="));
    EXPECT_EQ(rows[2].kind, Row::Choice);
    // The empty item between ",," is dropped.
    EXPECT_EQ(rows[2].items, QStringList({QStringLiteral("left"), QStringLiteral("right"), QStringLiteral("top")}));
    // ALIGN is not in the tag, so no item is selected.
    EXPECT_EQ(rows[2].selected, -1);
    EXPECT_EQ(rows[3].name, QStringLiteral("ALT="));
    EXPECT_EQ(rows[4].kind, Row::LabelOnly); // the definition's last line has no line break

    // "'RIGHT'" matches case-insensitively once its quotes are removed, and ALT's quoted value
    // comes back without quotes.
    const QList<Row> picked = BuildRows(QStringLiteral("<P\r\nalign='RIGHT'\r\nALT=\"x\"\r\n>\r\n"),
                                        QStringLiteral("<P\r\nALIGN=[left,right,right]\r\nALT=\"text\"\r\n"));
    ASSERT_EQ(picked.size(), 2);
    EXPECT_EQ(picked[0].selected, 2); // the last equal item
    EXPECT_EQ(picked[1].value, QStringLiteral("x"));
    // A tag without a line break has no attribute rows.
    EXPECT_TRUE(BuildRows(QStringLiteral("<a"), QString()).isEmpty());
}

TEST(TagRows, HelpAndLinks)
{
    const QString help = QStringLiteral("::x\r\n/+\\<img>/-\\ A picture.\r\n   /-\\SRC/+\\ url\r\n   /-\\ALT/+\\ text\r\n::next\r\n");
    // The section starts at the "/+\<img>" line, found case-insensitively from "<IMG", and ends
    // before the next "::" line.
    const QString cut = HelpFor(help, QStringLiteral("<IMG"));
    EXPECT_TRUE(cut.startsWith(QStringLiteral("/+\\<img>")));
    EXPECT_TRUE(cut.endsWith(QStringLiteral("text\r\n")));
    // For the same attribute the answer follows the third argument: 5 with 20 and 2 with 3. An
    // attribute not in the help gives 0.
    EXPECT_EQ(HelpLine(cut, QStringLiteral("ALT"), 20), 5);
    EXPECT_EQ(HelpLine(cut, QStringLiteral("ALT"), 3), 2);
    EXPECT_EQ(HelpLine(cut, QStringLiteral("NONE"), 20), 0);
    EXPECT_EQ(HelpFor(help, QStringLiteral("<P")), QString());

    bool web = false;
    // Quotes and a leading "./" are removed and the path is joined to the page folder; a folder
    // without a trailing "/" gets one.
    EXPECT_EQ(LinkPath(QStringLiteral("\"./pics/a.gif\""), QStringLiteral("/site/"), &web), QStringLiteral("/site/pics/a.gif"));
    EXPECT_FALSE(web);
    EXPECT_EQ(LinkPath(QStringLiteral("a b.htm"), QStringLiteral("/site"), &web), QStringLiteral("/site/a b.htm"));
    // A mailto link has no local path; it sets web instead.
    EXPECT_EQ(LinkPath(QStringLiteral("mailto:x@y.z"), QStringLiteral("/site/"), &web), QString());
    EXPECT_TRUE(web);
    EXPECT_TRUE(IsPicturePath(QStringLiteral("/a/b.jpeg")));
    EXPECT_FALSE(IsPicturePath(QStringLiteral("/a/b.txt")));
}

class TagForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        RURereza::ResetSharedState();
        // Starter and Opener are replaced, so no program or link is really opened; each call is
        // recorded as text for the checks.
        frmTag::Starter() = [this](const QString &program, const QStringList &args) { started << program + u' ' + args.join(u' '); };
        frmTag::Opener() = [this](const QString &target) { opened << target; };
    }
    modal::ScopedScript script;
    QStringList started, opened;
};

TEST_F(TagForm, RowsSwatchesAndOkAfterTheFirstChange)
{
    QString parm = QStringLiteral("<FONT\r\nCOLOR=\"#ff0000\"\r\nFACE=Arial\r\n>\r\n");
    QString def = QStringLiteral("<FONT\r\nCOLOR=colour\r\nFACE=text\r\nSIZE=[1,2,3]\r\n>");
    QString dir;
    bool okBefore = true, okAfter = false, redShown = false, navyShown = false, faceHidden = false;
    int combos = 0;
    script->onForm = [&](QWidget *form) {
        auto *f = static_cast<frmTag *>(form);
        form->show();
        QApplication::processEvents();
        // Only SIZE has a bracketed list, so exactly one combo exists.
        combos = int(f->cmb.size());
        okBefore = f->cmdOk->isEnabled();
        // The colour row's swatch shows its value. FACE is a text row, so its swatch is hidden.
        redShown = f->pic[0]->isVisible() && f->pic[0]->palette().color(QPalette::Window) == QColor(255, 0, 0);
        faceHidden = !f->pic[1]->isVisible();
        // Typing a colour name repaints the swatch at once and counts as the first change, which
        // enables OK.
        f->txt[0]->setText(QStringLiteral("Navy"));
        navyShown = f->pic[0]->isVisible() && f->pic[0]->palette().color(QPalette::Window) == QColor(0, 0, 128);
        okAfter = f->cmdOk->isEnabled();
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        return 0;
    };
    frmTag form;
    EXPECT_EQ(form.Display(parm, def, dir), QString());
    EXPECT_FALSE(okBefore);
    EXPECT_TRUE(okAfter);
    EXPECT_TRUE(redShown);
    EXPECT_TRUE(navyShown);
    EXPECT_TRUE(faceHidden);
    EXPECT_EQ(combos, 1);
    EXPECT_EQ(form.lblTag->text(), QStringLiteral("Tag: <FONT>"));
}

TEST_F(TagForm, ColourSwatchOpensTheHtmlColourChooserAndTakesItsAnswer)
{
    QString parm = QStringLiteral("<FONT\r\nCOLOR=\"#ff0000\"\r\n>\r\n");
    QString def = QStringLiteral("<FONT\r\nCOLOR=colour\r\n>");
    QString dir;
    QString typed;
    int colourForms = 0;
    script->onForm = [&](QWidget *form) {
        // The chooser goes through the same seam. Its callback picks a colour by moving over it
        // and pressing the name button, then returns 1.
        if (auto *c = qobject_cast<frmColor *>(form)) {
            ++colourForms;
            c->tmr_Timer();
            c->pic_MouseMove(5, 5); // Aliceblue
            c->cmdName_Click();
            return 1;
        }
        auto *f = static_cast<frmTag *>(form);
        form->show();
        QApplication::processEvents();
        // Clicking the swatch opens the chooser and writes the chosen name, quoted, into the box.
        QTest::mouseClick(f->pic[0], Qt::LeftButton);
        typed = f->txt[0]->text();
        return 0;
    };
    frmTag form;
    form.Display(parm, def, dir);
    EXPECT_EQ(colourForms, 1);
    EXPECT_EQ(typed, QStringLiteral("\"Aliceblue\""));
    // No "Color" call reaches the seam; only the HTML chooser was used.
    EXPECT_EQ(script->count(QStringLiteral("Color")), 0);
}

TEST_F(TagForm, GoByRefShowsPicturesOpensFilesAndLinks)
{
    QTemporaryDir site;
    QDir(site.path()).mkpath(QStringLiteral("pics"));
    // A picture, a text file and an HTML page under the site folder, so every link target exists.
    for (const char *name : {"pics/a.gif", "notes.txt", "page.htm"}) {
        QFile f(site.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(name) == "page.htm" ? "<html><body>x</body></html>" : "text");
    }
    // A quoted viewer path containing a space, followed by a switch. The started command shows the
    // quotes gone and the switch kept.
    RURereza::HelpViewerCmd = QStringLiteral("\"/opt/my viewer/Nelgar\" /q");
    QString parm = QStringLiteral("<A\r\nHREF=\"./pics/a.gif\"\r\nTITLE=notes.txt\r\nNAME=page.htm\r\nREL=mailto:me@here\r\n>\r\n");
    QString def = QStringLiteral("<A\r\nHREF=url\r\nTITLE=text\r\nNAME=text\r\nREL=text\r\n>");
    QString dir = site.path() + u'/';
    script->onForm = [&](QWidget *form) {
        auto *f = static_cast<frmTag *>(form);
        form->show();
        QApplication::processEvents();
        // Boxes 0 to 3 are tried in turn. The picture goes to the viewer with "/pic", notes.txt
        // and the mailto link go to the opener, and page.htm through cmdOpn records nothing.
        for (int i = 0; i < 4; ++i) {
            f->txt[i]->setFocus();
            f->cmdGo->setFocus(); // leaving the box makes it the current one
            QApplication::processEvents();
            if (i == 2)
                f->cmdOpn_Click(); // an HTML page is not opened as a text file
            else
                f->cmdGo_Click();
        }
        QTest::mouseClick(f->cmdCancel, Qt::LeftButton);
        return 0;
    };
    frmTag form;
    form.Display(parm, def, dir);
    EXPECT_EQ(started, QStringList({QStringLiteral("/opt/my viewer/Nelgar /q ") + site.path() + QStringLiteral("/pics/a.gif /pic")}));
    EXPECT_EQ(opened, QStringList({site.path() + QStringLiteral("/notes.txt"), QStringLiteral("mailto:me@here")}));
}

TEST_F(TagForm, ShortTagsOpenNoWindowAndTheEditorsKeyOpensTheForm)
{
    // "<a" with no line break opens no form.
    QString parm = QStringLiteral("<a"), def, dir;
    frmTag form;
    EXPECT_EQ(form.Display(parm, def, dir), QString());
    EXPECT_EQ(script->count(QStringLiteral("Form")), 0);

    QString shown;
    script->onForm = [&](QWidget *f) {
        shown = f->objectName() + u' ' + static_cast<frmTag *>(f)->lblTag->text();
        return 0;
    };
    // After the settings are published, the editor's tag service shows the form named "frmTag"
    // with the tag's label.
    RURereza::PublishControlSettings();
    parm = QStringLiteral("<P\r\nALIGN=left\r\n>\r\n");
    def = QStringLiteral("<P\r\nALIGN=[left,right]\r\n>");
    editor::TagDialogService()(parm, def, dir);
    EXPECT_EQ(shown, QStringLiteral("frmTag Tag: <P>"));
}

} // namespace
