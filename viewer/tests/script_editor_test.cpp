// The show-script editor window: opening lines and resume texts, result codes, keys, the side panel's preview,
// view and run, pickers and resize rules, and the player's round trip through it.
#include "controls/ucEditor.h"
#include "controls/editor/EditorMouse.h"
#include "controls/editor/LineList.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/System.h"
#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "tests/support/TestHome.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/EditorWindowKeys.h"
#include "viewer/authoring/ScriptSidePanel.h"
#include "viewer/authoring/ShowScriptEditing.h"
#include "viewer/authoring/frmEdit.h"
#include "viewer/authoring/frmFavor.h"
#include "viewer/frmFont.h"
#include "viewer/frmHelp.h"
#include "viewer/player/ShowControl.h"
#include "viewer/player/ShowPlayer.h"
#include "platform/forms/Keys.h"
#include "controls/ucListBox.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace viewer;

void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << QString(s).replace(QLatin1String("\r\n"), QLatin1String("\\n")).toStdString() << '"';
}

namespace {
const QString CRLF = QStringLiteral("\r\n");

QImage Solid(QColor c, int w = 64, int h = 48)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// A show folder with a red and a blue picture, and the editor window with started viewers recorded.
struct EditorWindow {
    modal::ScopedScript answers;
    frmEdit f;
    QList<QStringList> started;
    QList<int> styles;
    QString folder = testsupport::freshFolder(QStringLiteral("scripted"));
    QString show = folder + QStringLiteral("/show.q7m");
    std::function<void()> drive;                  // what the user does while the window is open
    std::function<int(QWidget *)> other;          // popups and choosers opened meanwhile
    EditorWindow()
    {
        Solid(Qt::red).save(folder + QStringLiteral("/Red.jpg"), nullptr, 100);
        Solid(Qt::blue).save(folder + QStringLiteral("/Blue.png"));
        f.startViewer = [this](const QStringList &args, int style) {
            started << args;
            styles << style;
        };
        answers->onForm = [this](QWidget *w) {
            if (w != &f)
                return other ? other(w) : 0;
            f.setWindowState(Qt::WindowNoState);
            f.show();
            f.resize(1000, 700);
            forms::DoEvents();
            if (drive)
                drive();
            return f.EditResult;
        };
    }
    int display(bool editable, QString &text, int idx = 0) { return f.Display(editable, show, text, idx); }
    // Prepared and shown without the modal loop, for tests that look at the window between steps.
    void open(bool editable, const QString &text, int idx = 0)
    {
        ASSERT_TRUE(f.PrepareDisplay(editable, show, text, idx));
        f.setWindowState(Qt::WindowNoState);
        f.show();
        f.resize(1000, 700);
        forms::DoEvents();
    }
    ucEditor &ed() { return *f.ucEdit; }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(ed().Surface(), k, m); }
    // The editor's own click on line n, as the author's click sends it.
    void clickLine(int n)
    {
        ed().SetStrPos(n);
        int col = 1;
        ed().Set_CaretPos(col);
        ed().Mouse().Click();
    }
    QColor previewCentre() const
    {
        const QImage &img = f.panel->pic->Image();
        return img.pixelColor(img.width() / 2, img.height() / 2);
    }
};
} // namespace

