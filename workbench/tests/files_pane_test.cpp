// The file pane as a widget under the offscreen platform: start-up, loading, keys, the settle and refresh timers,
// going up, the all-subdirectories switch, filters and the operations panel.
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Keys.h"
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "platform/text/TextFiles.h"
#include "workbench/files/FilePanels.h"
#include "workbench/files/ucFile.h"
#include "workbench/files/ucFiles.h"
#include "workbench/toolwin/ToolControls.h"
#include "tests/support/TestHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSet>
#include <QTimer>
#include "tests/support/QtPrinters.h"
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

using testsupport::freshFolder;
using testsupport::writeFile;

namespace {

const QString CRLF = QStringLiteral("\r\n");

void setTime(const QString &path, time_t secs)
{
    const struct timespec t[2] = {{secs, 0}, {secs, 0}};
    ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), t, 0);
}

QString put(const QString &path, time_t secs, const QByteArray &body = "x")
{
    writeFile(path, body);
    setTime(path, secs);
    return path;
}

// root: a.txt b.sql big.log(2000 bytes) .hid  A/ (B/ (deep.txt), c.txt)  Empty/
QString fixture()
{
    const QString root = freshFolder("pane") + "/";
    put(root + "a.txt", 3000);
    put(root + "b.sql", 2000);
    put(root + "big.log", 1000, QByteArray(2000, 'z'));
    put(root + ".hid", 1000);
    put(root + "A/B/deep.txt", 1000, "needle here");
    put(root + "A/c.txt", 1000);
    QDir().mkpath(root + "Empty");
    return root;
}

struct Pane {
    modal::ScopedScript script;
    ucFile pane;
    QStringList menus;
    QStringList menuAnswers;
    qint64 tick = 100000;
    Pane()
    {
        pane.popupMenu = [this](const QString &items, bool) {
            menus << items;
            return menuAnswers.isEmpty() ? QString() : menuAnswers.takeFirst();
        };
        pane.tickCount = [this] { return tick; };
        pane.resize(900, 700);
        pane.Start();
        pane.show();
        QApplication::processEvents();
    }
    void open(const QString &dir)
    {
        pane.OpenPath(dir + "*.*");
    }
    // Runs a refresh through its timer tick at once.
    void refresh()
    {
        pane.cmdRefresh_Click();
        pane.tmr_Timer();
    }
    QString left() const { return pane.ucLeft->Text(); }
};

} // namespace

TEST(FilePaneStart, FillsFilterComboAndDriveListOnce)
{
    writeFile(ProgramFolder::file("FilesFlt.txt"), "  *.sql  \r\nx\r\nDirs wh more files");
    Pane p;
    QStringList items;
    for (int i = 0; i < p.pane.cmbFilter->count(); ++i)
        items << p.pane.cmbFilter->itemText(i);
    EXPECT_EQ(items, QStringList({"*.sql", "Dirs wh more files", "Scan only Directories", "---------------",
                                  "File attribute: Archive", "File attribute: Hidden", "File attribute: ReadOnly",
                                  "File attribute: System"}));
    p.pane.Start();
    EXPECT_EQ(p.pane.cmbFilter->count(), items.size());
    const QString det = p.pane.ucDet->Text();
    EXPECT_TRUE(det.startsWith(QChar(4) + QString("1") + QChar(4) + " /..." + CRLF)) << det.toStdString();
    EXPECT_TRUE(det.endsWith("<HREF=FND:>DataBase Assoc directories" + CRLF));
    QFile::remove(ProgramFolder::file("FilesFlt.txt"));

    // With start folders of more than two characters they replace the drive list.
    StartDirsTextRef() = "/srv/x/*.*";
    Pane q;
    EXPECT_EQ(q.pane.ucDet->Text(), "/srv/x/*.*" + CRLF);
    StartDirsTextRef().clear();
}

TEST(FilePaneLoad, ListsAFolderAndRecordsThePreviousOne)
{
    const QString root = fixture();
    Pane p;
    QStringList changed;
    QObject::connect(&p.pane, &ucFile::ChgDir, [&](QString &d) { changed << d; });
    p.open(root);
    EXPECT_EQ(p.left(), "a.txt" + CRLF + "b.sql" + CRLF + "big.log" + CRLF + ".hid" + CRLF);
    EXPECT_EQ(p.pane.ucMast->ListCount(), 3); // "..", A, Empty
    EXPECT_EQ(p.pane.txtInfo->text(), root);
    EXPECT_EQ(changed, QStringList({root}));
    p.open(root + "A/");
    const QString lastDirs = textfiles::GetFileText(ProgramFolder::file("LastDirs.txt"));
    EXPECT_TRUE(lastDirs.startsWith(root + "*.*" + CRLF));
    EXPECT_EQ(QFileInfo(ProgramFolder::file("LastDirs.txt")).permissions() & 0x0077, 0);

    // A folder that cannot be read says so and the pane stays where it was.
    p.open(root + "gone/");
    EXPECT_EQ(p.pane.st.sCurDir, root + "A/");
    EXPECT_TRUE(p.script->lastPrompt().startsWith("Can't read directory " + root + "gone/"));
}

