// The file pane as a widget under the offscreen platform: start-up, loading, keys, the settle and refresh timers,
// going up, the all-subdirectories switch, filters and the operations panel.
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Keys.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/snapshot/Scenes.h"
#include "platform/text/TextFiles.h"
#include "platform/system/Clipboard.h"
#include "platform/system/Music.h"
#include "workbench/dialogs/frmSQLPr.h"
#include "workbench/files/FilePanels.h"
#include "workbench/files/PictSheetView.h"
#include "workbench/files/SlideShow.h"
#include "workbench/files/ucFile.h"
#include "workbench/shell/RURereza.h"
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
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QToolButton>
#include <limits>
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
    EXPECT_TRUE(p.pane.unserved.isEmpty());
    EXPECT_TRUE(p.menus.value(p.menus.size() - 1).startsWith("Show current file with /+\\TSQL/-\\ syntax"));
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

TEST(FilesWindowRules, CaptionsPartnersTabFoldersAndLayout)
{
    EXPECT_EQ(fileswnd::ShortTabCaption(QString(24, 'a')), QString(24, 'a'));
    EXPECT_EQ(fileswnd::ShortTabCaption("/abcdefghijklmnopqrstuvwx"), "/ab...ghijklmnopqrstuvwx");
    EXPECT_EQ(fileswnd::HalfCaption(QString(50, 'b')), QString(50, 'b'));
    EXPECT_EQ(fileswnd::HalfCaption(QString(51, 'b')).size(), 50);
    EXPECT_EQ(fileswnd::WindowCaption("srv", "db"), "Files  Server: srv     DataBase: db");
    const bool all[4] = {true, true, true, true}, onlyThird[4] = {false, false, true, false},
               none[4] = {false, false, false, false};
    EXPECT_EQ(fileswnd::Partner(2, all), 5);
    EXPECT_EQ(fileswnd::Partner(5, all), 1);
    EXPECT_EQ(fileswnd::Partner(5, onlyThird), 3);
    EXPECT_EQ(fileswnd::Partner(5, none), 5);

    QString dirs[6] = {"", "/one/", "/two/", "", "/one/", "/half/"};
    EXPECT_EQ(fileswnd::TabDirs(dirs, 0), "> /two/*.*" + CRLF + "> /half/*.*" + CRLF + "/one/*.*" + CRLF);
    QString only[6] = {"", "/one/", "", "", "", ""};
    EXPECT_EQ(fileswnd::TabDirs(only, 0), "/one/*.*" + CRLF);

    // A small host grows to 7000 x 5000; a width excess gives the wider margin.
    fileswnd::Layout l = fileswnd::ComputeLayout(5000, 3000, 8000, 6000, 0, false, true);
    EXPECT_EQ(l.hostWidth, 7000);
    EXPECT_EQ(l.hostHeight, 5000);
    EXPECT_EQ(l.stripWidth, 7000 - 250);
    EXPECT_EQ(l.paneHeight, 6000 - 420);
    l = fileswnd::ComputeLayout(9000, 7000, 8800, 6800, 300, true, true);
    EXPECT_EQ(l.width, 9200);
    EXPECT_EQ(l.paneHeight, 7000 - (700 + 200));
    EXPECT_EQ(l.stripWidth, (9000 - 40) / 2);
    EXPECT_EQ(l.half, QRect(9200 / 2 + 100, 0, 9200 / 2 - 150, 7000 - 900));
    l = fileswnd::ComputeLayout(9000, 7000, 8800, 6800, 0, true, false);
    EXPECT_EQ(l.half, QRect(70, 0, 8800 - 150, 6800 - 420));
    EXPECT_EQ(l.labelTop, 6800 - 350);
}

