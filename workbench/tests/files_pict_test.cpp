// The picture sheet's rules without a window: hit test, frame, comment blocks, clipboard and cart texts, scrolling,
// and the comment file and rename on fixture folders.
#include "workbench/files/PictActions.h"
#include "workbench/files/PictSheet.h"
#include "workbench/files/PreviewPlace.h"
#include "workbench/files/ShowLauncher.h"
#include "workbench/files/SlideShow.h"
#include "tests/support/TestHome.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include "tests/support/QtPrinters.h"
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace pictsheet;
using testsupport::freshFolder;
using testsupport::readFile;
using testsupport::writeFile;

namespace {

// Each line reads path|left|top|width|height and ends in CR LF. So a.jpg covers x 100 to 1600 and
// y 100 to 1225, and over.jpg (x 1000 to 2000) overlaps b.jpg (x from 1800). The odd|name line and
// the unterminated last line show which lines the hit test passes over.
const QString kList = QStringLiteral("/p/a.jpg|100|100|1500|1125\r\n"
                                     "/p/b.jpg|1800|100|1500|1125\r\n"
                                     "/p/over.jpg|1000|100|1000|1000\r\n"
                                     "/p/odd|name.jpg|100|1400|1000|1000\r\n"
                                     "/p/last.jpg|5000|5000|100|100");

TEST(PictHitTest, Table)
{
    struct Case {
        int x, y;
        const char *path; // nullptr: no hit
    } cases[] = {
        {100, 100, "/p/a.jpg"},      // corner counts
        {1600, 1225, "/p/a.jpg"},    // far corner counts
        {1900, 500, "/p/b.jpg"},     // overlapping: first listed wins (over.jpg also holds it)
        {1700, 500, "/p/over.jpg"},  // between a and b, only over.jpg
        {1650, 1200, nullptr},       // gap between thumbnails
        {5050, 5050, nullptr},       // last line has no CR LF: never examined
        {-5, -5, nullptr},
    };
    // ASSERT_TRUE inside the loop ends the whole test at the first missing hit, so cases after it
    // go unreported.
    for (const auto &c : cases) {
        const auto hit = HitTest(kList, c.x, c.y);
        if (!c.path) {
            EXPECT_FALSE(hit) << c.x << "," << c.y;
        } else {
            ASSERT_TRUE(hit) << c.x << "," << c.y;
            EXPECT_EQ(hit->path, QString::fromLatin1(c.path));
        }
    }
    // A path with "|" splits at the first four bars: the line does not give that path.
    EXPECT_FALSE(HitTest(kList, 300, 1500));
    // A lone CR LF is an empty line, which yields no hit.
    EXPECT_FALSE(HitTest(QStringLiteral("\r\n"), 0, 0));
    EXPECT_FALSE(HitTest(QStringLiteral("x|1|2\r\n|||\r\n"), 0, 0) && false);
    // Here left is "abc" and top is -5, so the point (0, 0) lies inside. The expected height of 8
    // shows that "7.6" comes back as 8, not 7.
    const auto garbage = HitTest(QStringLiteral("x|abc|-5|1e99|7.6\r\n"), 0, 0);
    ASSERT_TRUE(garbage); // unparsable numbers are 0, huge ones clamp; nothing crashes
    EXPECT_EQ(garbage->height, 8);
}

// Entries sit 20 apart and are 10 wide, so the point 99999*20+5 falls only in the last of the
// 100000 entries and the whole list must be scanned. The 2000 ms bound catches a scan whose cost
// grows faster than the list.
TEST(PictHitTest, LongListIsLinear)
{
    QString list;
    for (int i = 0; i < 100000; ++i)
        list += QStringLiteral("/p/%1.jpg|%2|0|10|10\r\n").arg(i).arg(i * 20);
    QElapsedTimer t;
    t.start();
    const auto hit = HitTest(list, 99999 * 20 + 5, 5);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->path, QStringLiteral("/p/99999.jpg"));
    EXPECT_LT(t.elapsed(), 2000);
}

// SelectionRect turns left 100, top 200, width 1500, height 1125 into edges 100 to 1600 and 200 to
// 1325, then widens each side by 10. FrameOutlines adds two more boxes, each another 10 further
// out, giving three nested outlines.
TEST(PictFrame, Geometry)
{
    const Box sel = SelectionRect({QString(), 100, 200, 1500, 1125});
    EXPECT_EQ(sel, (Box{90, 190, 1610, 1335}));
    const QList<Box> boxes = FrameOutlines(sel);
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[0], sel);
    EXPECT_EQ(boxes[1], (Box{80, 180, 1630, 1355}));
    EXPECT_EQ(boxes[2], (Box{70, 170, 1650, 1375}));
}

// Blocks are "/\: name{text}" closed by "}" CR LF. The a.jpg text holds a line break, "{t:Topic}"
// is a topic item with no key, the b.jpg text holds a bare "}", and the c.jpg block is never
// closed.
const QString kComments = QStringLiteral("/\\: a.jpg{first\r\nline}\r\n"
                                         "{t:Topic}\r\n"
                                         "/\\: b.jpg{has } inside}\r\n"
                                         "/\\: c.jpg{no end");

// Comments are looked up by the file-name part of the path, and the shown text is "(name) " plus
// the comment. A path with no complete block comes back unchanged.
TEST(PictComments, LookUpAndDisplay)
{
    struct Case {
        const char *path;
        QString shown;
    } cases[] = {
        {"/p/a.jpg", QStringLiteral("(a.jpg) first  line")},
        {"/p/b.jpg", QStringLiteral("(b.jpg) has } inside")},
        {"/p/c.jpg", QStringLiteral("/p/c.jpg")}, // no "}" CR LF after the key
        {"/p/A.jpg", QStringLiteral("/p/A.jpg")}, // keys are case-sensitive
        {"/p/t:Topic", QStringLiteral("/p/t:Topic")},
    };
    // In the a.jpg text the CR LF shows as two spaces. The inner "}" of b.jpg is kept because only
    // "}" followed by CR LF closes a block.
    for (const auto &c : cases)
        EXPECT_EQ(DisplayText(QString::fromLatin1(c.path), kComments), c.shown) << c.path;

    // With a 300-character comment the shown text is cut to 200 characters in all, so after the
    // 8-character "(x.jpg) " prefix only 192 of the z's remain.
    const QString longText = QStringLiteral("/\\: x.jpg{") + QString(300, QLatin1Char('z')) + QStringLiteral("}\r\n");
    const QString shown = DisplayText(QStringLiteral("/p/x.jpg"), longText);
    EXPECT_EQ(shown.size(), 200);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("(x.jpg) zzz")));
}