TEST(ScriptEditorWindow, OpensAtTheLineBeforeThePositionOrTheResumeLine)
{
    const QString script = QStringLiteral("$PATH:\\\r\n\\Red.jpg\r\n\\Blue.png\r\n\\Red.jpg\r\n");
    struct Case {
        QString text;
        int idx;
        int line;
        QString shown;
    } cases[] = {
        // The first line or no position selects nothing: the editor stays on its first line.
        {script, 1, 1, script},
        {script, 0, 1, script},
        {script, int(script.indexOf(QLatin1String("\\Blue"))) + 1, 2, script}, // the third line selects line 2
        {QChar(1) + QStringLiteral("3|a\r\nb\r\nc\r\nd\r\n"), 0, 3, QStringLiteral("a\r\nb\r\nc\r\nd\r\n")},
    };
    for (const Case &c : cases) {
        EditorWindow w;
        w.open(true, c.text, c.idx);
        EXPECT_EQ(w.ed().ListIndex(), c.line) << c.idx;
        EXPECT_EQ(w.ed().Text(), c.shown);
        EXPECT_EQ(w.f.windowTitle(), w.show);
        EXPECT_FALSE(w.f.cmdOk->isEnabled());
        EXPECT_FALSE(w.ed().Locked);
        EXPECT_TRUE(w.f.lblInfo->text().contains(QStringLiteral("F12 - Move or Sort")));
    }
    // A resume text without "|" or without a number: a message, result 0, the text unchanged.
    for (const QString &bad : {QChar(1) + QStringLiteral("12 no bar"), QChar(1) + QStringLiteral("x|text")}) {
        EditorWindow w;
        QString text = bad;
        EXPECT_EQ(w.display(true, text), 0);
        EXPECT_EQ(text, bad);
        EXPECT_EQ(w.answers->count(QStringLiteral("MsgBox")), 1);
        EXPECT_EQ(w.answers->count(QStringLiteral("Form")), 0); // the window was never shown
    }
}

TEST(ScriptEditorWindow, ResultCodesAndReturnedText)
{
    const QString script = QStringLiteral("\\Red.jpg\r\n\\Blue.png\r\n");
    struct Case {
        const char *what;
        std::function<void(EditorWindow &)> act;
        int result;
        QString text;
    } cases[] = {
        {"exit after an edit", [](EditorWindow &w) { w.ed().InsertText(0, QStringLiteral("x")); w.f.cmdCancel->click(); },
         0, script},
        {"save after an edit", [](EditorWindow &w) { w.ed().SetStrPos(2); w.key(Qt::Key_F6); w.f.cmdOk->click(); }, 1,
         QStringLiteral("\\Red.jpg\r\n\\Red.jpg\r\n\\Blue.png\r\n")},
        {"all pictures on line 1", [](EditorWindow &w) { w.ed().SetStrPos(1); w.f.panel->cmdAllPict->click(); },
         1000001, script},
        {"all pictures on line 3", [](EditorWindow &w) { w.ed().SetStrPos(3); w.f.panel->cmdAllPict->click(); },
         1000003, script},
        {"jump after a preview of line 3", [](EditorWindow &w) { w.clickLine(3); w.f.panel->cmdGo->click(); }, -3,
         script},
    };
    for (const Case &c : cases) {
        EditorWindow w;
        w.f.ShowPath = w.show;
        QString text = QStringLiteral("$PATH:") + CRLF + script;
        const QString original = text;
        w.drive = [&] { c.act(w); };
        EXPECT_EQ(w.display(true, text), c.result) << c.what;
        EXPECT_EQ(text, c.result == 0 ? original : QStringLiteral("$PATH:") + CRLF + c.text) << c.what;
    }
}

TEST(ScriptEditorWindow, SaveKeyAsksOnlyAfterAnEditAndJumpNeedsAPreview)
{
    EditorWindow w;
    w.open(true, QStringLiteral("\\Red.jpg\r\n"));
    w.key(Qt::Key_F2); // nothing edited: Save is disabled, no question
    EXPECT_EQ(w.answers->count(QStringLiteral("MsgBox")), 0);
    w.f.panel->cmdGo_Click(); // nothing previewed: stays open
    QTest::mouseDClick(w.f.panel->pic, Qt::LeftButton);
    EXPECT_TRUE(w.f.isVisible());
    EXPECT_EQ(w.f.EditResult, 0);

    w.ed().SetStrPos(1);
    w.key(Qt::Key_F6);
    ASSERT_TRUE(w.f.cmdOk->isEnabled());
    w.answers->msgBoxAnswers.push_back(modal::vbNo);
    w.key(Qt::Key_F2);
    EXPECT_EQ(w.answers->lastPrompt(), QStringLiteral("Do you really want to apply changes?"));
    EXPECT_TRUE(w.f.isVisible());
    w.answers->msgBoxAnswers.push_back(modal::vbYes);
    w.key(Qt::Key_F2);
    EXPECT_FALSE(w.f.isVisible());
    EXPECT_EQ(w.f.EditResult, 1);
}

