// The picture and music gallery: the folder listing, the play order, the play-list script, and the main window's
// buttons for real, with the music player, the viewer start and the wizard library replaced by recorders.
#include "workbench/tests/shell_test_support.h"

#include "platform/ProgramFolder.h"
#include "platform/automation/Automation.h"
#include "platform/modal/Modal.h"
#include "platform/system/Music.h"
#include "tests/support/TestHome.h"
#include "controls/ucListBox.h"
#include "workbench/dialogs/frmMenu.h"
#include "workbench/frmMDI.h"
#include "workbench/shell/Gallery.h"
#include "workbench/shell/ProgramStarts.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/WizardBridge.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <deque>
#include <sys/stat.h>

using namespace gallery;

namespace {

// The wizard library answering each command from its own queue.
class QueueWizard : public QObject {
    Q_OBJECT
public:
    // Static, so the tests can read what the window's own instance received after the registered
    // factory made it.
    static inline QStringList calls;
    static inline std::deque<QString> params; // answers of "GetParams:", in turn
    // A GetParams: command takes the next queued answer, or "" once the queue is empty. Every
    // other command answers OK.
    Q_INVOKABLE QString Command(QString &text, QVariant &)
    {
        calls << text;
        if (text.startsWith(QLatin1String("GetParams:"))) {
            if (params.empty())
                return QString();
            const QString a = params.front();
            params.pop_front();
            return a;
        }
        return QStringLiteral("OK");
    }
};

void touch(const QString &path)
{
    testsupport::writeFile(path, "x");
}

// Rebuilds the text the script's literal pieces add up to.
QString listOfScript(const QString &script)
{
    QString out;
    // In the script PlayListScript builds, each literal piece sits between these two markers.
    const QString open = QStringLiteral("\r\n st0=");
    const QString close = QStringLiteral("\r\n str=str+st0\r\n");
    // Searching again from at + 1 moves on to the next piece's opener.
    for (qsizetype at = script.indexOf(open); at >= 0; at = script.indexOf(open, at + 1)) {
        const qsizetype from = at + open.size();
        const qsizetype end = script.indexOf(close, from);
        if (end < 0)
            break;
        const QString expr = script.mid(from, end - from);
        // A piece inside [[ ]] is taken as it stands. Any other piece is quoted lines joined by
        // +vbcrlf+, where "" stands for one quote.
        if (expr.startsWith(QLatin1String("[[")) && expr.endsWith(QLatin1String("]]"))) {
            out += expr.mid(2, expr.size() - 4);
            continue;
        }
        // Quoted lines joined by +vbcrlf+.
        const QStringList parts = expr.split(QStringLiteral("+vbcrlf+"));
        for (int i = 0; i < parts.size(); ++i) {
            QString p = parts.at(i);
            // EXPECT records a bad piece but lets decoding go on, so the final comparison still
            // shows the text.
            EXPECT_TRUE(p.startsWith(QLatin1Char('"')) && p.endsWith(QLatin1Char('"'))) << p.toStdString();
            out += (i ? CRLF : QString()) + p.mid(1, p.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
        }
    }
    return out;
}

TEST(GalleryRules, FolderListingSkipsIndexesHiddenFoldersAndDeeperLevels)
{
    const QString base = testsupport::freshFolder(QStringLiteral("music")) + QLatin1Char('/');
    // Index.txt and kvindex.TXT are left out. A file in a hidden folder is left out. A file two
    // levels down is left out, while sub/c.mp3 one level down is kept. The name with a quote and
    // ]] is kept whole.
    for (const char *f : {"b.mp3", "a.mp3", "Index.txt", "kvindex.TXT", "sub/c.mp3", "sub/deeper/e.mp3", ".hidden/d.mp3", "n\"]]o.mp3"})
        touch(base + QString::fromUtf8(f));
    // A FIFO is not a regular file, and the listing leaves it out of both the count and the list.
    ASSERT_EQ(::mkfifo(QFile::encodeName(base + QStringLiteral("pipe")).constData(), 0600), 0);
    const Listing l = ListFolder(base, QStringLiteral("b.MP3\r\n"));
    // The count is 4: a, b, the odd name and sub/c. b is left out of the list because the index
    // passed in already holds b.MP3, matched without regard to case.
    EXPECT_EQ(l.counted, 4);
    EXPECT_EQ(l.list, QStringLiteral("a.mp3\r\nn\"]]o.mp3\r\nsub/c.mp3\r\n"));
    EXPECT_EQ(ListFolder(testsupport::freshFolder(), QString()).counted, 0);
}

TEST(GalleryRules, PlayOrderWrapsAndSkips)
{
    // MergeIndex puts the index lines first, then the rest.
    const QString list = MergeIndex(QStringLiteral("y.mp3\r\nx.mp3\r\n"), QStringLiteral("a.mp3\r\nb.mp3\r\n"));
    EXPECT_EQ(list, QStringLiteral("y.mp3\r\nx.mp3\r\na.mp3\r\nb.mp3\r\n"));
    // pos starts at 1, and each call moves it on.
    int pos = 1;
    QStringList played;
    for (int i = 0; i < 6; ++i)
        played << NextItem(list, pos, 0);
    EXPECT_EQ(played, (QStringList{QStringLiteral("y.mp3"), QStringLiteral("x.mp3"), QStringLiteral("a.mp3"), QStringLiteral("b.mp3"),
                                   QStringLiteral("y.mp3"), QStringLiteral("x.mp3")}));
    pos = 1;
    // A skip of 5 over four lines wraps to 1, so y is passed over.
    EXPECT_EQ(NextItem(list, pos, 5), QStringLiteral("x.mp3")); // the skip wraps too
    pos = 1;
    EXPECT_EQ(NextItem(QStringLiteral("no line end"), pos, 0), QString());
    SetRandomSource([] { return 0.37; });
    // 0.37 gives 37, and 37 % 5 is 2. A count of 0 answers 0 and is never divided by.
    EXPECT_EQ(RandomSkip(5), 37 % 5);
    EXPECT_EQ(RandomSkip(0), 0);
    SetRandomSource({});
}

TEST(GalleryRules, PlayListScriptCarriesAnyNameWhole)
{
    QString list;
    // 120 names with quotes and ]] force the quoted form and more than five st0 pieces. The last
    // name has Cyrillic letters and a character outside the basic plane, and the decoded text must
    // still match.
    for (int i = 0; i < 120; ++i)
        list += QStringLiteral("folder/song %1 \"quoted\" [x]].mp3\r\n").arg(i);
    list += QStringLiteral("Песня 😀.mp3\r\n");
    const QString script = PlayListScript(list);
    EXPECT_TRUE(script.startsWith(QStringLiteral("CODE{\r\n<% Dim i,str,st0\r\n str=\"\": st0=\"\"\r\n")));
    EXPECT_TRUE(script.endsWith(QStringLiteral("putparams(i)\r\n%>}\r\n")));
    EXPECT_GT(script.count(QStringLiteral(" str=str+st0")), 5);
    EXPECT_EQ(listOfScript(script), list);
    const QString plain = QStringLiteral("a.mp3\r\nb.mp3\r\n");
    // Plain names go into one [[ ]] piece.
    EXPECT_TRUE(PlayListScript(plain).contains(QStringLiteral(" st0=[[a.mp3\r\nb.mp3\r\n]]")));
    EXPECT_EQ(listOfScript(PlayListScript(plain)), plain);
}

TEST(GalleryRules, MenuAnswers)
{
    // The number before | picks the line, and a leading \x01 is skipped. A text with no number, or
    // an empty text, answers -1.
    EXPECT_EQ(ChosenLine(QStringLiteral("3|b.mp3")), 3);
    EXPECT_EQ(ChosenLine(QStringLiteral("\x01" "1|")), 1);
    EXPECT_EQ(ChosenLine(QStringLiteral("|x")), -1);
    EXPECT_EQ(ChosenLine(QString()), -1);
}

class Gallery : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Registers the factory once for the suite, under the class name the window creates.
        automation::registerClass(QStringLiteral("Orvane.clsAction"), [] { return new QueueWizard; });
    }
    void SetUp() override
    {
        RURereza::ResetSharedState();
        RURereza::PicturesDir = QStringLiteral("\\Pictures\\");
        RURereza::LvPathCache = QStringLiteral("/lv"); // the library is not asked for its folder
        QueueWizard::calls.clear();
        QueueWizard::params.clear();
        music = ProgramFolder::file(QStringLiteral("Pictures/Music"));
        pictures = ProgramFolder::file(QStringLiteral("Pictures/Gallery"));
        // The folders are removed and made again, so files from an earlier test never reach the
        // listings.
        QDir(music).removeRecursively();
        QDir(pictures).removeRecursively();
        QDir().mkpath(music);
        QDir().mkpath(pictures);
        // The player records each path and reports success.
        sys::SetMusicPlayer([this](const QString &p) { played << p; return true; });
        // Each viewer start is recorded as the program's file name followed by its arguments.
        RURereza::SetNeighbourStarter([this](const QString &program, const QStringList &args, int) {
            shown << (QStringList{QFileInfo(program).fileName()} + args);
            return true;
        });
        // A random value of 0.0 gives a skip of 0, so the play order can be known in advance.
        SetRandomSource([] { return 0.0; });
        // The window is made after the replacements, so it uses them.
        main = std::make_unique<frmMDI>();
    }
    void TearDown() override
    {
        // The window is destroyed before the hooks are cleared.
        main.reset();
        sys::SetMusicPlayer({});
        RURereza::SetNeighbourStarter({});
        SetRandomSource({});
        delete RURereza::LangObj;
        RURereza::LangObj = nullptr;
    }
    modal::ScopedScript script;
    std::unique_ptr<frmMDI> main;
    QString music, pictures;
    QStringList played;
    QList<QStringList> shown;
};