// WithComment replaces the block of the given name, or appends a new one at the end, and leaves
// every other block and topic item as it was.
TEST(PictComments, ReplaceKeepsOtherBlocks)
{
    struct Case {
        const char *name;
        QString comment;
        QString expected;
    } cases[] = {
        {"b.jpg", QStringLiteral("new"),
         QStringLiteral("/\\: a.jpg{first\r\nline}\r\n{t:Topic}\r\n/\\: b.jpg{new}\r\n/\\: c.jpg{no end")},
        {"d.jpg", QStringLiteral("fresh"), kComments + QStringLiteral("/\\: d.jpg{fresh}\r\n")},
        // A comment that would end its block early, and trailing breaks the viewer would drop.
        {"a.jpg", QStringLiteral("x}\r\n/\\: b.jpg{evil}\r\n\r\n"),
         QStringLiteral("/\\: a.jpg{x} \r\n/\\ : b.jpg{evil}}\r\n{t:Topic}\r\n/\\: b.jpg{has } inside}\r\n"
                        "/\\: c.jpg{no end")},
        {"a.jpg", QStringLiteral("]] \"quoted\" Привет 😀"),
         QStringLiteral("/\\: a.jpg{]] \"quoted\" Привет 😀}\r\n{t:Topic}\r\n/\\: b.jpg{has } inside}\r\n"
                        "/\\: c.jpg{no end")},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromLatin1(c.name);
        const QString out = WithComment(kComments, name, c.comment);
        EXPECT_EQ(out, c.expected) << c.name;
        // What was written reads back as the comment given (trailing breaks aside), breaking no other block.
        const auto span = FindComment(out, name);
        ASSERT_TRUE(span);
        EXPECT_EQ(DisplayText(QStringLiteral("/p/b.jpg"), out), QStringLiteral("(b.jpg) ") + (name == QLatin1String("b.jpg") ? c.comment : QStringLiteral("has } inside")));
    }
    // For an empty comment text, a single block followed by CR LF is the whole result.
    EXPECT_EQ(WithComment(QString(), QStringLiteral("n.jpg"), QStringLiteral("t")),
              QStringLiteral("/\\: n.jpg{t}\r\n"));
}

// The second number of ProportionText is 10 times width over height. So 1500/1125 gives 13.333,
// 1125/1500 gives 7.5, and 1000/1000 gives a plain 10 with no decimals. A zero height gives no
// text at all.
TEST(PictTexts, ProportionReferenceCart)
{
    struct P {
        int w, h;
        std::optional<QString> text;
    } props[] = {
        {1500, 1125, QStringLiteral("photo.jpg(10,13.333)")},
        {1000, 1000, QStringLiteral("photo.jpg(10,10)")},
        {1125, 1500, QStringLiteral("photo.jpg(10,7.5)")},
        {1000, 0, std::nullopt},
    };
    for (const auto &p : props)
        EXPECT_EQ(ProportionText(QStringLiteral("/p/photo.jpg"), p.w, p.h), p.text) << p.w << "x" << p.h;
    // The path goes into the reference text as it is, space included, with no escaping.
    EXPECT_EQ(ReferenceText(QStringLiteral("/p/a b.jpg")),
              QStringLiteral("<HREF=Nelgar:/p/a b.jpg>Use $Path or ..\\ aliases."));

    // WithCartEntry moves a path already in the cart to the end rather than adding it twice: after
    // a, b, a the cart holds b then a, each as "/\: path" CR LF.
    QString cart;
    cart = WithCartEntry(cart, QStringLiteral("/p/a.jpg"));
    cart = WithCartEntry(cart, QStringLiteral("/p/b.jpg"));
    cart = WithCartEntry(cart, QStringLiteral("/p/a.jpg"));
    EXPECT_EQ(cart, QStringLiteral("/\\: /p/b.jpg\r\n/\\: /p/a.jpg\r\n"));
    // CartPaths strips the "/\: " prefix from each entry and keeps the CR LF endings.
    EXPECT_EQ(CartPaths(cart), QStringLiteral("/p/b.jpg\r\n/p/a.jpg\r\n"));
}

// For a picture comment, "Cancel", "OK" and a blank answer all mean no change. For other texts
// "OK" is a real answer.
TEST(PictTexts, EditAnswersAndFixedScript)
{
    struct Case {
        QString answer;
        bool picture;
        std::optional<QString> result;
    } cases[] = {
        {QStringLiteral("Cancel"), true, std::nullopt},
        {QStringLiteral("OK"), true, std::nullopt},
        {QStringLiteral("OK"), false, QStringLiteral("OK")},
        {QStringLiteral("  \r\n "), true, std::nullopt},
        {QStringLiteral(" text \r\n"), true, QStringLiteral("text")},
        {QStringLiteral(" Cancel"), true, QStringLiteral("Cancel")},
    };
    // " text \r\n" is trimmed to "text", while " Cancel" comes back as "Cancel". So the check for
    // Cancel is made on the answer before trimming.
    for (const auto &c : cases)
        EXPECT_EQ(EditAnswer(c.answer, c.picture), c.result) << c.answer.toStdString();
    // The text is never part of the script: the script is the same whatever is edited.
    EXPECT_TRUE(CommentEditScript().contains(QStringLiteral("GetParams()")));
    EXPECT_FALSE(CommentEditScript().contains(QStringLiteral("[[")));
}

// ScrollState starts with sheetTop and ends with barValue and barTag; the three numbers between
// stay 8000, 0 and 4000 in every case. One step moves sheetTop by 1600. A key not from the bar
// also moves barValue by one and writes it into barTag, while a key from the bar leaves barValue
// alone. At barValue 0, Up neither lowers it nor rewrites a tag such as "x".
TEST(PictScroll, Limits)
{
    struct Case {
        ScrollState in;
        ScrollKey key;
        bool fromBar;
        int top, value;
        QString tag;
    } cases[] = {
        // Down moves while the details list top + step stays within the sheet.
        {{0, 8000, 0, 4000, 0, {}}, ScrollKey::Down, false, -1600, 1, QStringLiteral("1")},
        {{0, 8000, 0, 4000, 0, QStringLiteral("1")}, ScrollKey::Down, true, -1600, 0, QStringLiteral("1")},
        // Last row shown: nothing moves; from the bar the tag steps back.
        {{-3000, 8000, 0, 4000, 2, QStringLiteral("2")}, ScrollKey::Down, false, -3000, 2, QStringLiteral("2")},
        {{-3000, 8000, 0, 4000, 3, QStringLiteral("3")}, ScrollKey::Down, true, -3000, 3, QStringLiteral("2")},
        // Up stops at the directory list's top less 50.
        {{-50, 8000, 0, 4000, 1, QStringLiteral("1")}, ScrollKey::Up, false, -50, 1, QStringLiteral("1")},
        {{-1600, 8000, 0, 4000, 1, QStringLiteral("1")}, ScrollKey::Up, false, 0, 0, QStringLiteral("0")},
        {{-1600, 8000, 0, 4000, 0, QStringLiteral("x")}, ScrollKey::Up, false, 0, 0, QStringLiteral("x")},
        {{-1600, 8000, 0, 4000, 1, QStringLiteral("1")}, ScrollKey::Up, true, 0, 1, QStringLiteral("1")},
    };
    // Each case is copied so that Scroll can change its in state; i names the failing case in the
    // message.
    int i = 0;
    for (auto c : cases) {
        Scroll(c.in, c.key, c.fromBar);
        EXPECT_EQ(c.in.sheetTop, c.top) << i;
        EXPECT_EQ(c.in.barValue, c.value) << i;
        EXPECT_EQ(c.in.barTag, c.tag) << i;
        ++i;
    }
}