TEST(ScriptEditorWindow, DuplicateSortCompleteAndHelpKeys)
{
    EditorWindow w;
    w.open(true, QStringLiteral("\\b.jpg\r\n$ZO\r\n\\a.jpg\r\n"));
    // F6 from the middle of a line copies the whole line below it.
    w.ed().SetStrPos(1);
    int col = 3;
    w.ed().Set_CaretPos(col);
    w.key(Qt::Key_F6);
    EXPECT_EQ(w.ed().Text(), QStringLiteral("\\b.jpg\r\n\\b.jpg\r\n$ZO\r\n\\a.jpg\r\n"));

    // Ctrl+Space on "$ZO" offers the matches first; choosing the first completes the line.
    QString offered;
    w.other = [&](QWidget *form) {
        auto *list = qobject_cast<frmFont *>(form);
        if (!list)
            return 0;
        offered = list->list()->Text();
        list->list()->SetStrPos(1);
        list->ucList_DblClick();
        return 1;
    };
    w.ed().SetStrPos(3);
    w.key(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(offered.startsWith(QStringLiteral("$Zoom 0,0"))) << offered.toStdString();
    EXPECT_EQ(w.ed().List(3).toUpper(), QStringLiteral("$ZOOM 0,0"));

    // F12 with "Sort pictures" (the second item): commands stay in front, pictures by name, none lost.
    w.other = [](QWidget *form) {
        auto *list = qobject_cast<frmFont *>(form);
        if (!list)
            return 0;
        list->list()->SetStrPos(2);
        list->ucList_DblClick();
        return 1;
    };
    w.key(Qt::Key_F12);
    EXPECT_EQ(w.ed().Text().toUpper(), QStringLiteral("$ZOOM 0,0\r\n\\A.JPG\r\n\\B.JPG\r\n\\B.JPG\r\n"));

    // F1 opens the help page in a second viewer, one argument, minimized.
    w.key(Qt::Key_F1);
    ASSERT_EQ(w.started.size(), 1);
    EXPECT_EQ(w.started[0], QStringList{w.f.keys->programFolder + QStringLiteral("/ZavaZide.nlg")});
    EXPECT_EQ(w.styles[0], 2);
}

TEST(ScriptEditorWindow, LockedScriptKeepsItsText)
{
    EditorWindow w;
    const QString script = QStringLiteral("\\b.jpg\r\n\\a.jpg\r\n");
    QString text = script;
    w.drive = [&] {
        EXPECT_TRUE(w.ed().Locked);
        EXPECT_EQ(w.f.lblInfo->text(), QStringLiteral("F1 - Help\r\nEditor locked"));
        w.ed().SetStrPos(1);
        w.key(Qt::Key_F6);
        w.key(Qt::Key_X);
        w.key(Qt::Key_F12);
        EXPECT_EQ(w.answers->lastPrompt(), QStringLiteral("Can't do this operation. Script locked from changes."));
        EXPECT_EQ(w.ed().Text(), script);
        EXPECT_FALSE(w.f.cmdOk->isEnabled());
        w.f.cmdCancel->click();
    };
    EXPECT_EQ(w.display(false, text), 0);
    EXPECT_EQ(text, script);
}

TEST(ScriptEditorWindow, PreviewPaintsThePictureOrColourOfTheClickedLine)
{
    EditorWindow w;
    w.open(true, QStringLiteral("$PATH:\r\n\\Red.jpg {$back=3}\r\n\\Blue.png\r\n\\Missing.jpg\r\n$SET {$back=3}\r\n"));
    w.clickLine(3);
    EXPECT_EQ(w.previewCentre(), QColor(Qt::blue));
    EXPECT_EQ(w.f.PreviewLine, 3);
    EXPECT_TRUE(w.f.panel->cmdGo->isVisible());
    EXPECT_TRUE(w.f.panel->picTag.endsWith(QStringLiteral("\\BLUE.PNG"))) << w.f.panel->picTag.toStdString();

    w.clickLine(2); // the line's options are not part of the path
    const QColor red = w.previewCentre();
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.blue(), 60);
    EXPECT_EQ(w.f.PreviewLine, 2);

    // A missing picture leaves the box cleared and the jump on the line previewed last.
    w.clickLine(4);
    EXPECT_TRUE(w.f.panel->picTag.isEmpty());
    EXPECT_NE(w.previewCentre(), red);
    EXPECT_EQ(w.f.PreviewLine, 2);

    // Colour values: a palette entry, and DEFAULT as palette colour 7.
    emit w.ed().Search(QChar(2) + QStringLiteral("3"));
    EXPECT_EQ(w.previewCentre(), QColor(0, 128, 128));
    emit w.ed().Search(QChar(2) + QStringLiteral("7"));
    EXPECT_EQ(w.previewCentre(), QColor(192, 192, 192));
    EXPECT_EQ(w.f.PreviewLine, 2);
}