TEST(FilePaneLists, SettleTimerShowsTheInformationLineOnceTheSelectionRests)
{
    const QString root = fixture();
    Pane p;
    p.open(root);
    p.pane.ucLeft->SetStrPos(3);
    p.pane.FileSelected(true);
    EXPECT_TRUE(p.pane.Tmr1->isActive());
    p.pane.ucLeft->SetStrPos(1); // still moving
    p.pane.Tmr1_Timer();
    EXPECT_TRUE(p.pane.Tmr1->isActive());
    EXPECT_EQ(p.pane.txtInfo->text(), root);
    p.pane.Tmr1_Timer(); // rested
    EXPECT_FALSE(p.pane.Tmr1->isActive());
    EXPECT_TRUE(p.pane.txtInfo->text().startsWith(root + "a.txt          1    ")) << p.pane.txtInfo->text().toStdString();
    EXPECT_EQ(p.pane.Tmr1->interval(), 100);
    EXPECT_EQ(p.pane.st.iActMode, 0);
}

TEST(FilePaneLists, GoingUpSelectsTheFolderThatWasLeft)
{
    const QString root = fixture();
    Pane p;
    p.open(root + "A/B/");
    p.pane.ucMast->SetStrPos(1);
    p.pane.ucMast_DblClick();
    EXPECT_EQ(p.pane.st.sCurDir, root + "A/");
    EXPECT_EQ(p.pane.st.sDstRoot, "B");
    EXPECT_TRUE(p.pane.tmr->isActive());
    p.pane.tmr_Timer();
    EXPECT_EQ(p.left(), "c.txt" + CRLF);
    EXPECT_EQ(p.pane.ucMast->List(p.pane.ucMast->ListIndex()), QChar(4) + QString("2") + QChar(4) + " B");
    EXPECT_TRUE(p.pane.st.sDstRoot.isEmpty());
    EXPECT_EQ(p.pane.st.iActMode, 0);

    // Into a folder by its line, then a second refresh while one runs does nothing.
    p.pane.ucMast->SetStrPos(2);
    p.pane.ucMast_DblClick();
    EXPECT_EQ(p.pane.st.sCurDir, root + "A/B/");
    EXPECT_EQ(p.pane.st.iActMode, 100);
    p.pane.cmdRefresh_Click();
    p.pane.tmr_Timer();
    EXPECT_EQ(p.left(), "deep.txt" + CRLF);
}

TEST(FilePaneToolbar, TheAllSubdirectoriesSwitchTakesOneClickInTwoSeconds)
{
    const QString root = fixture();
    Pane p;
    p.open(root);
    p.pane.cmdUc_Click();
    p.pane.tmr_Timer();
    EXPECT_TRUE(p.pane.st.bAllSub);
    EXPECT_TRUE(p.pane.st.sTreeText.startsWith("/+\\* A/-\\" + CRLF + "   /+\\* B/-\\" + CRLF + "      deep.txt"))
        << p.pane.st.sTreeText.toStdString();
    EXPECT_TRUE(p.left().startsWith("* A" + CRLF + "   * B" + CRLF + "      deep.txt" + CRLF));
    EXPECT_EQ(p.pane.ucMast->Text(), root + CRLF + "* A" + CRLF + "   * B" + CRLF + "* Empty" + CRLF);
    // The chain walk: a nested file's information line names its full path.
    p.pane.ucLeft->SetStrPos(3);
    p.pane.FileSelected(false);
    p.pane.Tmr1_Timer();
    EXPECT_TRUE(p.pane.txtInfo->text().startsWith(root + "A/B/deep.txt  ")) << p.pane.txtInfo->text().toStdString();
    EXPECT_EQ(p.pane.Tmr1->interval(), 700);
    // The directory list's lines show their full path.
    p.pane.ucMast->SetStrPos(3);
    p.pane.ShowDirPath();
    EXPECT_EQ(p.pane.txtInfo->text(), root + "A/B/");

    p.tick += 1999;
    p.pane.cmdUc_Click();
    EXPECT_TRUE(p.pane.st.bAllSub); // too soon
    p.tick += 1;
    p.pane.cmdUc_Click();
    p.pane.tmr_Timer();
    EXPECT_FALSE(p.pane.st.bAllSub);
    // Switching off lists the folder of the current entry.
    EXPECT_EQ(p.pane.st.sCurDir, root + "A/B/");
    EXPECT_EQ(p.left(), "deep.txt" + CRLF);
}