TEST(FilesWindow, FivePanesHalfPaneAndLinkedCopies)
{
    modal::ScopedScript script;
    const QString a = freshFolder("wa") + "/", b = freshFolder("wb") + "/";
    writeFile(a + "x.txt", "x");
    RURereza::PendingParam = "set filedir=/extra/folder/";
    ucFiles w;
    QStringList menus;
    QStringList answers;
    for (int n = 1; n <= 5; ++n)
        w.pane(n)->popupMenu = [&](const QString &items, bool) {
            menus << items;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        };
    w.resize(1000, 700);
    w.show();
    w.Start();
    EXPECT_TRUE(StartDirsTextRef().startsWith("/extra/folder/" + CRLF));
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(w.pane(n)->iFileIndx, n);
    EXPECT_TRUE(w.ucFile1->isVisible());
    EXPECT_FALSE(w.ucFile2->isVisible());
    EXPECT_FALSE(w.ucFile5->isVisible());

    w.ucFile1->OpenPath(a + "*.*");
    EXPECT_EQ(w.PaneDirs[1], a);
    EXPECT_EQ(w.ucTab->tabText(0), fileswnd::ShortTabCaption(a));
    QString shortText = "abc";
    w.OpenDir(shortText); // five characters or fewer: nothing

    // Half pane on from pane 1: the other tabs go, both panes are linked, the half pane lists pane 1's folder.
    emit w.ucFile1->SwitchPan();
    EXPECT_TRUE(w.halfShown());
    EXPECT_TRUE(w.Lbl5->isVisible());
    EXPECT_FALSE(w.ucTab->isTabVisible(1));
    EXPECT_TRUE(w.ucTab->isTabVisible(0));
    EXPECT_EQ(w.tabsPerRow(), 1);
    EXPECT_EQ(w.ucFile1->st.bLinked, 1);
    EXPECT_EQ(w.ucFile5->st.bLinked, 1);
    EXPECT_EQ(w.ucFile5->ucDet->Text(), a + CRLF);
    EXPECT_GT(w.ucFile5->x(), w.width() / 2);
    QString req = "set filedir=" + b;
    w.OpenDir(req); // goes to the half pane
    EXPECT_EQ(w.ucFile5->ucDet->Text(), b + CRLF);
    w.ucFile5->OpenPath(b + "*.*");
    EXPECT_EQ(w.Lbl5->text(), b);
    QString partnerFile;
    EXPECT_EQ(w.GetHalf(1, partnerFile), b);
    EXPECT_EQ(w.GetHalf(5, partnerFile), a);

    // A copy in the linked pane offers the partner's folder first.
    w.ucFile1->ucLeft->SetStrPos(1);
    w.ucFile1->st.iActList = 2;
    answers = {"3"};
    script->inputAnswers = {QString(), QString()}; // never a new name for a copy into its own folder
    w.ucFile1->CopyFiles();
    ASSERT_FALSE(menus.isEmpty());
    EXPECT_TRUE(menus.first().startsWith("Do you really want to /+\\Copy/-\\ into directory:" + CRLF + CRLF + b))
        << menus.join("|").toStdString();
    EXPECT_TRUE(QFileInfo::exists(b + "x.txt"));
    // "Others...": the candidates, the other panes' folders marked, the link just made among them.
    menus.clear();
    answers = {"4", ""};
    w.ucFile1->CopyFiles();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_TRUE(menus[1].contains(b + "*.*" + CRLF)) << menus[1].toStdString();
    EXPECT_TRUE(menus[1].contains("/extra/folder/" + CRLF));

    // The half pane takes the whole window and gives it back.
    emit w.ucFile5->SwitchPan();
    EXPECT_FALSE(w.ucTab->isVisible());
    EXPECT_FALSE(w.ucFile1->isVisible());
    EXPECT_EQ(w.ucFile5->st.bLinked, 0);
    emit w.ucFile5->SwitchPan();
    EXPECT_TRUE(w.ucTab->isVisible());
    EXPECT_EQ(w.ucFile5->st.bLinked, 1);

    // Off again from pane 1: all tabs back, four a row, pane 1 unlinked.
    emit w.ucFile1->SwitchPan();
    EXPECT_FALSE(w.halfShown());
    EXPECT_TRUE(w.ucTab->isTabVisible(3));
    EXPECT_EQ(w.tabsPerRow(), 4);
    EXPECT_EQ(w.ucFile1->st.bLinked, 0);
    // Switching off from pane 3 while tab 1 is current selects tab 3.
    w.SwitchHalfPane(3);
    w.SwitchHalfPane(3);
    EXPECT_EQ(w.ucTab->currentIndex(), 2);
    EXPECT_TRUE(w.ucFile3->isVisible());
    StartDirsTextRef().clear();
}

