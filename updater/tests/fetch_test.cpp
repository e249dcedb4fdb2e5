// The fetch from the update store and the file splitter, through Vazi's window.
#include "platform/ProgramFolder.h"
#include "platform/modal/Modal.h"
#include "tests/support/TestHome.h"
#include "updater/FileSplitter.h"
#include "updater/Form1.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>
#include <unistd.h>
#include <utime.h>

using testsupport::readFile;
using testsupport::writeFile;
using vazi::Form1;

namespace {

// Fixture: a fresh root and a fresh update store. DravoDir.txt in root names the store on its
// first line, then the ids already received (OLD-1), then a blank line.
class Fetch : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = testsupport::freshFolder(QStringLiteral("root"));
        store = testsupport::freshFolder(QStringLiteral("store"));
        // Owner-only modes keep the store within the trust rule, which refuses a folder that the
        // group or others may write.
        QFile::setPermissions(store, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        writeFile(root + QStringLiteral("/DravoDir.txt"), (store + QStringLiteral("\r\nOLD-1\r\n\r\n")).toUtf8());
    }

    // Adds one update to the store: a list whose first line is id, one payload nested in X/Y whose
    // content is the folder name (so a test can tell which update arrived), and top.bin. The
    // folder's times are then set ageSeconds into the past.
    void addUpdate(const QString &folder, const QString &id, int ageSeconds)
    {
        const QString dir = store + QLatin1Char('/') + folder;
        writeFile(dir + QStringLiteral("/Dravo.lst"), (id + QStringLiteral("\r\n::DRAVO\r\nCOPY X\\Y\\f.txt > f.txt\r\n")).toUtf8());
        writeFile(dir + QStringLiteral("/X/Y/f.txt"), folder.toUtf8());
        writeFile(dir + QStringLiteral("/top.bin"), "top");
        const time_t when = time_t(QDateTime::currentSecsSinceEpoch() - ageSeconds);
        // utime sets access and modification time alike; the choice between updates is expected to
        // follow this age.
        struct utimbuf times {when, when};
        ASSERT_EQ(::utime(QFile::encodeName(dir).constData(), &times), 0);
    }

    std::unique_ptr<Form1> run()
    {
        // \CHK after the root selects fetch mode.
        auto w = std::make_unique<Form1>(root + QStringLiteral(" \\CHK"));
        w->startProgram = [this](const QString &p) { started << p; };
        w->openTarget = [](const QString &) {};
        w->Form_Activate();
        // Unlike the apply fixture, the timer step runs even if the window has ended.
        w->tmr_Timer();
        return w;
    }

    QString received() const { return QString::fromUtf8(readFile(root + QStringLiteral("/DravoDir.txt"))); }

    QString root;
    QString store;
    QStringList started;
    modal::ScopedScript script;
};

} // namespace