TEST(FilePaneFilters, EachFilterAndTheRestore)
{
    const QString root = fixture();
    Pane p;
    p.open(root);
    const QString all = p.left();
    p.pane.cmbExt_DropDown();
    ASSERT_EQ(p.pane.cmbExt->count(), 5); // " All", .txt, .sql, .log, .hid
    p.pane.cmbExt->setCurrentIndex(2);
    p.pane.cmbExt_Click();
    EXPECT_EQ(p.left(), "b.sql" + CRLF);
    p.pane.cmbExt->setCurrentIndex(0);
    p.pane.cmbExt_Click();
    EXPECT_EQ(p.left(), all);

    const struct {
        QString typed;
        QStringList answers;
        QString want;
    } cases[] = {
        {"*.txt", {}, "a.txt" + CRLF},
        {"txt, sql", {}, "a.txt" + CRLF + "b.sql" + CRLF},
        {"Maximum size", {"> 1000"}, "big.log" + CRLF},
        {"Maximum size", {"1000"}, "a.txt" + CRLF + "b.sql" + CRLF + ".hid" + CRLF},
        {"Maximum size", {"= 2000"}, "big.log" + CRLF},
        {"File attribute: Hidden", {}, ".hid" + CRLF},
        {"Filter by Date", {"1970-01-01 00:40"}, "a.txt" + CRLF},
    };
    for (const auto &c : cases) {
        p.pane.ucLeft->Text(all);
        p.pane.cmbFilter->setEditText(c.typed);
        for (const QString &a : c.answers)
            p.script->inputAnswers.push_back(a);
        p.pane.ApplyFilter(0);
        EXPECT_EQ(p.left(), c.want) << c.typed.toStdString();
    }
    // "Scan only Directories" lists the tree's folders once; the next refresh lists files again.
    p.pane.cmbFilter->setEditText("Scan only Directories");
    p.pane.ApplyFilter(0);
    p.pane.tmr_Timer();
    EXPECT_TRUE(p.pane.st.bAllSub);
    EXPECT_EQ(p.left(), "* A" + CRLF + "   * B" + CRLF + "* Empty" + CRLF);
    p.refresh();
    EXPECT_TRUE(p.left().contains("deep.txt"));
    p.tick += 5000;
    p.pane.cmdUc_Click();
    p.pane.tmr_Timer();
    ASSERT_FALSE(p.pane.st.bAllSub);

    // The extension box opens with the typed key already in it.
    p.script->inputAnswers.push_back("log");
    p.pane.cmbExt_KeyPress('l');
    EXPECT_EQ(p.script->records.back().prompt, "Input extention:");
    EXPECT_EQ(p.left(), "big.log" + CRLF);
}

TEST(FilePaneFilters, SearchInFilesKeepsTheFilesHoldingTheText)
{
    const QString root = fixture();
    // A large file whose only hit lies past the first read.
    QFile big(root + "A/huge.dat");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(3 << 20, 'a'));
    big.write("NEEDLE");
    big.close();
    ASSERT_EQ(::mkfifo(QFile::encodeName(root + "A/pipe").constData(), 0600), 0); // never opened
    Pane p;
    p.open(root);
    p.pane.cmdUc_Click();
    p.pane.tmr_Timer();
    p.pane.cmbFilter->setEditText("-+-needle");
    p.pane.ApplyFilter(2);
    EXPECT_EQ(p.left(), "* A" + CRLF + "   * B" + CRLF + "      deep.txt" + CRLF + "   huge.dat" + CRLF + "* Empty" + CRLF);
    // Refine then drops the folder without kept content.
    p.pane.RunOperItem(17);
    EXPECT_EQ(p.left(), "* A" + CRLF + "   * B" + CRLF + "      deep.txt" + CRLF + "   huge.dat" + CRLF);
    EXPECT_FALSE(p.pane.st.sFullTree.isEmpty());
}