TEST(FilesSnapshots, PaneAndOperationsPanelScenesDraw)
{
    for (const char *name : {"files-pane", "files-operations", "files-copying", "files-enlarged", "files-sheet",
                             "files-preview", "files-show-panel", "files-window", "files-window-half"}) {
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

// ---------------------------------------------------------------- pictures, shows and play lists

namespace {

// A copy of the shipped sample pictures with their comments, oldest first so the list shows them in name order
// reversed (newest first).
QString samplePictures()
{
    const QString dir = freshFolder("pics") + "/";
    const QString from = ProgramFolder::file("Pictures/Samples/");
    time_t t = 5000;
    for (const QString &name : {"Night.jpg", "Noon.jpg", "Dusk.jpg", "Dawn.jpg"}) {
        EXPECT_TRUE(QFile::copy(from + name, dir + name)) << name.toStdString();
        setTime(dir + name, t += 100);
    }
    EXPECT_TRUE(QFile::copy(from + "PictCmnt.txt", dir + "PictCmnt.txt"));
    setTime(dir + "PictCmnt.txt", 1000);
    return dir;
}

// The pictures two to a row, the four of them over and over for rows rows.
QString sheetOf(const QString &dir, int rows = 2)
{
    const QStringList names = {"Dawn.jpg", "Dusk.jpg", "Noon.jpg", "Night.jpg"};
    QString list;
    for (int i = 0; i < rows * 2; ++i)
        list += dir + names[i % 4] + QString("|%1|%2|1500|1125").arg(150 + (i % 2) * 1800).arg(150 + (i / 2) * 1500) + CRLF;
    return list;
}

int lineOf(const ucFile &pane, const QString &text)
{
    for (int i = 1; i <= pane.ucLeft->ListCount(); ++i)
        if (pane.ucLeft->List(i).trimmed() == text)
            return i;
    return 0;
}

// The show dialog answered by typing into its boxes and clicking OK (an empty value leaves the box alone).
void answerShowDialog(Pane &p, QStringList values)
{
    p.script->onForm = [values](QWidget *w) {
        auto *f = qobject_cast<frmSQLPr *>(w);
        if (!f)
            return 0;
        for (int i = 0; i < values.size(); ++i)
            if (!values[i].isNull())
                f->txt[i]->setText(values[i]);
        QTest::mouseClick(f->cmdOk, Qt::LeftButton);
        return 1;
    };
}

struct Started {
    QString program;
    QStringList arguments;
};

} // namespace

TEST(FilePanePictures, SheetMenusKeysAndCloseButton)
{
    const QString dir = samplePictures();
    Pane p;
    p.open(dir);
    ucFile::FileCart().clear();
    p.pane.ShowSheet(sheetOf(dir, 8));
    auto *sheet = p.pane.Pict;
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_TRUE(p.pane.cmdEnd->isVisible());
    EXPECT_TRUE(p.pane.vs->isVisible());
    EXPECT_EQ(sheet->geometry().top(), p.pane.ucMast->y());

    // A right click on Dusk frames it, shows its comment and offers the menu.
    const QPoint dusk((1950 + 700) / 15, (150 + 500) / 15);
    QTest::mouseClick(sheet, Qt::RightButton, {}, dusk);
    ASSERT_TRUE(sheet->popUp()->isVisible());
    EXPECT_EQ(p.pane.txtInfo->text(), "(Dusk.jpg) Evening sun going down");
    EXPECT_EQ(sheet->canvas().pixel((1950 - 10) / 15, dusk.y()), qRgb(255, 255, 255));
    sheet->popUp()->findChild<QAction *>("mnuCart")->trigger();
    EXPECT_EQ(ucFile::FileCart(), "/\\: " + dir + "Dusk.jpg" + CRLF);
    EXPECT_EQ(sheet->canvas().pixel(132, 12), qRgb(0, 255, 0)); // the green ring of the corner mark
    // Print goes through the pane's operation, which hands the picture back to the sheet: the print formats.
    p.menus.clear();
    sheet->popUp()->findChild<QAction *>("mnuPrint")->trigger();
    ASSERT_EQ(p.menus.size(), 1);
    EXPECT_TRUE(p.menus[0].startsWith("Size 15 x 10"));
    sheet->popUp()->hide();

    // X puts the framed picture into the cart painted blue; Down scrolls and the bar follows.
    QTest::keyClick(sheet, Qt::Key_X);
    EXPECT_EQ(sheet->canvas().pixel((1950 + 700) / 15, (150 + 900) / 15), qRgb(0, 0, 128));
    // The sky of Dawn, drawn from its file, is dark blue at the top.
    const QColor sky = sheet->canvas().pixelColor((150 + 700) / 15, (150 + 30) / 15);
    EXPECT_GT(sky.blue(), sky.red());
    QTest::keyClick(sheet, Qt::Key_Down);
    EXPECT_EQ(p.pane.vs->value(), 1);
    EXPECT_EQ(sheet->scrollState().sheetTop, qRound(forms::PixelsToTwips(p.pane.ucMast->y())) - 1600);
    p.pane.vs->setValue(0); // the bar brings it back
    EXPECT_EQ(sheet->scrollState().sheetTop, qRound(forms::PixelsToTwips(p.pane.ucMast->y())));
    EXPECT_FALSE(p.pane.slideShow().bBusy);

    // The sheet follows the pane's size over the lists, scrolled as it was.
    p.pane.resize(700, 500);
    EXPECT_EQ(sheet->y(), p.pane.ucMast->y());
    EXPECT_EQ(sheet->y() + sheet->height(), p.pane.ucDet->y() + p.pane.ucDet->height());
    EXPECT_EQ(p.pane.vs->x(), sheet->x() + sheet->width());
    EXPECT_EQ(sheet->scrollState().sheetTop, qRound(forms::PixelsToTwips(p.pane.ucMast->y())));
    p.pane.resize(900, 700);

    // A click on the sheet hides the pane's drop-down panels.
    p.pane.cmdShow_Click();
    ASSERT_TRUE(p.pane.Frame3->isVisible());
    QTest::mouseClick(sheet, Qt::LeftButton, {}, dusk);
    EXPECT_FALSE(p.pane.Frame3->isVisible());

    // Escape hides the sheet, its bar and the close button; the close button does the same.
    QTest::keyClick(sheet, Qt::Key_Escape);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(p.pane.cmdEnd->isVisible());
    EXPECT_FALSE(p.pane.vs->isVisible());
    p.pane.ShowSheet(sheetOf(dir));
    QTest::mouseClick(p.pane.cmdEnd, Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_FALSE(p.pane.vs->isVisible());
    ucFile::FileCart().clear();
}

TEST(FilePanePictures, InPaneShowStepsEnlargesAndStopsOnAClick)
{
    const QString dir = samplePictures();
    Pane p;
    QList<Started> started;
    p.pane.startProgram = [&started](const QString &program, const QStringList &args) {
        started.append({program, args});
        return true;
    };
    p.open(dir);
    const int dawn = lineOf(p.pane, "Dawn.jpg");
    ASSERT_EQ(dawn, 1);
    p.pane.ucLeft->SetStrPos(dawn);
    // The show panel's first item, with "N" for full screen and 0 seconds.
    p.pane.cmdShow_Click();
    ASSERT_TRUE(p.pane.Frame3->isVisible());
    answerShowDialog(p, {"0", QString(), "N"});
    QTest::mouseClick(p.pane.Frame3, Qt::LeftButton, {}, QPoint(20, 8));
    EXPECT_EQ(p.script->count("Form"), 1);
    ASSERT_TRUE(p.pane.tmrShow->isActive());
    EXPECT_EQ(p.pane.tmrShow->interval(), 1000);
    EXPECT_EQ(p.pane.st.sShowSec, "1");
    p.pane.tmrShow->stop(); // driven tick by tick from here
    // Enlarged over both lists, the close button up with tag "1".
    EXPECT_TRUE(p.pane.Frame->isVisible());
    EXPECT_EQ(p.pane.Frame->y(), p.pane.ucMast->y());
    EXPECT_EQ(p.pane.cmdEndTag, "1");
    EXPECT_TRUE(p.pane.cmdEnd->isVisible());
    EXPECT_TRUE(p.pane.img1->isVisible());

    QStringList shown;
    for (int i = 0; i < 3; ++i) {
        p.pane.tmrShow_Timer();
        shown << QFileInfo(p.pane.pic->property("tag").toString()).fileName();
    }
    EXPECT_EQ(shown, QStringList({"Dawn.jpg", "Dusk.jpg", "Noon.jpg"}));
    // The picture drawn is the current one's: Noon's sky is light blue at the top.
    const QImage drawn = p.pane.pic->grab().toImage();
    const QColor top = drawn.pixelColor(drawn.width() / 2, 2);
    EXPECT_GT(top.blue(), 150);
    EXPECT_GT(top.blue(), top.red());

    // A click on the picture stops the show and shrinks the preview.
    QTest::mouseClick(p.pane.pic, Qt::LeftButton);
    EXPECT_FALSE(p.pane.slideShow().enabled);
    EXPECT_GT(p.pane.Frame->y(), p.pane.ucDet->y());
    EXPECT_FALSE(p.pane.cmdEnd->isVisible());
    EXPECT_FALSE(p.pane.img1->isVisible());
    EXPECT_EQ(p.pane.cmdEndTag, "0");
    p.pane.tmrShow_Timer(); // a late tick does nothing
    EXPECT_EQ(QFileInfo(p.pane.pic->property("tag").toString()).fileName(), "Noon.jpg");

    // The preview's own menu: "Get FileName" puts the previewed path on the clipboard.
    QTest::mouseClick(p.pane.pic, Qt::RightButton);
    ASSERT_TRUE(p.pane.mnuPicUp->isVisible());
    p.pane.mnuPicUp->findChild<QAction *>("mnuFName1")->trigger();
    p.pane.mnuPicUp->hide();
    EXPECT_EQ(sys::ClipboardText(), dir + "Noon.jpg");
    EXPECT_EQ(p.script->lastPrompt(), "FileName placed into ClipBoard");

    // A double click on the small preview hands the picture to the viewer.
    started.clear();
    QTest::mouseDClick(p.pane.pic, Qt::LeftButton);
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].arguments.mid(started[0].arguments.size() - 2), QStringList({dir + "Noon.jpg", "/pic"}));
    // With no picture held it grows instead; the close button puts it back.
    p.pane.pic->setProperty("tag", QString());
    QTest::mouseDClick(p.pane.pic, Qt::LeftButton);
    EXPECT_EQ(p.pane.Frame->y(), p.pane.ucMast->y());
    QTest::mouseClick(p.pane.cmdEnd, Qt::LeftButton);
    EXPECT_GT(p.pane.Frame->y(), p.pane.ucDet->y());
}

TEST(FilePanePictures, MarkedLinesAndTheStopOfARefresh)
{
    const QString dir = samplePictures();
    Pane p;
    p.open(dir);
    const int noon = lineOf(p.pane, "Noon.jpg"), dawn = lineOf(p.pane, "Dawn.jpg");
    p.pane.ucLeft->SetPocket(noon, true);
    p.pane.ucLeft->SetPocket(dawn, true);
    p.pane.ucLeft->SetStrPos(noon);
    answerShowDialog(p, {"5", QString(), "N"});
    p.pane.PlayShowOrMusic();
    p.pane.tmrShow->stop();
    ASSERT_TRUE(p.pane.slideShow().enabled);
    EXPECT_EQ(p.pane.slideShow().tag, "BMP");
    QStringList shown;
    for (int i = 0; i < 3 && p.pane.slideShow().enabled; ++i) {
        p.pane.tmrShow_Timer();
        shown << QFileInfo(p.pane.pic->property("tag").toString()).fileName();
    }
    // Line order, each marked line once; the tick after the last ends the show.
    EXPECT_EQ(shown, QStringList({"Dawn.jpg", "Noon.jpg", "Noon.jpg"}));
    EXPECT_FALSE(p.pane.slideShow().enabled);

    // The cancel panel's button ends a running show at the next tick.
    p.pane.ucLeft->SetStrPos(dawn);
    p.pane.PlayShowOrMusic();
    p.pane.tmrShow->stop();
    ASSERT_TRUE(p.pane.slideShow().enabled);
    ASSERT_TRUE(p.pane.frmCancel->isVisible());
    QTest::mouseClick(p.pane.cmdCncl, Qt::LeftButton);
    p.pane.tmrShow_Timer();
    EXPECT_FALSE(p.pane.slideShow().enabled);
    EXPECT_FALSE(p.pane.frmCancel->isVisible());
    p.pane.st.bCancel = false;

    // A click on the enlarged frame beside the picture stops the show too.
    p.pane.ucLeft->SetStrPos(dawn);
    p.pane.PlayShowOrMusic();
    p.pane.tmrShow->stop();
    ASSERT_TRUE(p.pane.img1->isVisible());
    QTest::mouseClick(p.pane.img1, Qt::LeftButton, {}, QPoint(p.pane.img1->width() - 3, p.pane.img1->height() - 3));
    EXPECT_FALSE(p.pane.slideShow().enabled);
    EXPECT_GT(p.pane.Frame->y(), p.pane.ucDet->y());

    // A refresh stops a running show.
    p.pane.ucLeft->SetPocket(noon, false);
    p.pane.ucLeft->SetPocket(dawn, false);
    p.pane.ucLeft->SetStrPos(dawn);
    p.pane.PlayShowOrMusic();
    ASSERT_TRUE(p.pane.tmrShow->isActive());
    p.pane.cmdRefresh_Click();
    EXPECT_FALSE(p.pane.tmrShow->isActive());
    EXPECT_FALSE(p.pane.slideShow().enabled);
    p.pane.tmr_Timer();
}

// The collected show goes to the viewer: a recording program stands in for Nelgar in the program folder and
// writes down its arguments and the show file it was given.
TEST(FilePanePictures, CollectedShowIsHandedToTheViewer)
{
    const QString dir = samplePictures();
    const QString nelgar = ProgramFolder::file("Nelgar");
    writeFile(nelgar, "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args.tmp\"\ncat \"$1\" > \"$0.show\"\n"
                      "mv \"$0.args.tmp\" \"$0.args\"\n");
    QFile::setPermissions(nelgar, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile::remove(nelgar + ".args");
    const QString viewerBefore = RURereza::HelpViewerCmd;
    RURereza::HelpViewerCmd = nelgar + " ";
    struct Case {
        QStringList answers;
        QString file;
        QString seconds;
    } cases[] = {
        {{"abc", "*", "Y", "a/b"}, "ab.q7m", "/show:1"},      // seconds "abc": 1; no separator in the name
        {{"7", "JPG", "y", "album."}, "album.q7m", "/show:7"}, // the dot goes
    };
    for (const Case &c : cases) {
        Pane p;
        p.open(dir);
        p.pane.ucLeft->SetStrPos(1);
        QFile::remove(nelgar + ".args");
        answerShowDialog(p, c.answers);
        p.pane.PlayShowOrMusic();
        ASSERT_TRUE(p.pane.tmrShow->isActive());
        EXPECT_EQ(p.pane.tmrShow->interval(), 50);
        p.pane.tmrShow->stop();
        int ticks = 0;
        while (p.pane.slideShow().enabled && ticks < 20) {
            p.pane.tmrShow_Timer();
            ++ticks;
        }
        EXPECT_FALSE(p.pane.slideShow().enabled);
        const QString show = ProgramFolder::file("ShowPold/") + c.file;
        QString expected;
        for (const QString name : {"Dawn.jpg", "Dusk.jpg", "Noon.jpg", "Night.jpg"})
            expected += dir + name + CRLF;
        if (c.answers[1] == "*")
            expected += dir + "PictCmnt.txt" + CRLF; // "*" collects every file of the list
        EXPECT_EQ(testsupport::readFile(show), expected.toUtf8());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(nelgar + ".args"), 20000);
        EXPECT_EQ(testsupport::readFile(nelgar + ".args"), (show + "\n" + c.seconds + "\n").toUtf8());
        EXPECT_EQ(testsupport::readFile(nelgar + ".show"), expected.toUtf8());
        // The first picture collected tops the clicked files.
        EXPECT_TRUE(textfiles::GetFileText(p.pane.st.sClickedFile).startsWith("/\\: " + dir + "Dawn.jpg" + CRLF));
    }

    // A show file that cannot be written starts nothing and says so (a file stands where its folder should be).
    const QString folder = ProgramFolder::file("ShowPold");
    ASSERT_TRUE(QDir().rename(folder, folder + ".keep"));
    writeFile(folder, "x");
    {
        Pane p;
        int starts = 0;
        p.pane.startProgram = [&starts](const QString &, const QStringList &) { return ++starts > 0; };
        p.open(dir);
        p.pane.ucLeft->SetStrPos(1);
        answerShowDialog(p, {"5", "JPG", "Y", "lost"});
        p.pane.PlayShowOrMusic();
        p.pane.tmrShow->stop();
        for (int ticks = 0; p.pane.slideShow().enabled && ticks < 20; ++ticks)
            p.pane.tmrShow_Timer();
        EXPECT_TRUE(p.script->lastPrompt().startsWith("The show file was not written: ")) << p.script->lastPrompt().toStdString();
        EXPECT_EQ(starts, 0);
    }
    QFile::remove(folder);
    ASSERT_TRUE(QDir().rename(folder + ".keep", folder));
    RURereza::HelpViewerCmd = viewerBefore;
    QFile::remove(nelgar);
}

TEST(FilePanePictures, PlayListsAndModeNinetyEight)
{
    const QString root = freshFolder("music") + "/";
    put(root + "a.mp3", 3000);
    put(root + "b.MP3", 2000);
    put(root + "list.m3u", 1000);
    put(root + "Words.txt", 500);
    Pane p;
    QStringList opened, played;
    QList<Started> started;
    p.pane.startProgram = [&started](const QString &program, const QStringList &args) {
        started.append({program, args});
        return true;
    };
    bool desktopPlays = false;
    p.pane.shellOpen = [&](const QString &path) {
        opened << path;
        return desktopPlays;
    };
    sys::SetMusicPlayer([&played](const QString &path) {
        played << path;
        return true;
    });
    p.open(root);
    p.pane.ucLeft->SetStrPos(lineOf(p.pane, "a.mp3"));
    p.pane.PlayShowOrMusic();
    const QString list = ProgramFolder::file("list.m3u");
    // The current line and every following one, the play list itself left out.
    EXPECT_EQ(QString::fromUtf8(testsupport::readFile(list)),
              root + "a.mp3" + CRLF + root + "b.MP3" + CRLF + root + "Words.txt" + CRLF);
    EXPECT_EQ(opened, QStringList{list});
    // No program of the desktop takes it: the program's own player plays the list from its first file.
    EXPECT_EQ(played, QStringList{root + "a.mp3"});
    // The folder's Words.txt goes to the viewer.
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].arguments.last(), root + "Words.txt");
    EXPECT_TRUE(textfiles::GetFileText(p.pane.st.sClickedFile).startsWith("/\\: " + root + "a.mp3" + CRLF));

    // A file the player cannot take is passed over for the next one.
    played.clear();
    sys::SetMusicPlayer([&played](const QString &path) {
        played << path;
        return !path.endsWith("a.mp3");
    });
    p.pane.ucLeft->SetStrPos(lineOf(p.pane, "a.mp3")); // the launch left the last line current
    p.pane.PlayShowOrMusic();
    EXPECT_EQ(played, QStringList({root + "a.mp3", root + "b.MP3"}));

    desktopPlays = true;
    played.clear();
    opened.clear();
    p.pane.ucLeft->SetStrPos(lineOf(p.pane, "a.mp3"));
    p.pane.PlayShowOrMusic();
    EXPECT_EQ(opened, QStringList{list});
    EXPECT_TRUE(played.isEmpty());
    sys::SetMusicPlayer({});

    // The sheet builder asks for the chosen lines only: marked music lines are refused.
    const int a = lineOf(p.pane, "a.mp3"), b = lineOf(p.pane, "b.MP3");
    p.pane.ucLeft->SetPocket(a, true);
    p.pane.ucLeft->SetPocket(b, true);
    p.pane.st.iActMode = 98;
    opened.clear();
    p.pane.PlayShowOrMusic();
    EXPECT_EQ(p.script->lastPrompt(), "Select only picture files and then press the item again.");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(p.pane.st.sShowQueue.isEmpty());
    p.pane.st.iActMode = 0;

    // A play list that cannot be written opens nothing and says so (here a folder stands in its place).
    QFile::remove(list);
    ASSERT_TRUE(QDir().mkpath(list));
    p.pane.ucLeft->SetPocket(a, false);
    p.pane.ucLeft->SetPocket(b, false);
    p.pane.ucLeft->SetStrPos(a);
    opened.clear();
    p.pane.PlayShowOrMusic();
    QDir(list).removeRecursively();
    EXPECT_TRUE(p.script->lastPrompt().startsWith("The play list was not written: " + list)) << p.script->lastPrompt().toStdString();
    EXPECT_TRUE(opened.isEmpty());
    if (::geteuid() != 0) {
        p.pane.ucLeft->SetPocket(a, false);
        p.pane.ucLeft->SetPocket(b, false);
        ::chmod(QFile::encodeName(ProgramFolder::path()).constData(), 0500);
        QFile::setPermissions(list, QFile::ReadOwner);
        p.pane.ucLeft->SetStrPos(a);
        p.pane.PlayShowOrMusic();
        ::chmod(QFile::encodeName(ProgramFolder::path()).constData(), 0700);
        QFile::setPermissions(list, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_TRUE(p.script->lastPrompt().startsWith("The play list was not written: "));
        EXPECT_TRUE(opened.isEmpty());
    }
}