TEST_F(Gallery, MusicPlaysTheIndexFirstThenTheRestAndWraps)
{
    for (const char *f : {"a.mp3", "b.mp3", "c.mp3"})
        touch(music + QLatin1Char('/') + QString::fromLatin1(f));
    testsupport::writeFile(music + QStringLiteral("/Index.txt"), "c.mp3\r\nb.mp3");
    // Four presses play the index order c, b, then the remaining a, then wrap back to c.
    for (int i = 0; i < 4; ++i)
        main->mnu_Executer(13);
    const QString base = music + QLatin1Char('/');
    EXPECT_EQ(played, (QStringList{base + QStringLiteral("c.mp3"), base + QStringLiteral("b.mp3"), base + QStringLiteral("a.mp3"),
                                   base + QStringLiteral("c.mp3")}));
}

TEST_F(Gallery, PicturesStartTheViewerWithTheNameAsOneArgument)
{
    RURereza::HelpViewerCmd.clear();
    touch(pictures + QStringLiteral("/it's a \"pic\" ]].png"));
    main->mnu_Executer(14);
    ASSERT_EQ(shown.size(), 1);
    // The whole path, with its quotes, apostrophe and ]], arrives as one argument, followed by
    // /pic.
    EXPECT_EQ(shown[0], (QStringList{QStringLiteral("Nelgar"), pictures + QStringLiteral("/it's a \"pic\" ]].png"), QStringLiteral("/pic")}));
    EXPECT_TRUE(played.isEmpty());
}