TEST_F(Fetch, OldestNewUpdateArrivesFlatAndIsRecorded)
{
    // Ages in seconds: b-newer 100, a-older 5000, c-done 9000, d-case 50. c-done is already
    // recorded as OLD-1, so the oldest new update is a-older.
    addUpdate(QStringLiteral("b-newer"), QStringLiteral("UPD-NEW"), 100);
    addUpdate(QStringLiteral("a-older"), QStringLiteral("UPD-OLD"), 5000);
    addUpdate(QStringLiteral("c-done"), QStringLiteral("OLD-1"), 9000);
    addUpdate(QStringLiteral("d-case"), QStringLiteral("old-1"), 50); // differs only in case: new
    // A loose file and a folder without a list are not updates and are expected to be passed over.
    writeFile(store + QStringLiteral("/plain.txt"), "a file in the store");
    QDir().mkpath(store + QStringLiteral("/nolist"));

    auto w = run();
    // Nested payloads arrive flat: X/Y/f.txt becomes X_Y_f.txt in root/Update, and its content
    // shows it came from a-older.
    EXPECT_EQ(readFile(root + QStringLiteral("/Update/X_Y_f.txt")), QByteArray("a-older"));
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/Update/top.bin")));
    EXPECT_TRUE(readFile(root + QStringLiteral("/Update/Dravo.lst")).startsWith("UPD-OLD"));
    // DravoDir.txt is rewritten: the store path gains a trailing slash, the new id follows OLD-1,
    // and the trailing blank line is not kept.
    EXPECT_EQ(received(), store + QStringLiteral("/\r\nOLD-1\r\nUPD-OLD\r\n"));
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("All files received."));
    const QStringList lines = w->ListLines();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral(" New Updates received. Now you can exit all Talvo(s) instances and run Talvo anew."));
    // b-newer and d-case are still new, so the window says more updates wait.
    EXPECT_EQ(lines[2], QStringLiteral("!!! Dravo-Master found other Updates. Check it later."));

    // A pending list is shown for applying instead of fetching; afterwards the main program is not started.
    auto pending = run();
    EXPECT_EQ(pending->UpdMode, 1);
    EXPECT_TRUE(pending->NoRestart);
    EXPECT_EQ(pending->ListLines().first(), QStringLiteral("UPD-OLD"));
    pending->btn_Click();
    EXPECT_EQ(readFile(root + QStringLiteral("/f.txt")), QByteArray("a-older"));
    EXPECT_TRUE(started.isEmpty());
}

TEST_F(Fetch, StoreThatOthersCanChangeIsRefusedAndNothingChanges)
{
    addUpdate(QStringLiteral("u1"), QStringLiteral("UPD-1"), 100);
    const QString before = received();
    struct Case {
        // Each case damages the store one way and repairs it after its run, so every case starts
        // from a trusted store.
        const char *what;
        std::function<void()> spoil;
        std::function<void()> mend;
    } cases[] = {
        {"group-writable store",
         [&] { QFile::setPermissions(store, QFile::permissions(store) | QFileDevice::WriteGroup); },
         [&] { QFile::setPermissions(store, QFile::permissions(store) & ~QFileDevice::WriteGroup); }},
        {"world-writable list",
         [&] { QFile::setPermissions(store + QStringLiteral("/u1/Dravo.lst"), QFile::permissions(store) | QFileDevice::WriteOther); },
         [&] { QFile::setPermissions(store + QStringLiteral("/u1/Dravo.lst"), QFileDevice::ReadOwner | QFileDevice::WriteOwner); }},
        {"store of another user",
         [&] { ASSERT_EQ(::chown(QFile::encodeName(store).constData(), 4321, ::getgid()), 0); },
         [&] { ASSERT_EQ(::chown(QFile::encodeName(store).constData(), ::getuid(), ::getgid()), 0); }},
    };
    for (const Case &c : cases) {
        if (std::string(c.what) == "store of another user" && ::geteuid() != 0)
            continue; // only the system may give a folder away
        c.spoil();
        // The count taken before the run lets the check below demand exactly one new message box.
        const int before_boxes = script->count(QStringLiteral("MsgBox"));
        auto w = run();
        EXPECT_EQ(script->count(QStringLiteral("MsgBox")), before_boxes + 1) << c.what;
        EXPECT_TRUE(script->lastPrompt().contains(QStringLiteral("other users"))) << c.what << " "
                                                                                 << script->lastPrompt().toStdString();
        // Once refused, the fetch records nothing and leaves no list to apply.
        EXPECT_EQ(received(), before) << c.what;
        EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Update/Dravo.lst"))) << c.what;
        c.mend();
    }
    // After every repair the same update is fetched.
    auto ok = run();
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/Update/Dravo.lst")));
}