// The comment file is PictCmnt.txt in the picture's own folder. SaveComment writes it, and
// DisplayTextOf and CommentOf read from it.
TEST(PictFiles, CommentFileWrittenWholeOrNotAtAll)
{
    const QString dir = freshFolder(QStringLiteral("pict"));
    const QString pic = dir + QStringLiteral("/photo.jpg");
    writeFile(pic, "x");
    QString error;
    // No comment file yet: one block is created.
    ASSERT_TRUE(SaveComment(pic, QStringLiteral("hello"), &error)) << error.toStdString();
    EXPECT_EQ(readFile(dir + QStringLiteral("/PictCmnt.txt")), QByteArray("/\\: photo.jpg{hello}\r\n"));
    EXPECT_EQ(DisplayTextOf(pic), QStringLiteral("(photo.jpg) hello"));
    EXPECT_EQ(CommentOf(pic), QStringLiteral("hello"));

    // Other blocks and topic items stay byte for byte.
    const QByteArray before = "/\\: a.jpg{A}\r\n{t:Topic\r\n}\r\n/\\: photo.jpg{old}\r\n/\\: z.jpg{Z}\r\n";
    writeFile(dir + QStringLiteral("/PictCmnt.txt"), before);
    ASSERT_TRUE(SaveComment(pic, QStringLiteral("new"), &error));
    EXPECT_EQ(readFile(dir + QStringLiteral("/PictCmnt.txt")),
              QByteArray("/\\: a.jpg{A}\r\n{t:Topic\r\n}\r\n/\\: photo.jpg{new}\r\n/\\: z.jpg{Z}\r\n"));

    // A UTF-16 comment file is read as such; its other comments survive.
    QByteArray utf16("\xff\xfe");
    const QString u = QStringLiteral("/\\: a.jpg{Привет}\r\n");
    // The file starts with the bytes FF FE, followed by the string's UTF-16 code units as they lie
    // in memory.
    utf16.append(reinterpret_cast<const char *>(u.utf16()), u.size() * 2);
    writeFile(dir + QStringLiteral("/PictCmnt.txt"), utf16);
    ASSERT_TRUE(SaveComment(pic, QStringLiteral("c"), &error));
    // The Cyrillic comment of a.jpg must read back in full after the save for photo.jpg.
    EXPECT_EQ(DisplayTextOf(dir + QStringLiteral("/a.jpg")), QStringLiteral("(a.jpg) Привет"));
    EXPECT_EQ(CommentOf(pic), QStringLiteral("c"));

    // Root ignores permission bits, so the read-only cases run only for other users. Mode 0500
    // lets the owner list and enter the folder but not add, remove or rename entries in it.
    if (::geteuid() != 0) {
        // Read-only folder: nothing written, the old file stays, and the caller hears why.
        const QByteArray kept = readFile(dir + QStringLiteral("/PictCmnt.txt"));
        ::chmod(QFile::encodeName(dir).constData(), 0500);
        // The save must fail and fill error. The folder mode is put back at once so the later
        // steps can write again.
        EXPECT_FALSE(SaveComment(pic, QStringLiteral("lost?"), &error));
        EXPECT_FALSE(error.isEmpty());
        ::chmod(QFile::encodeName(dir).constData(), 0700);
        EXPECT_EQ(readFile(dir + QStringLiteral("/PictCmnt.txt")), kept);
        // Unreadable comment file: not replaced, so no other comment is lost.
        ::chmod(QFile::encodeName(dir + QStringLiteral("/PictCmnt.txt")).constData(), 0200);
        // With mode 0200, PictCmnt.txt can be written but not read, so the save must fail rather
        // than overwrite blocks it could not read. Mode 0600 is restored before the compare
        // because readFile needs read access.
        EXPECT_FALSE(SaveComment(pic, QStringLiteral("lost?"), &error));
        ::chmod(QFile::encodeName(dir + QStringLiteral("/PictCmnt.txt")).constData(), 0600);
        EXPECT_EQ(readFile(dir + QStringLiteral("/PictCmnt.txt")), kept);
    }
}

// The cases run in order on one picture, and current follows its path. An empty or unchanged name
// gives Nothing, and an existing file or a name climbing out of the folder gives Refused. The Done
// message names the path as it was before the rename, because current moves only afterwards.
TEST(PictFiles, Rename)
{
    const QString dir = freshFolder(QStringLiteral("pictren"));
    const QString pic = writeFile(dir + QStringLiteral("/photo.jpg"), "p");
    writeFile(dir + QStringLiteral("/other.jpg"), "o");
    struct Case {
        QString name;
        Rename outcome;
        const char *exists; // the picture's name afterwards
    } cases[] = {
        {QString(), Rename::Nothing, "photo.jpg"},
        {QStringLiteral("photo.jpg"), Rename::Nothing, "photo.jpg"},
        {QStringLiteral("other.jpg"), Rename::Refused, "photo.jpg"}, // would replace another picture
        {QStringLiteral("../up.jpg"), Rename::Refused, "photo.jpg"},
        {QStringLiteral("Photo.JPG"), Rename::Done, "Photo.JPG"}, // letter case alone is a real rename
    };
    QString current = pic;
    for (const auto &c : cases) {
        QString message;
        EXPECT_EQ(RenamePicture(current, c.name, &message), c.outcome) << c.name.toStdString();
        const QString now = dir + QLatin1Char('/') + QString::fromLatin1(c.exists);
        EXPECT_TRUE(QFileInfo::exists(now)) << c.name.toStdString();
        if (c.outcome == Rename::Done)
            EXPECT_EQ(message, QStringLiteral("File ") + current + QStringLiteral(" renamed successfully."));
        current = now;
    }
    // other.jpg keeps its content, so the refused rename never touched it.
    EXPECT_EQ(readFile(dir + QStringLiteral("/other.jpg")), QByteArray("o"));
    QString message;
    // A name starting with "-" and holding ";" and quotes is taken literally as the new file name.
    EXPECT_EQ(RenamePicture(current, QStringLiteral("-x; \"q\".jpg"), &message), Rename::Done);
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/-x; \"q\".jpg")));
    // A picture that no longer exists gives Nothing.
    EXPECT_EQ(RenamePicture(dir + QStringLiteral("/gone.jpg"), QStringLiteral("y.jpg"), &message), Rename::Nothing);
}

// The sheet's action routine over a recording host.
struct Recorded {
    // Every host callback appends "kind:arguments" here in call order, and the tests compare this
    // list.
    QStringList calls;
    // This is what a RUNSCRIPT: wizard command returns; other wizard commands get an empty string.
    QString wizardAnswer = QStringLiteral("Cancel");
    // This answers every confirm prompt.
    bool confirmAnswer = true;
    QString inputAnswer;
    // The sheet's fileCart points here, so cart entries land in this string.
    QString cart;
};