TEST(FilePaneKeys, KeyMap)
{
    const QString root = fixture();
    Pane p;
    p.open(root);
    // F10 then Cancel leaves the window open.
    p.script->msgBoxAnswers.push_back(modal::vbCancel);
    p.pane.KeyDown(forms::vbKeyF10, 0);
    EXPECT_EQ(p.script->lastPrompt(), "Do you really want to Close files window:");
    EXPECT_TRUE(p.pane.isVisible());
    // Delete while the filter combo has the focus deletes nothing.
    p.pane.Frame1->show();
    p.pane.cmbFilter->setFocus();
    QApplication::processEvents();
    p.pane.unserved.clear();
    p.pane.KeyDown(forms::vbKeyDelete, 0);
    EXPECT_TRUE(p.pane.unserved.isEmpty());
    // F3 with the directory list active never reads the details list.
    p.pane.st.iActList = 1;
    p.pane.st.sOpFile = "untouched";
    p.pane.KeyDown(forms::vbKeyF3, 0);
    EXPECT_EQ(p.pane.st.sOpFile, "untouched");
    EXPECT_EQ(p.pane.unserved.value(0), "Operation 17");
    // F9 opens the operations panel; Insert asks for a new file's name.
    p.pane.KeyDown(forms::vbKeyF9, 0);
    EXPECT_TRUE(p.pane.frm->isVisible());
    p.script->inputAnswers.push_back("new.txt");
    p.pane.KeyDown(forms::vbKeyInsert, 0);
    EXPECT_FALSE(p.pane.frm->isVisible());
    EXPECT_TRUE(QFileInfo::exists(root + "new.txt"));
    // F7 makes a subfolder; F2 refreshes.
    p.script->inputAnswers.push_back("Made");
    p.pane.KeyDown(forms::vbKeyF7, 0);
    EXPECT_TRUE(QFileInfo(root + "Made").isDir());
    p.pane.tmr_Timer();
    EXPECT_TRUE(p.pane.ucMast->Text().contains(" Made" + CRLF));
}

TEST(FileOperationsPanel, HitTestTable)
{
    const struct {
        double x, y;
        int item, left, width, top;
    } cases[] = {
        {0, 0, 1, 10, 1800, 30},       {1830, 0, 1, 10, 1800, 30},   {1831, 400, 11, 1840, 1950, 417},
        {3809, 3482, 18, 1840, 1950, 3126}, {3810, 0, 19, 3810, 1840, 30}, {100, 3483, 9, 10, 1800, 3126},
        {5000, 9000, 27, 3810, 1840, 3126},
    };
    for (const auto &c : cases) {
        const OperHit h = OperPanelHitTest(c.x, c.y);
        EXPECT_EQ(h.item, c.item) << c.x << "," << c.y;
        EXPECT_EQ(h.highlightLeft, c.left);
        EXPECT_EQ(h.highlightWidth, c.width);
        EXPECT_EQ(h.highlightTop, c.top);
    }
}