TEST_F(Fetch, UpdateIsRecordedOnlyWhenAllItsFilesArrived)
{
    addUpdate(QStringLiteral("u1"), QStringLiteral("UPD-1"), 100);
    // A link cannot be fetched: the update stays unrecorded and its list is not left for applying.
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc/hostname"), store + QStringLiteral("/u1/link.txt")));
    const QString before = received();
    auto w = run();
    // The other payloads were readable, yet the id is not recorded and no list waits in Update.
    EXPECT_EQ(received(), before);
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Update/Dravo.lst")));

    QFile::remove(store + QStringLiteral("/u1/link.txt"));
    // Without the link the fetch completes and the id is appended.
    auto again = run();
    EXPECT_TRUE(received().endsWith(QStringLiteral("UPD-1\r\n")));
    // A third run finds the fetched list waiting.
    auto nothing = run();
    EXPECT_EQ(nothing->UpdMode, 1) << "the fetched list is pending now";
}

TEST_F(Fetch, MissingDirectoryFileIsCreatedAndReported)
{
    // With DravoDir.txt gone, the fetch creates it and reports it as absent or empty.
    QFile::remove(root + QStringLiteral("/DravoDir.txt"));
    auto w = run();
    EXPECT_TRUE(QFileInfo::exists(root + QStringLiteral("/DravoDir.txt")));
    EXPECT_EQ(script->lastPrompt(), QStringLiteral("File ") + root + QStringLiteral("/DravoDir.txt is absent or empty."));
}

TEST_F(Fetch, NothingNewIsSaid)
{
    addUpdate(QStringLiteral("c-done"), QStringLiteral("OLD-1"), 9000);
    auto w = run();
    EXPECT_EQ(w->ListLines(), (QStringList{QStringLiteral(" New Updates not found. Good luck."), QString(),
                                           QStringLiteral("Dizezov Avurud supports commands: COPY, DEL, EXEC")}));
}

// --- splitter

namespace {

// Test data: byte i is (7i + i/251) mod 256. The 7i term repeats every 256 bytes and i/251 shifts
// it every 251, so a part at the wrong offset does not match; for example byte 1 is 7 and byte 251
// is (1757 + 1) & 0xFF = 222.
QByteArray pattern(qint64 size)
{
    // Uninitialized is enough because the loop writes every byte.
    QByteArray b(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        b[i] = char((i * 7 + i / 251) & 0xFF);
    return b;
}

// Concatenates the files in list order, so a join matches the source only when the parts are
// complete and in the right order.
QByteArray joined(const QStringList &parts)
{
    QByteArray all;
    for (const QString &p : parts)
        all += readFile(p);
    return all;
}

} // namespace

TEST(Splitter, PartsJoinedBackGiveTheSourceByteForByte)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("split"));
    struct Case {
        qint64 size;
        qint64 part;
        // Expected size of each part, in order: 250000 in 199000-byte parts gives 199000 and
        // 51000, an empty source one empty part, and 9999 in 100-byte parts 99 full parts and one
        // of 99.
        QList<qint64> sizes;
    } cases[] = {
        {250000, 199000, {199000, 51000}},
        {300, 100, {100, 100, 100, 0}}, // an exact multiple gets one more, empty part
        {0, 10, {0}},
        {9999, 100, QList<qint64>(99, 100) << 99},
    };
    for (const Case &c : cases) {
        const QString src = dir + QStringLiteral("/big.bin");
        const QByteArray data = pattern(c.size);
        writeFile(src, data);
        QFile::setPermissions(src, QFileDevice::ReadOwner); // opened for reading only
        // Each part n is named by PartName from the source path.
        const vazi::SplitResult r = vazi::SplitFile(src, c.part, [&](int n) { return vazi::PartName(src, n); });
        ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
        ASSERT_EQ(r.parts.size(), c.sizes.size()) << c.size;
        for (int i = 0; i < r.parts.size(); ++i)
            EXPECT_EQ(QFileInfo(r.parts[i]).size(), c.sizes[i]) << c.size << " part " << i;
        // The joined parts equal the source, and the source is unchanged.
        EXPECT_EQ(joined(r.parts), data) << c.size;
        EXPECT_EQ(readFile(src), data);
        // Parts and source are removed so the next case starts from an empty folder.
        for (const QString &p : r.parts)
            QFile::remove(p);
        QFile::remove(src);
    }
    // As these cases expect, PartName appends two digits straight after a name with an extension
    // (big.bin01) and a dot plus two digits to a name without one (dump.00).
    EXPECT_EQ(vazi::PartName(QStringLiteral("/data/big.bin"), 1), QStringLiteral("/data/big.bin01"));
    EXPECT_EQ(vazi::PartName(QStringLiteral("/data/dump"), 0), QStringLiteral("/data/dump.00"));
}