TEST(ScriptEditorWindow, ViewAndRunStartViewersByArgumentVector)
{
    EditorWindow w;
    w.f.panel = nullptr;
    // Picture lines with quotes, "]", ";", ".." and switch words stay one path argument each.
    const QString odd = QStringLiteral("\\a \"b\"; c].jpg /show:4 /lbl:x");
    w.open(true, QStringLiteral("$PATH:\r\n::Title\r\n\\Red.jpg\r\n$REM x\r\n") + odd + CRLF +
                     QStringLiteral("\\..\\up.jpg{$back=1}\r\n"));
    w.f.panel->programFolder = w.folder;
    w.ed().SetStrPos(3);
    w.f.panel->cmdView->click();
    ASSERT_EQ(w.started.size(), 1);
    EXPECT_EQ(w.started[0], (QStringList{w.folder + QStringLiteral("\\Red.jpg"), QStringLiteral("/pic")}));
    w.ed().SetStrPos(5);
    w.f.panel->cmdView->click();
    ASSERT_EQ(w.started.size(), 2);
    EXPECT_EQ(w.started[1], (QStringList{w.folder + odd, QStringLiteral("/pic")}));

    // F11 on a selection: one viewer for each picture line, "$REM" skipped, options cut at "{".
    w.started.clear();
    w.ed().SetStrPos(3);
    for (int i = 0; i < 4; ++i)
        w.key(Qt::Key_Down, Qt::ShiftModifier);
    ASSERT_TRUE(w.ed().SelText().contains(QStringLiteral("up.jpg"))) << w.ed().SelText().toStdString();
    w.key(Qt::Key_F11);
    ASSERT_EQ(w.started.size(), 3);
    EXPECT_EQ(w.started[0], (QStringList{w.folder + QStringLiteral("\\Red.jpg"), QStringLiteral("/pic:off")}));
    EXPECT_EQ(w.started[1], (QStringList{w.folder + odd, QStringLiteral("/pic:off")}));
    EXPECT_EQ(w.started[2], (QStringList{w.folder + QStringLiteral("\\..\\up.jpg"), QStringLiteral("/pic:off")}));
}

TEST(ScriptEditorWindow, ViewPageWritesThePreviewScriptWholeOrStartsNothing)
{
    EditorWindow w;
    // A text page under a "$SET" with pointers: the page and the script's notes go to the preview script.
    const QString script = QStringLiteral("$PATH:\r\n$SET {$back=1}\r\n$REF {a}\r\n\\About.txt\r\n$Notes\r\nnote\r\n");
    w.open(true, script);
    w.f.panel->programFolder = w.folder;
    w.ed().SetStrPos(4);
    w.f.panel->cmdView->click();
    const QString pictdb = w.folder + QStringLiteral("/pictdb.q7m");
    ASSERT_EQ(w.started.size(), 1);
    EXPECT_EQ(w.started[0], (QStringList{pictdb, QStringLiteral("/show:10")}));
    EXPECT_EQ(QString::fromUtf8(testsupport::readFile(pictdb)).toUpper(),
              (QStringLiteral("$PATH:") + w.folder + CRLF + QStringLiteral("$SET {$BACK=1}\r\n$REF {a}\r\n\\About.txt\r\n") +
               QStringLiteral("\r\n$NOTES\r\nnote\r\n"))
                  .toUpper());

    // A preview script that cannot be written (its name is taken by a folder): no viewer starts.
    const QString blocked = testsupport::freshFolder(QStringLiteral("blocked"));
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/pictdb.q7m")));
    w.f.panel->programFolder = blocked;
    w.f.panel->cmdView->click();
    EXPECT_EQ(w.started.size(), 1);
    EXPECT_TRUE(QFileInfo(blocked + QStringLiteral("/pictdb.q7m")).isDir());
}