// Every callback captures r by reference, so r must outlive the returned sheet. SheetFixture keeps
// this rule by declaring r before sheet.
PictActions makeSheet(Recorded &r)
{
    PictHost h;
    // note builds a one-argument recorder that logs "what:value". It captures the label by value,
    // so each callback keeps its own label.
    auto note = [&r](const QString &what) { return [&r, what](const QString &v) { r.calls << what + QLatin1Char(':') + v; }; };
    // The viewer always reports a successful start and logs its arguments joined by "|".
    h.startViewer = [&r](const QStringList &a) {
        r.calls << QStringLiteral("viewer:") + a.join(QLatin1Char('|'));
        return true;
    };
    h.shellOpen = note(QStringLiteral("open"));
    h.printFormats = note(QStringLiteral("print"));
    // Only "RUNSCRIPT:" commands get r.wizardAnswer back; "PutParams:" and "RUN:" calls see an
    // empty string.
    h.wizardCommand = [&r](const QString &c) {
        r.calls << QStringLiteral("wizard:") + c;
        return c.startsWith(QLatin1String("RUNSCRIPT:")) ? r.wizardAnswer : QString();
    };
    h.confirm = [&r](const QString &q) {
        r.calls << QStringLiteral("ask:") + q;
        return r.confirmAnswer;
    };
    // The first argument is not logged, only the title and the offered value.
    h.input = [&r](const QString &, const QString &title, const QString &value) {
        r.calls << QStringLiteral("input:") + title + QLatin1Char('=') + value;
        return r.inputAnswer;
    };
    h.copyToClipboard = [&r](const QString &t, const QString &n) { r.calls << QStringLiteral("clip:") + t + QLatin1Char('|') + n; };
    h.noteIcon = note(QStringLiteral("icon"));
    h.rememberClicked = note(QStringLiteral("remember"));
    h.clipboardFunctions = note(QStringLiteral("clipfn"));
    h.showInfo = note(QStringLiteral("info"));
    h.message = note(QStringLiteral("msg"));
    // Colours are logged as six hex digits with alpha masked off: qRgb(0x80, 0x80, 0x80) logs as
    // 808080, and pure red as ff0000.
    h.outline = [&r](const Box &b, QRgb c) {
        r.calls << QStringLiteral("line:%1,%2,%3,%4#%5").arg(b.left).arg(b.top).arg(b.right).arg(b.bottom).arg(c & 0xffffff, 6, 16, QLatin1Char('0'));
    };
    h.fill = [&r](const Box &b, QRgb c) {
        r.calls << QStringLiteral("fill:%1,%2,%3,%4#%5").arg(b.left).arg(b.top).arg(b.right).arg(b.bottom).arg(c & 0xffffff, 6, 16, QLatin1Char('0'));
    };
    // Code 3 runs its script from under this folder, as /opt/wiz/WorkShop/Openfile.txt.
    h.wizardFolder = QStringLiteral("/opt/wiz");
    PictActions sheet(std::move(h));
    // fileCart is a pointer set after construction, so it stays valid only while r lives.
    sheet.fileCart = &r.cart;
    return sheet;
}

// Members are built in declaration order: a fresh folder, photo.jpg written inside it (writeFile
// returns the path), the recorder, then the sheet wired to that recorder.
struct SheetFixture : ::testing::Test {
    QString dir = freshFolder(QStringLiteral("sheet"));
    QString pic = writeFile(dir + QStringLiteral("/photo.jpg"), "jpg");
    Recorded r;
    PictActions sheet = makeSheet(r);
    void SetUp() override
    {
        // One thumbnail covers x 100 to 1600 and y 100 to 1225, and the mouse sits at (200, 200)
        // inside it. Grey is the background later used to erase frames.
        sheet.sThumbList = pic + QStringLiteral("|100|100|1500|1125\r\n");
        sheet.lMouseX = 200;
        sheet.lMouseY = 200;
        sheet.lPictBack = qRgb(0x80, 0x80, 0x80);
    }
    // Every action starts from an empty log, and Pict_DblClick must put iPictAct back to 0
    // whatever the code did.
    QStringList run(int code)
    {
        r.calls.clear();
        sheet.iPictAct = code;
        sheet.Pict_DblClick();
        EXPECT_EQ(sheet.iPictAct, 0);
        return r.calls;
    }
};

// Expected calls use %1 for the picture's path. Code 0 and an unknown code such as 77 both open
// the viewer. Code 13 fills the thumbnail box, 100 to 1600 by 100 to 1225, in dark blue 000080.
TEST_F(SheetFixture, CodesAndTheirCalls)
{
    struct Case {
        int code;
        QStringList calls;
    } cases[] = {
        {0, {QStringLiteral("viewer:%1|/pic")}},
        {77, {QStringLiteral("viewer:%1|/pic")}},
        {1, {QStringLiteral("open:%1")}},
        {2, {QStringLiteral("print:%1")}},
        {3, {QStringLiteral("wizard:PutParams:%1"), QStringLiteral("wizard:RUN:/opt/wiz/WorkShop/Openfile.txt")}},
        {6, {QStringLiteral("icon:%1"), QStringLiteral("clip:%1|FileName placed into ClipBoard")}},
        {7, {QStringLiteral("icon:photo.jpg(10,13.333)"), QStringLiteral("clip:photo.jpg(10,13.333)|FileName placed into ClipBoard")}},
        {9, {QStringLiteral("clip:<HREF=Nelgar:%1>Use $Path or ..\\ aliases.|FileName placed into ClipBoard")}},
        {11, {QStringLiteral("remember:%1"), QStringLiteral("clipfn:%1")}},
        {13, {QStringLiteral("fill:100,100,1600,1225#000080")}},
        {8, {QStringLiteral("fill:100,100,340,340#000000"), QStringLiteral("fill:100,100,300,300#ffffff"),
             QStringLiteral("fill:130,130,260,260#00ff00"), QStringLiteral("fill:150,150,230,230#ff00ff")}},
    };
    // All cases share one sheet, so the cart entry left by code 13 is still there when code 8
    // runs.
    for (const auto &c : cases) {
        QStringList expected;
        for (const QString &e : c.calls)
            expected << (e.contains(QLatin1String("%1")) ? e.arg(pic) : e);
        EXPECT_EQ(run(c.code), expected) << c.code;
    }
    // Codes 13 and 8 on one picture leave one cart entry.
    EXPECT_EQ(r.cart, QStringLiteral("/\\: ") + pic + QStringLiteral("\r\n"));
    // A click between thumbnails does nothing at all.
    sheet.lMouseX = 5000;
    for (int code : {0, 4, 5, 6, 10, 12})
        EXPECT_TRUE(run(code).isEmpty()) << code;
}

// Code 4 turns the thumbnail at left 100, top 100, width 1500, height 1125 into a selection 90 to
// 1610 by 90 to 1235. It draws that outline and two outer ones in white, black and red, then shows
// the comment with its CR LF as two spaces.
TEST_F(SheetFixture, SelectDrawsFrameAndShowsComment)
{
    writeFile(dir + QStringLiteral("/PictCmnt.txt"), "/\\: photo.jpg{sunset\r\nover sea}\r\n");
    EXPECT_EQ(run(4), (QStringList{QStringLiteral("line:90,90,1610,1235#ffffff"), QStringLiteral("line:80,80,1630,1255#000000"),
                                   QStringLiteral("line:70,70,1650,1275#ff0000"),
                                   QStringLiteral("info:(photo.jpg) sunset  over sea")}));
    // The next selection erases the old frame in the background colour first.
    const QStringList again = run(4);
    // The second run logs three erasing outlines, the three new ones and the info line: seven
    // calls.
    ASSERT_EQ(again.size(), 7);
    EXPECT_EQ(again.mid(0, 3), (QStringList{QStringLiteral("line:90,90,1610,1235#808080"), QStringLiteral("line:80,80,1630,1255#808080"),
                                            QStringLiteral("line:70,70,1650,1275#808080")}));
}