TEST(Splitter, SourceNeedingMoreThanAHundredPartsIsRefusedBeforeWriting)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("split"));
    const QString src = dir + QStringLiteral("/dump");
    writeFile(src, pattern(10000)); // 101 parts of 100
    modal::ScopedScript script;
    // A size after a comma on the command line takes the place of the size prompt.
    Form1 w(src + QStringLiteral(",100"));
    w.Form_Activate();
    w.tmr_Timer();
    // The refusal comes before any part is written: dump is alone in the folder.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{QStringLiteral("dump")});
    EXPECT_TRUE(script->lastPrompt().contains(QStringLiteral("101 parts"))) << script->lastPrompt().toStdString();
    EXPECT_EQ(w.ListLines(), QStringList{QStringLiteral("Done.")});
}

TEST(Splitter, CommandLineAndButtonWaysIn)
{
    const QString dir = testsupport::freshFolder(QStringLiteral("split"));
    const QString src = dir + QStringLiteral("/dump");
    const QByteArray data = pattern(2500);
    writeFile(src, data);
    // A stale dump.00 is in place; the first part replaces it, as the join below shows.
    writeFile(dir + QStringLiteral("/dump.00"), "an old part is replaced");
    modal::ScopedScript script;
    // Spaces around the answer are accepted.
    script->inputAnswers.push_back(QStringLiteral(" 1000 "));
    Form1 w(src);
    w.Form_Activate();
    w.tmr_Timer();
    EXPECT_EQ(script->count(QStringLiteral("InputBox")), 1);
    // 2500 bytes in 1000-byte parts: .00 and .01 full, .02 holding the last 500.
    EXPECT_EQ(w.ListLines(), (QStringList{src + QStringLiteral(".00"), src + QStringLiteral(".01"), src + QStringLiteral(".02"),
                                           QStringLiteral("Done.")}));
    EXPECT_EQ(joined({src + QStringLiteral(".00"), src + QStringLiteral(".01"), src + QStringLiteral(".02")}), data);

    script->inputAnswers.push_back(QStringLiteral("5"));
    Form1 tiny(src);
    tiny.Form_Activate();
    tiny.tmr_Timer();
    EXPECT_TRUE(tiny.Ended()) << "a one-character size ends the run";

    // The button cuts the program folder's update archive.
    const QString prog = ProgramFolder::path();
    const QByteArray zip = pattern(250000);
    // The archive is named Tolmak.zip; its parts are expected as tolmakNN.zip, in lower case.
    writeFile(prog + QStringLiteral("/Tolmak.zip"), zip);
    Form1 idle{QString()};
    idle.Form_Activate();
    idle.btn_Click();
    EXPECT_EQ(idle.ListLines(), (QStringList{prog + QStringLiteral("/tolmak00.zip"), prog + QStringLiteral("/tolmak01.zip"),
                                              QStringLiteral("Done.")}));
    // The button's part size is 199000 bytes, so 250000 splits into 199000 and 51000.
    EXPECT_EQ(QFileInfo(prog + QStringLiteral("/tolmak00.zip")).size(), 199000);
    EXPECT_EQ(joined({prog + QStringLiteral("/tolmak00.zip"), prog + QStringLiteral("/tolmak01.zip")}), zip);
}