TEST_F(Gallery, AnEmptyFolderAsksAndCancelGoesToTheMenu)
{
    // Cancel is the answer to the empty-folder question. The test expects a RUNSCRIPT: command to
    // reach the wizard and nothing to play.
    script->msgBoxAnswers = {modal::vbCancel};
    main->cmdMusic_Click();
    ASSERT_EQ(script->count(QStringLiteral("MsgBox")), 1);
    EXPECT_TRUE(script->lastPrompt().startsWith(QStringLiteral("There are no music files found in\r\n")));
    EXPECT_TRUE(QueueWizard::calls.value(0).startsWith(QStringLiteral("RUNSCRIPT:CODE{")) ||
                QueueWizard::calls.filter(QStringLiteral("RUNSCRIPT:")).size() == 1);
    EXPECT_TRUE(played.isEmpty());
}

TEST_F(Gallery, PlayListPlaysTheChosenItem)
{
    for (const char *f : {"a.mp3", "b.mp3"})
        touch(music + QLatin1Char('/') + QString::fromLatin1(f));
    // The single answer names b.mp3 after the bar, and that file plays. PlayListRequest is back at
    // 0 afterwards.
    QueueWizard::params = {QStringLiteral("3|b.mp3")};
    main->cmdMusList_Click();
    EXPECT_EQ(played, QStringList{music + QStringLiteral("/b.mp3")});
    EXPECT_EQ(main->PlayListRequest, 0);
    const QString run = QueueWizard::calls.filter(QStringLiteral("RUNSCRIPT:")).value(0);
    EXPECT_TRUE(run.contains(QStringLiteral("st0=[[a.mp3\r\nb.mp3\r\n]]")));
}