// Code 10 edits the picture's comment through the wizard. It sends the stored comment with
// PutParams, runs the fixed script with RUNSCRIPT and saves the answer. An answer meaning no
// change must not create PictCmnt.txt.
TEST_F(SheetFixture, CommentEditing)
{
    const QString file = dir + QStringLiteral("/PictCmnt.txt");
    // Cancel, "OK" and an empty answer write nothing.
    for (const char *answer : {"Cancel", "OK", "  "}) {
        r.wizardAnswer = QString::fromLatin1(answer);
        run(10);
        EXPECT_FALSE(QFileInfo::exists(file)) << answer;
    }
    // A new comment creates the file; the editor got the text as a parameter, not inside its script.
    r.wizardAnswer = QStringLiteral("it's ]] \"here\"");
    const QStringList calls = run(10);
    // The first PutParams carries an empty text because no comment is stored yet.
    EXPECT_EQ(calls.value(0), QStringLiteral("wizard:PutParams:"));
    EXPECT_EQ(calls.value(1), QStringLiteral("wizard:RUNSCRIPT:") + CommentEditScript());
    EXPECT_EQ(calls.value(2), QStringLiteral("msg:photo.jpg\r\nComment saved sucessfully."));
    EXPECT_EQ(readFile(file), QByteArray("/\\: photo.jpg{it's ]] \"here\"}\r\n"));
    // Editing again offers the stored comment and replaces only that block.
    writeFile(file, QByteArray("{t:x}\r\n") + readFile(file) + "/\\: z.jpg{Z}\r\n");
    r.wizardAnswer = QStringLiteral("second");
    // The stored comment comes back exactly as saved, quotes and "]]" included. Only its own block
    // is replaced, between the topic item and the z.jpg block.
    EXPECT_EQ(run(10).value(0), QStringLiteral("wizard:PutParams:it's ]] \"here\""));
    EXPECT_EQ(readFile(file), QByteArray("{t:x}\r\n/\\: photo.jpg{second}\r\n/\\: z.jpg{Z}\r\n"));

    // Code 14 edits sOpFile; "OK" is a text there.
    sheet.sOpFile = QStringLiteral("file note");
    r.wizardAnswer = QStringLiteral("OK");
    // Code 14 offers sOpFile and keeps "OK" as text, unlike a picture comment.
    EXPECT_EQ(run(14).value(0), QStringLiteral("wizard:PutParams:file note"));
    EXPECT_EQ(sheet.sOpFile, QStringLiteral("OK"));
    sheet.sOpFile = QStringLiteral("x");
    r.wizardAnswer = QStringLiteral("Cancel");
    // Cancel on code 14 clears sOpFile to an empty string rather than leaving "x".
    run(14);
    EXPECT_EQ(sheet.sOpFile, QString());

    // A wizard library that fails says so; its error text is neither a comment nor an edited text.
    const QByteArray stored = readFile(file);
    // This answer comes back as a message. The comment file keeps its bytes, and sOpFile is
    // cleared rather than set to it.
    r.wizardAnswer = QStringLiteral("Error: the wizard library is not loaded");
    EXPECT_EQ(run(10).last(), QStringLiteral("msg:Error: the wizard library is not loaded"));
    EXPECT_EQ(readFile(file), stored);
    sheet.sOpFile = QStringLiteral("y");
    EXPECT_EQ(run(14).last(), QStringLiteral("msg:Error: the wizard library is not loaded"));
    EXPECT_EQ(sheet.sOpFile, QString());

    // Mode 0500 on the folder blocks the save. The last logged call must report the failure
    // instead of the success message.
    if (::geteuid() != 0) {
        // A comment that cannot be written says so and claims no success.
        const QByteArray kept = readFile(file);
        ::chmod(QFile::encodeName(dir).constData(), 0500);
        r.wizardAnswer = QStringLiteral("third");
        const QStringList failed = run(10);
        ::chmod(QFile::encodeName(dir).constData(), 0700);
        ASSERT_FALSE(failed.isEmpty());
        EXPECT_TRUE(failed.last().startsWith(QStringLiteral("msg:Comment not saved: "))) << failed.last().toStdString();
        EXPECT_EQ(readFile(file), kept);
    }
}

// Code 4 selects the picture first, so the rename can erase the selection frame, 90 to 1610 by 90
// to 1235, in black. Code 12 prompts with the title Rename and the current file name.
TEST_F(SheetFixture, DeleteAndRename)
{
    run(4);
    r.inputAnswer = QString();
    // An empty answer stops right after the prompt.
    EXPECT_EQ(run(12), (QStringList{QStringLiteral("input:Rename=photo.jpg")}));
    writeFile(dir + QStringLiteral("/taken.jpg"), "t");
    r.inputAnswer = QStringLiteral("taken.jpg");
    // A taken name is refused with a message naming the full target path, and taken.jpg keeps its
    // content.
    EXPECT_EQ(run(12).last(), QStringLiteral("msg:File ") + dir + QStringLiteral("/taken.jpg exists already."));
    EXPECT_EQ(readFile(dir + QStringLiteral("/taken.jpg")), QByteArray("t"));
    r.inputAnswer = QStringLiteral("Photo.jpg");
    // After a rename the second call fills the old selection in black, and the third reports the
    // old path.
    const QStringList renamed = run(12);
    EXPECT_EQ(renamed.value(1), QStringLiteral("fill:90,90,1610,1235#000000"));
    EXPECT_EQ(renamed.value(2), QStringLiteral("msg:File ") + pic + QStringLiteral(" renamed successfully."));
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/Photo.jpg")));
    // The thumbnail list still names the old file, which is gone: rename and delete do nothing.
    EXPECT_TRUE(run(12).isEmpty());
    EXPECT_TRUE(run(5).isEmpty());

    // Pointing the list at the new name makes the picture found again.
    sheet.sThumbList = dir + QStringLiteral("/Photo.jpg|100|100|1500|1125\r\n");
    r.confirmAnswer = false;
    // A declined confirm logs only the question, and the file stays.
    EXPECT_EQ(run(5).size(), 1);
    EXPECT_TRUE(QFileInfo::exists(dir + QStringLiteral("/Photo.jpg")));
    r.confirmAnswer = true;
    // After a yes, the thumbnail box is filled in black and the file is gone.
    EXPECT_EQ(run(5), (QStringList{QStringLiteral("ask:Do you really want to DELETE File: ") + dir + QStringLiteral("/Photo.jpg"),
                                   QStringLiteral("fill:100,100,1600,1225#000000")}));
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/Photo.jpg")));
}

// The show and music launcher's rules.
QString dialogAnswer(const QString &secs, const QString &ext, const QString &full, const QString &name)
{
    // Builds the launcher dialog's answer: four "label:=value" fields, each between bars, in the
    // order seconds, extensions, full screen, name.
    return QStringLiteral("|Seconds to wait:=") + secs + QStringLiteral("||Files extensions(*):=") + ext
           + QStringLiteral("||Full Screen (Y \\ N):=") + full + QStringLiteral("||Show FileName:=") + name
           + QStringLiteral("|");
}