TEST(ScriptEditorWindow, ResizeRulesPlaceTheSidePanel)
{
    EditorWindow w;
    w.open(true, QStringLiteral("\\Red.jpg\r\n"));
    auto tw = [](int px) { return px * 15; };
    struct Case {
        int w, h;
    } sizes[] = {{1000, 700}, {700, 500}};
    for (const Case &c : sizes) {
        w.f.resize(c.w, c.h);
        forms::DoEvents();
        const int W = tw(w.f.width()), H = tw(w.f.height());
        ScriptSidePanel &p = *w.f.panel;
        EXPECT_NEAR(tw(w.ed().width()), W - 2750, 15);
        EXPECT_NEAR(tw(w.ed().height()), H - 950, 15);
        EXPECT_NEAR(tw(p.shp->x()), W - 2650, 15);
        EXPECT_NEAR(tw(p.shp->height()), H - 1700, 15);
        EXPECT_NEAR(tw(w.f.cmdFontPl->x()), W - 2570, 15);
        EXPECT_NEAR(tw(p.pic->x()), W - 2500, 15);
        EXPECT_NEAR(tw(w.f.cmdFontMn->x()), W - 750, 15);
        EXPECT_EQ(p.cmdFind->x(), w.f.cmdFontMn->x());
        EXPECT_NEAR(tw(w.f.cmdOk->x()), W - 2450, 15);
        EXPECT_NEAR(tw(w.f.cmdOk->y()), H - 1400, 15);
        EXPECT_EQ(w.f.cmdCancel->y(), w.f.cmdOk->y());
        EXPECT_NEAR(tw(p.LvBgrColor->x()), tw(p.pic->x() + p.pic->width()) + 50, 15);
        EXPECT_EQ(p.cmdFont->x(), p.LvBgrColor->x());
    }
    // A window of 5000 twips or less keeps its layout.
    const QRect kept = w.f.panel->shp->geometry();
    w.f.resize(300, 300);
    forms::DoEvents();
    EXPECT_EQ(w.f.panel->shp->geometry(), kept);
}

TEST(ScriptEditorWindow, FindAndTemplateListSearch)
{
    struct Case {
        std::function<void(EditorWindow &)> search;
        int found;
    } cases[] = {
        {[](EditorWindow &w) {
             w.f.panel->txtFind->setText(QStringLiteral("B.JPG"));
             QTest::keyClick(w.f.panel->txtFind, Qt::Key_Return);
             EXPECT_TRUE(w.f.panel->txtFind->text().isEmpty());
         },
         3},
        {[](EditorWindow &w) { w.f.panel->cmbList_Click(2); }, 2}, // "Labels"
    };
    for (const Case &c : cases) {
        EditorWindow w;
        w.open(true, QStringLiteral("\\a.jpg\r\n$LBL:one\r\n\\b.jpg\r\n"));
        c.search(w);
        // The editor lists the lines found.
        ASSERT_TRUE(w.ed().LineList()->isShown());
        EXPECT_EQ(w.ed().LineList()->count(), 1);
        EXPECT_EQ(w.ed().LineList()->lineAt(0), c.found);
    }
}