TEST(FilePanePictures, ModeNinetyEightReportsTheChosenPictureLines)
{
    const QString dir = samplePictures();
    Pane p;
    p.open(dir);
    const int dusk = lineOf(p.pane, "Dusk.jpg"), night = lineOf(p.pane, "Night.jpg");
    p.pane.ucLeft->SetPocket(night, true);
    p.pane.ucLeft->SetPocket(dusk, true);
    p.pane.st.iActMode = 98;
    p.pane.PlayShowOrMusic();
    EXPECT_EQ(p.pane.st.sShowQueue, QString::number(dusk) + CRLF + QString::number(night) + CRLF);
    EXPECT_EQ(p.script->count("Form"), 0);
    EXPECT_FALSE(p.pane.tmrShow->isActive());
    p.pane.st.iActMode = 0;
}

// The deferred re-listing: a positive line hint selects that line again and opens it, a negative one (left by the
// delete command) chooses that extension of the combo again.
TEST(FilePaneTimers, RelistingOpensTheLineOrChoosesTheExtensionAgain)
{
    const QString dir = samplePictures();
    put(dir + "a.txt", 100);
    put(dir + "b.sql", 90);
    put(dir + "c.log", 80);
    Pane p;
    p.open(dir);
    const int noon = lineOf(p.pane, "Noon.jpg");
    ASSERT_GT(noon, 1);
    p.pane.st.iActMode = 100;
    p.pane.tmrTag = QString::number(noon);
    p.pane.slideShow().bShowStop = true;
    p.pane.tmr_Timer();
    EXPECT_FALSE(p.pane.slideShow().bShowStop);
    EXPECT_EQ(p.pane.ucLeft->ListIndex(), noon);
    EXPECT_TRUE(p.pane.Frame->isVisible());
    EXPECT_EQ(p.pane.pic->property("tag").toString(), dir + "Noon.jpg");
    EXPECT_EQ(p.pane.st.iActMode, 0);

    p.pane.cmbExt_DropDown();
    ASSERT_GT(p.pane.cmbExt->count(), 3);
    const QString third = p.pane.cmbExt->itemText(3);
    p.pane.st.iActMode = 100;
    p.pane.tmrTag = "-4";
    p.pane.tmr_Timer();
    EXPECT_EQ(p.pane.tmrTag, "0");
    EXPECT_EQ(p.pane.cmbExt->currentIndex(), 3);
    const QString ext = third.trimmed().mid(third.trimmed().lastIndexOf('.'));
    for (int i = 1; i <= p.pane.ucLeft->ListCount(); ++i)
        EXPECT_TRUE(p.pane.ucLeft->List(i).endsWith(ext, Qt::CaseInsensitive)) << p.pane.ucLeft->List(i).toStdString();

    // The deferred opening hands the file, marked with Chr(3), to the object editor once.
    QStringList edited;
    p.pane.runDBEdit = [&edited](const QString &text) { edited << text; };
    p.pane.st.iActMode = 4;
    p.pane.FileAction(dir + "b.sql");
    EXPECT_TRUE(p.pane.tmr2->isActive());
    p.pane.tmr2_Timer();
    EXPECT_FALSE(p.pane.tmr2->isActive());
    EXPECT_EQ(edited, QStringList{QChar(3) + dir + "b.sql"});
    p.pane.tmr2_Timer();
    EXPECT_EQ(edited.size(), 1);

    // A tick while a sheet key or a show step is busy does nothing.
    p.pane.slideShow().bBusy = true;
    p.pane.st.iActMode = 100;
    p.pane.tmrTag = "1";
    const QString before = p.left();
    put(dir + "new.txt", 50);
    p.pane.tmr_Timer();
    EXPECT_EQ(p.left(), before);
    p.pane.slideShow().bBusy = false;
    p.pane.st.iActMode = 0;
}