TEST_F(Gallery, SavingTheListAsksBeforeOverwritingAndReportsOnlyAWrite)
{
    for (const char *f : {"a.mp3", "b.mp3"})
        touch(music + QLatin1Char('/') + QString::fromLatin1(f));
    script->onForm = [](QWidget *w) {
        auto *menu = qobject_cast<frmMenu *>(w);
        if (!menu)
            return 0;
        menu->ucLst->SetStrPos(2); // "Save list of items into List.m3u"
        QTest::mouseClick(menu->cmdOk, Qt::LeftButton);
        return 1;
    };
    const QString target = music + QStringLiteral("/List.m3u");
    // First save: no file yet.
    QueueWizard::params = {QStringLiteral("1|"), QStringLiteral("2")};
    // The answers arrive in turn, "1|" and then "2". The library is told to RUN ArtGal.txt under
    // the cached /lv path, and the list is written as the file's bytes.
    main->cmdMusList_Click();
    EXPECT_TRUE(QueueWizard::calls.contains(QStringLiteral("RUN:") + RURereza::GetLvPath() + QStringLiteral("/WorkShop/DBsProc/ArtGal.txt")));
    EXPECT_EQ(testsupport::readFile(target), QByteArray("a.mp3\r\nb.mp3\r\n"));
    EXPECT_EQ(script->lastPrompt(), target + CRLF + QStringLiteral("saved successfully."));
    // Again over the file: Cancel leaves it as it was.
    testsupport::writeFile(target, "kept");
    // Cancel is the answer to the overwrite question, so the file keeps its text.
    script->msgBoxAnswers = {modal::vbCancel};
    QueueWizard::params = {QStringLiteral("1|"), QStringLiteral("2")};
    main->cmdMusList_Click();
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("File ") + target + QStringLiteral(" exists.") + CRLF + CRLF +
                                        QStringLiteral("Are you sure you want to overwrite it?"));
    EXPECT_EQ(testsupport::readFile(target), QByteArray("kept"));
    // A folder in the way of the file: the write fails, the reason is shown and no success.
    QFile::remove(target);
    // A folder at the file's path makes the write fail.
    QDir().mkpath(target);
    script->msgBoxAnswers = {modal::vbOK, modal::vbOK};
    QueueWizard::params = {QStringLiteral("1|"), QStringLiteral("2")};
    main->cmdMusList_Click();
    EXPECT_TRUE(script->lastPrompt().contains(QStringLiteral("was not saved"))) << script->lastPrompt().toStdString();
    EXPECT_FALSE(script->lastPrompt().contains(QStringLiteral("saved successfully.")));
}

TEST_F(Gallery, ThemeWizardAnswersChooseAFolderOrANewTheme)
{
    const QString chosen = testsupport::freshFolder(QStringLiteral("chosen"));
    touch(chosen + QStringLiteral("/z.mp3"));
    touch(music + QStringLiteral("/a.mp3"));
    QueueWizard::params = {QStringLiteral("1|"), QStringLiteral("\x01") + QStringLiteral("3|My folder!") + chosen};
    main->cmdMusList_Click();
    EXPECT_EQ(main->ChosenFolder(1), chosen);
    EXPECT_EQ(testsupport::readFile(ProgramFolder::file(QStringLiteral("Pictures/SavedDir1.txt"))), chosen.toUtf8());
    // The next music press plays from the chosen folder, so z.mp3 plays and a.mp3 does not.
    main->cmdMusic_Click();
    EXPECT_EQ(played, QStringList{chosen + QStringLiteral("/z.mp3")});
}

} // namespace

#include "shell_gallery_test.moc"