TEST(ScriptEditorWindow, BackgroundAndFramePickersPlaceValuesOnTheClipboard)
{
    EditorWindow w;
    w.open(true, QStringLiteral("\\a.jpg\r\n"));
    const QString program = testsupport::freshFolder(QStringLiteral("program"));
    w.f.panel->programFolder = program;
    testsupport::writeFile(program + QStringLiteral("/BackGrnd/Wall.JPEG"), "x");
    testsupport::writeFile(program + QStringLiteral("/BackGrnd/Skip.png"), "x");
    testsupport::writeFile(program + QStringLiteral("/BackGrnd/Baget/Baget.ini"), "Gold.jpg|10\r\n");
    QStringList lists;
    QString answer;
    w.other = [&](QWidget *form) {
        auto *fav = qobject_cast<authoring::frmFavor *>(form);
        if (!fav)
            return 0;
        lists << fav->lists().backPicture + QLatin1Char('/') + fav->lists().baget;
        fav->FavResult = answer;
        return 1;
    };
    sys::SetClipboardText(QStringLiteral("before"));
    answer = QString(); // cancelled: nothing placed, no message
    w.f.panel->LvBgrPict->click();
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("before"));
    EXPECT_EQ(w.answers->count(QStringLiteral("MsgBox")), 0);
    answer = QChar(2) + QStringLiteral("Wall.JPEG");
    w.f.panel->LvBgrPict->click();
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("\\Wall.JPEG"));
    EXPECT_EQ(w.answers->lastPrompt(), QStringLiteral("BackGound Picture name placed to ClipBoard"));
    ASSERT_EQ(lists.size(), 2);
    EXPECT_TRUE(lists[0].contains(QStringLiteral("Wall.JPEG")));
    EXPECT_FALSE(lists[0].contains(QStringLiteral("Skip.png")));

    answer = QChar(4) + QStringLiteral("Gold.jpg|10");
    w.f.panel->LvAddBaget->click();
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("\\!Gold.jpg|10"));
    EXPECT_EQ(w.answers->lastPrompt(), QStringLiteral("Baget value placed to ClipBoard"));
    EXPECT_EQ(lists.size(), 3);

    // The colour button: white as its number.
    w.answers->colourAnswers.push_back(QColor(Qt::white));
    w.f.panel->LvBgrColor->click();
    EXPECT_EQ(sys::ClipboardText(), QStringLiteral("16777215"));
    EXPECT_EQ(w.answers->lastPrompt(), QStringLiteral("BackColor value placed to ClipBoard"));
    // No background folder: the chooser still opens, with no pictures.
    w.f.panel->programFolder = testsupport::freshFolder(QStringLiteral("empty"));
    answer = QString();
    w.f.panel->LvBgrPict->click();
    ASSERT_EQ(lists.size(), 4);
    EXPECT_FALSE(lists.last().contains(QStringLiteral("Wall")));
    EXPECT_EQ(w.ed().Text(), QStringLiteral("\\a.jpg\r\n")); // the pickers never change the script
}

TEST(ScriptEditorWindow, SingleTextEditorHasTheWindowKeys)
{
    EditorWindow w;
    w.f.Prepare(true, QStringLiteral("first\r\nsecond\r\n"));
    w.f.show();
    forms::DoEvents();
    w.ed().SetStrPos(2);
    w.key(Qt::Key_F6);
    EXPECT_EQ(w.ed().Text(), QStringLiteral("first\r\nsecond\r\nsecond\r\n"));
    w.answers->msgBoxAnswers.push_back(modal::vbYes);
    w.key(Qt::Key_F2);
    EXPECT_EQ(w.f.EditResult, 1);
}

TEST(ScriptEditorWindow, LongLinesAndOtherScriptsStayWhole)
{
    EditorWindow w;
    const QString longLine = QStringLiteral("\\") + QString(100000, QLatin1Char('x')) + QStringLiteral(".jpg");
    const QString script = QStringLiteral("$PATH:\r\n") + longLine + CRLF + QStringLiteral("\\Гавань 🌅.jpg\r\n\\a.jpg\r\n");
    QString text = script;
    w.drive = [&] {
        w.clickLine(2); // a picture that is not there: no preview, no hang
        EXPECT_TRUE(w.f.panel->picTag.isEmpty());
        w.ed().SetStrPos(3);
        w.key(Qt::Key_F6);
        w.f.panel->cmdView->click();
        w.f.cmdOk->click();
    };
    EXPECT_EQ(w.display(true, text), 1);
    EXPECT_EQ(text, QStringLiteral("$PATH:\r\n") + longLine + CRLF +
                        QStringLiteral("\\Гавань 🌅.jpg\r\n\\Гавань 🌅.jpg\r\n\\a.jpg\r\n"));
    ASSERT_EQ(w.started.size(), 1);
    EXPECT_EQ(w.started[0], (QStringList{w.folder + QStringLiteral("\\Гавань 🌅.jpg"), QStringLiteral("/pic")}));
}

// ---------------------------------------------------------------------------------------------- round trip