// Comments and odd names through the pane: the comment reaches the text box as a parameter and is saved in the
// picture's folder; a name with quotes, ";" and a leading "-" stays one argument of the viewer; a read-only folder
// keeps its comment file and says so.
TEST(FilePanePictures, CommentsAndOddNamesThroughThePane)
{
    const QString dir = samplePictures();
    const QString odd = dir + "-x; \"q\" $(y).jpg";
    ASSERT_TRUE(QFile::copy(dir + "Noon.jpg", odd));
    Pane p;
    QStringList wizard;
    QString answer = "Sun at its height }\r\n]] and more";
    p.pane.wizardCommand = [&](const QString &command) {
        wizard << command;
        return command.startsWith("RUNSCRIPT:") ? answer : QString();
    };
    QList<Started> started;
    p.pane.startProgram = [&started](const QString &program, const QStringList &args) {
        started.append({program, args});
        return true;
    };
    p.open(dir);
    p.pane.ShowSheet(odd + "|150|150|1500|1125" + CRLF + dir + "Noon.jpg|1950|150|1500|1125" + CRLF);
    auto *sheet = p.pane.Pict;
    const QPoint noon((1950 + 700) / 15, 40);
    QTest::mouseClick(sheet, Qt::RightButton, {}, noon);
    ASSERT_TRUE(sheet->popUp()->isVisible());
    EXPECT_EQ(p.pane.txtInfo->text(), "(Noon.jpg) Midday, a clear sky");
    sheet->popUp()->findChild<QAction *>("mnuComment")->trigger();
    sheet->popUp()->hide();
    ASSERT_EQ(wizard.size(), 2);
    EXPECT_EQ(wizard[0], "PutParams:Midday, a clear sky");
    EXPECT_FALSE(wizard[1].contains("Midday")); // the script itself never carries the text
    EXPECT_EQ(p.script->lastPrompt(), "Noon.jpg" + CRLF + "Comment saved sucessfully.");
    const QString comments = QString::fromUtf8(testsupport::readFile(dir + "PictCmnt.txt"));
    EXPECT_TRUE(comments.startsWith("/\\: Dawn.jpg{First light over the hills}" + CRLF)) << comments.toStdString();
    EXPECT_TRUE(comments.contains("/\\: Dusk.jpg{Evening sun going down}" + CRLF + "/\\: Night.jpg{Moon over the valley}" + CRLF));
    // The comment's own "}" line end cannot close its block early: selecting shows it whole.
    QTest::mouseClick(sheet, Qt::LeftButton, {}, noon);
    EXPECT_TRUE(p.pane.txtInfo->text().startsWith("(Noon.jpg) Sun at its height }")) << p.pane.txtInfo->text().toStdString();
    EXPECT_TRUE(p.pane.txtInfo->text().endsWith("]] and more"));

    // "Open with..." goes through the pane's operation back to the sheet: the wizard gets the path as a parameter;
    // the run button opens the picture with the desktop's program.
    wizard.clear();
    QTest::mouseClick(sheet, Qt::RightButton, {}, QPoint(30, 30));
    sheet->popUp()->findChild<QAction *>("mnuOpen")->trigger();
    sheet->popUp()->hide();
    EXPECT_EQ(wizard, QStringList({"PutParams:" + odd, "RUN:" + ProgramFolder::path() + "/WorkShop/Openfile.txt"}));
    QStringList opened;
    p.pane.shellOpen = [&opened](const QString &path) {
        opened << path;
        return true;
    };
    QTest::mouseClick(p.pane.cmdRun, Qt::LeftButton);
    EXPECT_EQ(opened, QStringList{odd});

    // The odd name goes to the viewer as one argument.
    QTest::mouseDClick(sheet, Qt::LeftButton, {}, QPoint(30, 30));
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started[0].arguments.mid(started[0].arguments.size() - 2), QStringList({odd, "/pic"}));

    // A folder that cannot be written keeps its comment file as it was and says so.
    if (::geteuid() != 0) {
        const QByteArray before = testsupport::readFile(dir + "PictCmnt.txt");
        ::chmod(QFile::encodeName(dir).constData(), 0500);
        ::chmod(QFile::encodeName(dir + "PictCmnt.txt").constData(), 0400);
        answer = "Another text";
        QTest::mouseClick(sheet, Qt::RightButton, {}, noon);
        sheet->popUp()->findChild<QAction *>("mnuComment")->trigger();
        sheet->popUp()->hide();
        ::chmod(QFile::encodeName(dir).constData(), 0700);
        ::chmod(QFile::encodeName(dir + "PictCmnt.txt").constData(), 0600);
        EXPECT_TRUE(p.script->lastPrompt().startsWith("Comment not saved: " + dir + "PictCmnt.txt"))
            << p.script->lastPrompt().toStdString();
        EXPECT_EQ(testsupport::readFile(dir + "PictCmnt.txt"), before);
    }
}