TEST(FileOperationsPanel, OpensOnceShowsDescriptionsAndRunsOnLeftRelease)
{
    const QString root = fixture();
    Pane p;
    p.open(root);
    p.pane.LvOper_Click();
    ASSERT_TRUE(p.pane.frm->isVisible());
    const QRect first = p.pane.frm->geometry();
    QApplication::processEvents();
    p.pane.frm->grab();
    const int draws = p.pane.frm->drawCount();
    p.pane.frm->move(5, 5);
    p.pane.LvOper_Click(); // a second click leaves it as it is
    EXPECT_EQ(p.pane.frm->pos(), QPoint(5, 5));
    p.pane.frm->grab();
    EXPECT_EQ(p.pane.frm->drawCount(), draws);

    QMouseEvent move(QEvent::MouseMove, QPointF(2000 / 15.0, 400 / 15.0), QPointF(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(p.pane.frm, &move);
    EXPECT_EQ(p.pane.frm->info(), "Create new SubDirectory (F7)");
    EXPECT_EQ(p.pane.frm->highlightedItem(), 11);
    QMouseEvent right(QEvent::MouseButtonRelease, QPointF(2000 / 15.0, 400 / 15.0), QPointF(), Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(p.pane.frm, &right);
    EXPECT_TRUE(p.pane.frm->isVisible());
    EXPECT_TRUE(p.script->records.empty());
    QMouseEvent up(QEvent::MouseButtonRelease, QPointF(100 / 15.0, 9 * 387 / 15.0 + 2), QPointF(), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(p.pane.frm, &up); // item 9: the disk report in the details list
    EXPECT_FALSE(p.pane.frm->isVisible());
    EXPECT_TRUE(p.script->records.empty());
    EXPECT_TRUE(p.pane.ucDet->Text().startsWith("Disk /")) << p.pane.ucDet->Text().toStdString();

    // The panel's grey boxes and lines are drawn where the layout puts them.
    p.pane.LvOper_Click();
    const QImage img = p.pane.frm->grab().toImage();
    EXPECT_EQ(img.pixelColor(1850 / 15, 1900 / 15), QColor(0xE0, 0xE0, 0xE0));
    EXPECT_EQ(img.pixelColor(1830 / 15, 50 / 15), QColor(Qt::black));

    // A narrow pane opens the panel at its left edge.
    p.pane.frm_LostFocus();
    p.pane.resize(300, 600);
    p.pane.LvOper_Click();
    EXPECT_EQ(p.pane.frm->x(), 50 / 15);
}

TEST(FileCopyPanel, AReleaseBelowTheLastRowRunsTheLastRow)
{
    Pane p;
    p.pane.st.sCurDir = "/tmp/";
    p.pane.cmdCopy_Click();
    p.pane.CopyPanelRow(false, 10, 387 * 3 + 5);
    EXPECT_EQ(p.pane.Frame2->info(), "Paste files from ClipBoard");
    writeFile(ProgramFolder::file("CopyLinks.txt"), "\r\n/src/=/dst/\r\n");
    p.pane.CopyPanelRow(true, 10, 387 * 12);
    EXPECT_TRUE(p.pane.unserved.isEmpty());
    EXPECT_TRUE(p.pane.ucDet->Text().contains("/src/=/dst/")) << p.pane.ucDet->Text().toStdString();
    QFile::remove(p.pane.st.sClickedFile); // the history shown went on top of the clicked files
}

TEST(FilesWindow, KindNineHostsAPane)
{
    QWidget *w = toolwin::CreateToolControl(9, nullptr);
    ASSERT_NE(w, nullptr);
    auto *files = qobject_cast<ucFiles *>(w);
    ASSERT_NE(files, nullptr);
    files->Start();
    QString req = QString("set filedir=") + "/tmp";
    files->OpenDir(req);
    EXPECT_EQ(files->ucFile1->ucDet->Text(), "/tmp" + CRLF);
    EXPECT_EQ(files->ucFile1->iFileIndx, 1);
    delete w;
}

TEST(FilesSnapshots, PaneAndOperationsPanelScenesDraw)
{
    for (const char *name : {"files-pane", "files-operations", "files-copying", "files-enlarged"}) {
        QWidget *w = scenes::build(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        const QImage img = w->grab().toImage();
        EXPECT_GT(img.width(), 300);
        // Something was drawn: more than one colour.
        QSet<QRgb> colours;
        for (int y = 0; y < img.height(); y += 7)
            for (int x = 0; x < img.width(); x += 7)
                colours.insert(img.pixel(x, y));
        EXPECT_GT(colours.size(), 3) << name;
        delete w;
    }
}

TEST(FilePaneHistory, AHistoryThatCannotBeWrittenSaysSoAndLosesNothing)
{
    const QString root = fixture();
    Pane p;
    const QString blocked = freshFolder("blocked") + "/LastDirs.txt";
    QDir().mkpath(blocked); // a folder where the file should be
    p.pane.st.sLastDirsFile = blocked;
    p.pane.AddLastDir(root + "*.*");
    EXPECT_TRUE(p.script->lastPrompt().startsWith("Error file " + blocked));
    EXPECT_TRUE(p.script->lastPrompt().contains("Error writing history. Info saved to ClipBoard or "));
    EXPECT_TRUE(QFileInfo(blocked).isDir());

    // Clicked files: a repeated path moves to the top once; the list ends on a whole line at its cap.
    p.pane.RememberClicked("/a/one.txt", false);
    p.pane.RememberClicked("/a/two.txt", false);
    p.pane.RememberClicked("/a/one.txt", false);
    EXPECT_EQ(textfiles::GetFileText(p.pane.st.sClickedFile), "/\\: /a/one.txt" + CRLF + "/\\: /a/two.txt" + CRLF);
    for (int i = 0; i < 1200; ++i)
        p.pane.RememberClicked(QString("/long/path/number/%1.txt").arg(i), false);
    const QString clicked = textfiles::GetFileText(p.pane.st.sClickedFile);
    EXPECT_LE(clicked.size(), 25000);
    EXPECT_TRUE(clicked.endsWith(CRLF));
}