TEST(ScriptRoundTrip, LineAndPageRules)
{
    const QString s = QStringLiteral("::T\r\n$SET {a}\r\n\\a.jpg\r\n\\b.jpg\r\n");
    EXPECT_EQ(LineStartAfter(s, 0), 0);
    EXPECT_EQ(LineStartAfter(s, 1), 6);
    EXPECT_EQ(LineStartAfter(s, 3), int(s.indexOf(QLatin1String("\\b"))) + 1);
    EXPECT_EQ(LineStartAfter(s, 9), 0);
    EXPECT_EQ(PageStartBefore(s, int(s.indexOf(QLatin1String("\\b"))) + 1), 6); // the "$SET" before
    EXPECT_EQ(PageStartBefore(QStringLiteral("\\a.jpg\r\n\\b.jpg\r\n"), 12), 9); // the line after the last break
    EXPECT_EQ(PageStartBefore(QStringLiteral("x ::T"), 5), 3);
    EXPECT_EQ(PageStartBefore(QStringLiteral("abc"), 3), 1);
}

namespace {
struct ShowWindow {
    QString dir = testsupport::freshFolder(QStringLiteral("roundtrip"));
    QString path;
    std::unique_ptr<frmHelp> w;
    modal::ScopedScript answers;
    explicit ShowWindow(const QByteArray &script)
    {
        for (const char *name : {"/a.png", "/b.png", "/c.png"})
            Solid(Qt::green, 20, 20).save(dir + QLatin1String(name));
        path = testsupport::writeFile(dir + QStringLiteral("/rt.q7m"), script);
        w = std::make_unique<frmHelp>(QStringList{path});
        w->resize(640, 480);
        w->show();
        w->Form_Activate();
    }
    ViewerState &s() { return w->state(); }
    void onEditor(std::function<void(frmEdit &)> act)
    {
        answers->onForm = [act](QWidget *form) {
            auto *e = qobject_cast<frmEdit *>(form);
            if (!e)
                return 0;
            e->setWindowState(Qt::WindowNoState);
            e->show();
            e->resize(900, 600);
            forms::DoEvents();
            act(*e);
            return e->EditResult;
        };
    }
};
} // namespace

TEST(ScriptRoundTrip, SaveAppliesInDesignModeOnlyAndJumpMovesTheShow)
{
    ShowWindow sw("$PATH:\\\r\n\\a.png\r\n\\b.png\r\n\\c.png\r\n$Notes\r\nnote one\r\n");
    ViewerState &s = sw.s();
    const QString original = s.ShowScript;
    const QString notes = s.NotesTail;
    ASSERT_TRUE(notes.contains(QStringLiteral("note one")));
    // Outside design mode F4 opens the script locked: a click on a picture line previews nothing.
    QString opened;
    bool jumpOffered = true;
    sw.onEditor([&](frmEdit &e) {
        opened = e.ucEdit->Text();
        EXPECT_TRUE(e.ucEdit->Locked);
        e.ucEdit->SetStrPos(3);
        e.ucEdit->Mouse().Click();
        jumpOffered = e.panel->cmdGo->isVisible();
        e.panel->cmdGo->click();
        e.cmdCancel_Click();
    });
    int f4 = forms::vbKeyF4;
    sw.w->control().pic_KeyDown(f4, 0);
    // The notes are edited too (the editor writes command words in capitals).
    EXPECT_EQ(opened.toUpper(), (original + QStringLiteral("\r\n$Notes\r\n") + notes).toUpper());
    EXPECT_FALSE(jumpOffered);
    EXPECT_TRUE(s.CurLine.endsWith(QStringLiteral("a.png"))) << s.CurLine.toStdString();
    EXPECT_EQ(s.ShowScript, original);

    // Save outside design mode: refused with the player's message.
    sw.onEditor([](frmEdit &e) { e.cmdOk_Click(); });
    sw.w->EditShowScript();
    EXPECT_EQ(sw.answers->lastPrompt(), QStringLiteral("Show script is protected from changes. Changes are not applied."));
    EXPECT_EQ(s.ShowScript, original);
    EXPECT_FALSE(s.ScriptChanged);

    // In design mode a click previews the line, and the jump continues the show there.
    s.mnuDesign.Checked = true;
    sw.onEditor([](frmEdit &e) {
        EXPECT_FALSE(e.ucEdit->Locked);
        e.ucEdit->SetStrPos(4);
        e.ucEdit->Mouse().Click();
        EXPECT_EQ(e.PreviewLine, 4);
        e.panel->cmdGo->click();
    });
    sw.w->EditShowScript();
    EXPECT_TRUE(s.CurLine.endsWith(QStringLiteral("c.png"))) << s.CurLine.toStdString();

    // In design mode the edited text becomes the script.
    sw.onEditor([](frmEdit &e) {
        EXPECT_FALSE(e.ucEdit->Locked);
        e.ucEdit->SetStrPos(4);
        QTest::keyClick(e.ucEdit->Surface(), Qt::Key_F6);
        e.cmdOk_Click();
    });
    sw.w->EditShowScript();
    EXPECT_TRUE(s.ScriptChanged);
    EXPECT_EQ(s.ShowScript.count(QStringLiteral("c.png")), 2) << s.ShowScript.toStdString();
    EXPECT_FALSE(s.ShowScript.contains(QStringLiteral("$Notes"), Qt::CaseInsensitive)); // cut back off
    EXPECT_EQ(s.NotesTail, notes);
    EXPECT_FALSE(s.CurLine.isEmpty()); // the show goes on at a page
}