// Pictures that are unreadable or gone by the time the show reaches them leave the preview as it was; the show goes
// on to the next one. A huge number of seconds is the longest interval a timer takes.
TEST(FilePanePictures, ShowPassesOverBrokenAndVanishedPictures)
{
    const QString dir = freshFolder("broken") + "/";
    const QString from = ProgramFolder::file("Pictures/Samples/");
    QFile::copy(from + "Dawn.jpg", dir + "a.jpg");
    writeFile(dir + "b.jpg", QByteArray(5000, '\xff'));
    QFile::copy(from + "Noon.jpg", dir + "c.jpg");
    QFile::copy(from + "Night.jpg", dir + "d.jpg");
    time_t t = 5000;
    for (const char *name : {"d.jpg", "c.jpg", "b.jpg", "a.jpg"})
        setTime(dir + name, t += 100);
    Pane p;
    p.open(dir);
    ASSERT_EQ(lineOf(p.pane, "a.jpg"), 1);
    p.pane.ucLeft->SetStrPos(1);
    answerShowDialog(p, {"99999999999", "JPG", "N"});
    p.pane.PlayShowOrMusic();
    EXPECT_EQ(p.pane.tmrShow->interval(), std::numeric_limits<int>::max());
    p.pane.tmrShow->stop();
    QFile::remove(dir + "c.jpg");
    QStringList shown;
    for (int i = 0; i < 6 && p.pane.slideShow().enabled; ++i) {
        p.pane.tmrShow_Timer();
        shown << QFileInfo(p.pane.pic->property("tag").toString()).fileName();
    }
    EXPECT_EQ(shown, QStringList({"a.jpg", "a.jpg", "a.jpg", "d.jpg"})); // the last line shown ends it
    EXPECT_FALSE(p.pane.slideShow().enabled);
}