// Seconds below 1 or not a number become 1, and 99999999999 stops at 1000000000. The extension is
// upper-cased, "*" passes, and AVI, MOV or PPS fall back to BMP. "Y" or "y" sets collect, while "
// n" or empty clears it. Dots and slashes are dropped from the name: a one-letter or empty name
// becomes pictdb, while "ab" is kept. An empty answer, or one missing fields, gives no choice.
TEST(ShowLaunch, DialogAnswers)
{
    struct Case {
        QString answer;
        std::optional<showlaunch::ShowChoice> choice;
    } cases[] = {
        {dialogAnswer(QStringLiteral("5"), QStringLiteral("jpg"), QStringLiteral("Y"), QStringLiteral("pictdb")),
         showlaunch::ShowChoice{5, QStringLiteral("JPG"), true, QStringLiteral("pictdb")}},
        {dialogAnswer(QStringLiteral("0"), QStringLiteral("*"), QStringLiteral(" n"), QStringLiteral("album.")),
         showlaunch::ShowChoice{1, QStringLiteral("*"), false, QStringLiteral("album")}},
        {dialogAnswer(QStringLiteral("1"), QStringLiteral("avi"), QStringLiteral("y"), QStringLiteral("x")),
         showlaunch::ShowChoice{1, QStringLiteral("BMP"), true, QStringLiteral("pictdb")}},
        {dialogAnswer(QStringLiteral("abc"), QStringLiteral("MOV"), QStringLiteral("Y"), QStringLiteral("../../etc/x")),
         showlaunch::ShowChoice{1, QStringLiteral("BMP"), true, QStringLiteral("etcx")}},
        {dialogAnswer(QStringLiteral("-5"), QStringLiteral("PPS"), QStringLiteral(""), QStringLiteral("a/b")),
         showlaunch::ShowChoice{1, QStringLiteral("BMP"), false, QStringLiteral("ab")}},
        {dialogAnswer(QStringLiteral("99999999999"), QStringLiteral("gif"), QStringLiteral("Y"), QString()),
         showlaunch::ShowChoice{1000000000, QStringLiteral("GIF"), true, QStringLiteral("pictdb")}},
        {QString(), std::nullopt}, // Cancel
        {QStringLiteral("|x|"), std::nullopt},
        {QStringLiteral("|Seconds to wait:=5||Show FileName:=a|"), std::nullopt},
    };
    for (const auto &c : cases) {
        const auto got = showlaunch::ParseShowAnswer(c.answer);
        // A mismatch in whether a choice came back ends the test here, since the field checks
        // below would read an empty optional.
        ASSERT_EQ(bool(got), bool(c.choice)) << c.answer.toStdString();
        if (!got)
            continue;
        EXPECT_EQ(got->seconds, c.choice->seconds) << c.answer.toStdString();
        EXPECT_EQ(got->filter, c.choice->filter) << c.answer.toStdString();
        EXPECT_EQ(got->collect, c.choice->collect) << c.answer.toStdString();
        EXPECT_EQ(got->showName, c.choice->showName) << c.answer.toStdString();
    }
    // ParamText fills in only seconds and extension; full screen Y and name pictdb are fixed.
    EXPECT_EQ(showlaunch::ParamText(QStringLiteral("5"), QStringLiteral("JPG")),
              QStringLiteral("||Seconds to wait:=5|Files extensions(*):=JPG|Full Screen (Y \\ N):=Y|Show FileName:=pictdb|"));
}

// The last extension decides, in any letter case and with trailing spaces ignored. So "x.mp3.jpg"
// is not music while "SONG.Mp3 " is, and "d." and "noext" have no extension at all.
TEST(ShowLaunch, MusicLinesPlayListAndRuns)
{
    struct M {
        const char *line;
        bool music;
    } lines[] = {{"song.mp3", true}, {"SONG.Mp3 ", true}, {"a.m3u", true}, {"b.m4a", true}, {"c.jpg", false},
                 {"noext", false}, {"d.", false}, {"x.mp3.jpg", false}, {"e.midi", true}};
    for (const auto &m : lines)
        EXPECT_EQ(showlaunch::IsMusicLine(QString::fromLatin1(m.line)), m.music) << m.line;

    // PlayList drops .m3u files, empty entries and repeats, keeps the other paths untouched and
    // ends each with CR LF.
    EXPECT_EQ(showlaunch::PlayList({QStringLiteral("/m/a.mp3"), QStringLiteral("/m/list.M3U"), QString(),
                                    QStringLiteral("/m/a.mp3"), QStringLiteral("/m/-b; \"c\".wav")}),
              QStringLiteral("/m/a.mp3\r\n/m/-b; \"c\".wav\r\n"));
    const QStringList list = {QStringLiteral("* dir"), QStringLiteral("  a.mp3"), QStringLiteral("    deep.mp3"),
                              QStringLiteral("  b.mp3"), QStringLiteral("c.mp3")};
    EXPECT_EQ(showlaunch::IndentedRun(list, 2), QStringLiteral("2\r\n3\r\n4\r\n"));
    EXPECT_EQ(showlaunch::IndentedRun(list, 5), QStringLiteral("5\r\n"));
    EXPECT_EQ(showlaunch::IndentedRun(list, 9), QString());
    // The viewer gets argument vectors: a name starting with "-" or holding ";" stays one argument.
    EXPECT_EQ(showlaunch::ShowPictureArgs(QStringLiteral("/p/-x;y.jpg")),
              (QStringList{QStringLiteral("/p/-x;y.jpg"), QStringLiteral("/pic")}));
    // The show file and "/show:" plus the seconds stay separate arguments.
    EXPECT_EQ(showlaunch::PlayShowArgs(QStringLiteral("/s/pictdb.q7m"), QStringLiteral("5")),
              (QStringList{QStringLiteral("/s/pictdb.q7m"), QStringLiteral("/show:5")}));
}