TEST(ScriptRoundTrip, PictureListPutsTheEditorAsideAndReopensIt)
{
    ShowWindow sw("$PATH:\\\r\n\\a.png\r\n\\b.png\r\n");
    ViewerState &s = sw.s();
    s.mnuDesign.Checked = true;
    sw.onEditor([](frmEdit &e) {
        e.ucEdit->SetStrPos(2);
        e.ucEdit->InsertText(0, QStringLiteral("x"));
        e.panel->cmdAllPict->click();
    });
    sw.w->EditShowScript();
    ASSERT_TRUE(s.EditorPending.startsWith(QStringLiteral("2|"))) << s.EditorPending.toStdString();
    const QString edited = s.EditorPending.mid(2);
    EXPECT_TRUE(edited.contains(QStringLiteral("x")));

    // Back in the picture box the editor opens again on that line with the unsaved text.
    int line = 0;
    QString text;
    sw.onEditor([&](frmEdit &e) {
        line = e.ucEdit->ListIndex();
        text = e.ucEdit->Text();
        e.cmdCancel_Click();
    });
    emit sw.w->picture()->GotFocus();
    forms::DoEvents();
    EXPECT_EQ(line, 2);
    EXPECT_EQ(text, edited);
    EXPECT_TRUE(s.EditorPending.isEmpty());

    // Nothing opens while the strip is filled, during a run-through, while options are kept or a frame fades in.
    for (bool ViewerState::*busy : {&ViewerState::StripMode, &ViewerState::ThumbMode, &ViewerState::KeepOptions,
                                    &ViewerState::BagetDrawing}) {
        s.*busy = true;
        const int forms = sw.answers->count(QStringLiteral("Form"));
        sw.w->EditShowScript();
        EXPECT_EQ(sw.answers->count(QStringLiteral("Form")), forms);
        s.*busy = false;
    }
}

TEST(ScriptEditorWindow, TextPageLinksOpenASecondViewer)
{
    EditorWindow w;
    w.f.ShowFile = w.show;
    w.f.ShowFolder = w.folder;
    w.f.Prepare(false, QStringLiteral("<HREF=GOTO evening>Evening\r\n<HREF=About.txt>About\r\n"), true);
    ASSERT_TRUE(w.f.TextPage);
    // What the locked editor sends for a double click on a link line.
    emit w.ed().Search(QChar(3) + QStringLiteral("GOTO  evening "));
    emit w.ed().Search(QChar(3) + QStringLiteral("About.txt /show:1"));
    emit w.ed().Search(QChar(1) + QStringLiteral("\\RED.JPG")); // no preview on a text page
    ASSERT_EQ(w.started.size(), 2);
    EXPECT_EQ(w.started[0], (QStringList{w.show, QStringLiteral("/show:4"), QStringLiteral("/lbl:evening")}));
    EXPECT_EQ(w.started[1], (QStringList{w.folder + QStringLiteral("\\About.txt /show:1"), QStringLiteral("/pic")}));
    EXPECT_EQ(w.styles[1], 3); // a file opens maximized
}