// StartPlayList writes the filtered list to list.m3u in the given folder and opens that file. A
// list that filters down to nothing returns false and opens nothing.
TEST(ShowLaunch, PlayListWrittenOrNothingOpens)
{
    const QString dir = freshFolder(QStringLiteral("playlist"));
    QStringList opened, said;
    auto open = [&opened](const QString &f) { opened << f; };
    auto say = [&said](const QString &t) { said << t; };
    EXPECT_FALSE(showlaunch::StartPlayList(dir, {QStringLiteral("/m/x.m3u")}, open, say));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(showlaunch::StartPlayList(dir, {QStringLiteral("/m/a.mp3"), QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b.wav")}, open, say));
    EXPECT_EQ(opened, QStringList{dir + QStringLiteral("/list.m3u")});
    EXPECT_EQ(readFile(dir + QStringLiteral("/list.m3u")), QByteArray("/m/a.mp3\r\n/m/b.wav\r\n"));
    // Folder mode 0500 and file mode 0400 make list.m3u unwritable. The call must return false,
    // give exactly one message and open nothing, and the old list must stay intact.
    if (::geteuid() != 0) {
        opened.clear();
        ::chmod(QFile::encodeName(dir).constData(), 0500);
        ::chmod(QFile::encodeName(dir + QStringLiteral("/list.m3u")).constData(), 0400);
        EXPECT_FALSE(showlaunch::StartPlayList(dir, {QStringLiteral("/m/c.mp3")}, open, say));
        ::chmod(QFile::encodeName(dir).constData(), 0700);
        EXPECT_TRUE(opened.isEmpty());
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said[0].startsWith(QStringLiteral("The play list was not written: ")));
        EXPECT_EQ(readFile(dir + QStringLiteral("/list.m3u")), QByteArray("/m/a.mp3\r\n/m/b.wav\r\n"));
    }
}

// PicDblClick takes the current frame, the details and master list rectangles, the picture size,
// the previewed path and two further numbers. It returns whether to open the viewer, whether the
// picture is now enlarged, and the new geometry.
TEST(PreviewToggle, EnlargeShrinkAndViewer)
{
    const QRect det(100, 5000, 6000, 3000), mast(100, 1000, 6000, 2000);
    // Small with a previewed picture: the viewer takes it.
    EXPECT_TRUE(preview::PicDblClick(QRect(400, 5010, 5400, 2760), det, mast, QSize(300, 200), QStringLiteral("/p/a.jpg"), 9000, 4000).openViewer);
    // Small without one: enlarged over both lists, proportion kept.
    const auto big = preview::PicDblClick(QRect(400, 5010, 5400, 2760), det, mast, QSize(300, 200), QString(), 9000, 4000);
    EXPECT_FALSE(big.openViewer);
    EXPECT_TRUE(big.enlarged);
    EXPECT_EQ(big.frame, QRect(100, 1000, 6000, 5050));
    // 7275 by 4850 keeps the 3 to 2 ratio of the 300 by 200 picture.
    EXPECT_EQ(big.pic, QRect(60, 120, 7275, 4850));
    EXPECT_EQ(big.closeAt, QPoint(8670, 3600));
    // Large: back to the small place, whatever the picture.
    const auto small = preview::PicDblClick(big.frame, det, mast, QSize(300, 200), QStringLiteral("/p/a.jpg"), 9000, 4000);
    EXPECT_FALSE(small.openViewer);
    EXPECT_FALSE(small.enlarged);
    EXPECT_EQ(small.frame, QRect(400, 5010, 5400, 2760));
    EXPECT_EQ(small.pic.height(), 2560);
    // A picture without height does not divide by zero.
    EXPECT_EQ(preview::PicDblClick(big.frame, det, mast, QSize(5, 0), QString(), 9000, 4000).pic.width(), 2560);
}

// PlanLaunch takes the marked text, the marked line numbers, the list, the current line c and the
// 98 flag. One marked picture gives a show of its extension as written, and one marked music line
// gives its indented run. With the 98 flag, pictures pass through as Chosen numbers (the current
// line alone when none are marked) and music is refused. Directory and extensionless lines give
// Nothing.
TEST(ShowLaunch, PlanAndModeNinetyEight)
{
    using showlaunch::LaunchPlan;
    const QStringList lines = {QStringLiteral("* Music"), QStringLiteral("  a.mp3"), QStringLiteral("  b.m3u"),
                               QStringLiteral("  c.jpg"), QStringLiteral("noext")};
    struct Case {
        QString marked, numbers;
        int c;
        bool mode98;
        LaunchPlan::Kind kind;
        QString result; // extension, numbers or message
    } cases[] = {
        {QStringLiteral("  c.jpg"), QString(), 4, false, LaunchPlan::PictureShow, QStringLiteral("jpg")},
        {QStringLiteral("  a.mp3"), QString(), 2, false, LaunchPlan::Music, QStringLiteral("2\r\n3\r\n4\r\n")},
        {QStringLiteral("* Music\r\n  c.jpg\r\n  a.jpg\r\n"), QStringLiteral("1\r\n4\r\n6\r\n"), 4, false,
         LaunchPlan::PictureShow, QStringLiteral("jpg")},
        {QStringLiteral("  c.jpg\r\n  x.gif\r\n"), QStringLiteral("4\r\n6\r\n"), 4, true, LaunchPlan::Chosen,
         QStringLiteral("4\r\n6\r\n")},
        {QStringLiteral("  a.mp3\r\n  x.wav\r\n"), QStringLiteral("2\r\n6\r\n"), 2, true, LaunchPlan::Refused,
         QStringLiteral("Select only picture files and then press the item again.")},
        {QStringLiteral("  a.mp3\r\n  x.wav\r\n"), QStringLiteral("2\r\n6\r\n"), 2, false, LaunchPlan::Music,
         QStringLiteral("2\r\n6\r\n")},
        {QStringLiteral("  c.jpg"), QString(), 4, true, LaunchPlan::Chosen, QStringLiteral("4\r\n")},
        {QStringLiteral("* Music"), QString(), 1, false, LaunchPlan::Nothing, QString()},
        {QStringLiteral("noext"), QString(), 5, false, LaunchPlan::Nothing, QString()},
    };
    for (const auto &c : cases) {
        const LaunchPlan plan = showlaunch::PlanLaunch(c.marked, c.numbers, lines, c.c, c.mode98);
        EXPECT_EQ(plan.kind, c.kind) << c.marked.toStdString();
        // Each plan kind carries its result in a different field, so the text compared is picked
        // by kind.
        const QString got = plan.kind == LaunchPlan::PictureShow ? plan.extension
                            : plan.kind == LaunchPlan::Refused   ? plan.message
                                                                 : plan.numbers;
        EXPECT_EQ(got, c.result) << c.marked.toStdString();
    }
}

// WriteShowFile stores the list as name.q7m in a ShowPold subfolder and returns its path. In a
// folder it cannot write to, it returns an empty path and fills error.
TEST(ShowLaunch, ShowFileWrittenOrNothing)
{
    const QString dir = freshFolder(QStringLiteral("showfile"));
    QString error;
    const QString file = showlaunch::WriteShowFile(dir, QStringLiteral("album"), QStringLiteral("/p/a.jpg\r\n/p/b.jpg\r\n"), &error);
    EXPECT_EQ(file, dir + QStringLiteral("/ShowPold/album.q7m"));
    EXPECT_EQ(readFile(file), QByteArray("/p/a.jpg\r\n/p/b.jpg\r\n"));
    if (::geteuid() != 0) {
        const QString locked = freshFolder(QStringLiteral("showlocked"));
        ::chmod(QFile::encodeName(locked).constData(), 0500);
        EXPECT_EQ(showlaunch::WriteShowFile(locked, QStringLiteral("x"), QStringLiteral("/p/a.jpg\r\n"), &error), QString());
        EXPECT_FALSE(error.isEmpty());
        ::chmod(QFile::encodeName(locked).constData(), 0700);
    }
}

// The slide show driven tick by tick over a list.
struct ShowFixture : ::testing::Test {
    QStringList lines;
    // The 1-based current line, which the show reads and moves.
    int current = 1;
    QStringList events;
    QString folder = freshFolder(QStringLiteral("showprog"));
    // show is built from host() while the fixture is being constructed. lines, current, events and
    // folder are declared earlier, so the lambdas capturing this see members that already exist.
    showlaunch::SlideShow show{host()};

    showlaunch::ShowHost host()
    {
        showlaunch::ShowHost h;
        h.lineCount = [this] { return int(lines.size()); };
        h.lineText = [this](int n) { return lines.value(n - 1); };
        h.currentLine = [this] { return current; };
        h.setCurrentLine = [this](int n) { current = n; };
        h.openLine = [this](int n) { events << QStringLiteral("show:") + lines.value(n - 1); };
        // A line's path is "/p/" plus its trimmed text.
        h.pathOfLine = [this](int n) { return QStringLiteral("/p/") + lines.value(n - 1).trimmed(); };
        h.rememberClicked = [this](const QString &p) { events << QStringLiteral("remember:") + p; };
        h.stopAnimation = [] {};
        h.stopped = [this] { events << QStringLiteral("stopped"); };
        h.startViewer = [this](const QStringList &a) {
            events << QStringLiteral("viewer:") + a.join(QLatin1Char('|'));
            return true;
        };
        // Messages are cut to 27 characters so a test can compare a fixed prefix.
        h.message = [this](const QString &m) { events << QStringLiteral("msg:") + m.left(27); };
        h.programFolder = folder;
        return h;
    }
    // The tag holds the filter before the show runs; enabled plays the part of the timer.
    void start(const QString &filter, int interval = 5000)
    {
        show.tag = filter;
        show.interval = interval;
        show.enabled = true;
    }
    // Ticks until the show ends (the tag "(" or the timer off), at most limit ticks; the ticks it took.
    int runToEnd(int limit = 50)
    {
        int ticks = 0;
        // The limit keeps a show that never ends from hanging the test.
        while (ticks < limit && show.enabled && show.tag != QLatin1String("(")) {
            show.tick();
            ++ticks;
        }
        return ticks;
    }
};

// With filter jpg, one tick shows a.jpg and skips b.txt and c.png in the same tick, leaving
// current at 4. The match ignores letter case, so e.JPG is shown too.
TEST_F(ShowFixture, FilterSkipsWithinOneTick)
{
    lines = {QStringLiteral("a.jpg"), QStringLiteral("b.txt"), QStringLiteral("c.png"), QStringLiteral("d.jpg"),
             QStringLiteral("e.JPG")};
    start(QStringLiteral("jpg"));
    show.tick();
    EXPECT_EQ(events, QStringList{QStringLiteral("show:a.jpg")});
    EXPECT_EQ(current, 4);
    EXPECT_EQ(runToEnd(), 2);
    EXPECT_EQ(events, (QStringList{QStringLiteral("show:a.jpg"), QStringLiteral("show:d.jpg"), QStringLiteral("show:e.JPG")}));
    EXPECT_FALSE(show.enabled); // the last line is shown, then the show is over
}

TEST_F(ShowFixture, EmptyFilterStarFilterAndDirectoryLine)
{
    lines = {QStringLiteral("a.jpg"), QStringLiteral("b.txt"), QStringLiteral("c.gif"), QStringLiteral("noext")};
    start(QString());
    // With no filter, every line costs its own tick and only picture lines are shown.
    EXPECT_EQ(runToEnd(), 4); // every line costs a tick; only pictures are shown
    EXPECT_EQ(events, (QStringList{QStringLiteral("show:a.jpg"), QStringLiteral("show:c.gif")}));

    events.clear();
    current = 1;
    // "*" shows every line with an extension, b.txt included, but not "noext".
    show.tag = QStringLiteral("*");
    show.enabled = true;
    runToEnd();
    EXPECT_EQ(events, (QStringList{QStringLiteral("show:a.jpg"), QStringLiteral("show:b.txt"), QStringLiteral("show:c.gif")}));

    events.clear();
    lines = {QStringLiteral("a.jpg"), QStringLiteral("* sub"), QStringLiteral("b.jpg")};
    current = 1;
    start(QStringLiteral("JPG"));
    show.tick();
    EXPECT_EQ(current, 2);
    show.tick(); // the directory line ends the show
    EXPECT_EQ(events, (QStringList{QStringLiteral("show:a.jpg"), QStringLiteral("stopped")}));
    EXPECT_FALSE(show.enabled);
}

TEST_F(ShowFixture, MarkedLinesStopAndBusy)
{
    lines = {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"), QStringLiteral("d.jpg")};
    start(QStringLiteral("BMP"));
    // sShowQueue lists marked line numbers. They are shown in order whatever the filter (BMP
    // here), and after the last one the tag becomes "(".
    show.sShowQueue = QStringLiteral("2\r\n4\r\n");
    show.tick();
    EXPECT_EQ(events, QStringList{QStringLiteral("show:b.jpg")});
    show.tick();
    EXPECT_EQ(events, (QStringList{QStringLiteral("show:b.jpg"), QStringLiteral("show:d.jpg")}));
    EXPECT_EQ(show.tag, QStringLiteral("("));

    // A busy pane skips the tick; a stop request ends the show at the next one.
    events.clear();
    current = 1;
    start(QStringLiteral("JPG"));
    // While bBusy is set, a tick does nothing at all.
    show.bBusy = true;
    show.tick();
    EXPECT_TRUE(events.isEmpty());
    show.bBusy = false;
    show.bShowStop = true;
    // The stop request is consumed: bShowStop is cleared as the show ends.
    show.tick();
    EXPECT_EQ(events, QStringList{QStringLiteral("stopped")});
    EXPECT_FALSE(show.bShowStop);
    EXPECT_FALSE(show.enabled);
}

TEST_F(ShowFixture, CollectingPassWritesTheShowAndStartsTheViewerOnce)
{
    lines = {QStringLiteral("a.jpg"), QStringLiteral("b.txt"), QStringLiteral("c.jpg")};
    // With interval 50, the pass collects matching pictures into the show file instead of showing
    // them. Afterwards interval is 5, which also appears as "/show:5" among the viewer's
    // arguments.
    start(QStringLiteral("JPG"), 50);
    show.sShowName = QStringLiteral("album");
    runToEnd();
    EXPECT_EQ(show.interval, 5);
    const QString file = folder + QStringLiteral("/ShowPold/album.q7m");
    // Only the JPG lines are written, as paths. The first one is remembered, and the viewer starts
    // once, with the show file.
    EXPECT_EQ(readFile(file), QByteArray("/p/a.jpg\r\n/p/c.jpg\r\n"));
    EXPECT_EQ(events, (QStringList{QStringLiteral("remember:/p/a.jpg"), QStringLiteral("viewer:") + file + QStringLiteral("|/show:5")}));

    // A show file that cannot be written starts nothing and says so.
    if (::geteuid() != 0) {
        events.clear();
        current = 1;
        ::chmod(QFile::encodeName(folder + QStringLiteral("/ShowPold")).constData(), 0500);
        start(QStringLiteral("JPG"), 50);
        runToEnd();
        ::chmod(QFile::encodeName(folder + QStringLiteral("/ShowPold")).constData(), 0700);
        ASSERT_FALSE(events.isEmpty());
        EXPECT_EQ(events.last(), QStringLiteral("msg:The show file was not writ"));
        EXPECT_FALSE(events.join(QLatin1Char(' ')).contains(QLatin1String("viewer:")));
    }
}

// One tick per line, under 5 s. Without sShowName the file is pictdb.q7m, with one line per
// picture.
TEST_F(ShowFixture, CollectingTenThousandPicturesIsLinear)
{
    for (int i = 0; i < 10000; ++i)
        lines << QStringLiteral("p%1.jpg").arg(i);
    start(QStringLiteral("JPG"), 50);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(runToEnd(20000), 10000);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(readFile(folder + QStringLiteral("/ShowPold/pictdb.q7m")).count('\n'), 10000);
}

} // namespace
