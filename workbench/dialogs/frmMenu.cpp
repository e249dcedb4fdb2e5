/*
 * Runs a modal pick list whose Display lays out the form per mode, fills the list, shows it and
 * turns the final state into an answer. The OK, Cancel and double-click handlers only record mOk
 * or mDir and hide the form, so the answer is built after the modal run by pickedFolderOrLine or
 * from mDir. In GIF mode LoadGifFrames decodes the frames up front and Timer1 steps through them
 * with each frame's own delay. The override cursor set at the start is restored before the single
 * return.
 */
#include "workbench/dialogs/frmMenu.h"

#include "controls/ucListBox.h"
#include "platform/forms/Colors.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "platform/ProgramFolder.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "platform/text/TextUtils.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using forms::TwipsToPixels;

namespace {

void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

// Background of the plain menu, split into red, green and blue by the forms helpers for the window
// palette.
constexpr forms::Color kMenuBack = 0xA6BFCA;
const QString CrLf = QStringLiteral("\r\n");

// A file that cannot be opened reads as empty, so callers' length checks treat it as missing.
QString ReadProgramFile(const QString &relative)
{
    QFile f(ProgramFolder::file(relative));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

} // namespace

// Returns no frames unless the bytes begin with "GIF". The bytes are copied because QBuffer needs
// a non-const array; negative frame delays are stored as 0, and decoding stops at the first frame
// that fails to read.
GifFrames LoadGifFrames(const QByteArray &data)
{
    GifFrames frames;
    if (!data.startsWith("GIF"))
        return frames;
    // Decoded from memory, frame by frame: nothing is written to disk. The count bounds the walk, so a damaged
    // file cannot keep the reader going.
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    const int count = qMin(reader.imageCount(), 10000);
    for (int i = 0; i < count; ++i) {
        const QImage image = reader.read();
        if (image.isNull())
            break;
        frames.images << image;
        frames.delays << qMax(0, reader.nextImageDelay());
    }
    return frames;
}

frmMenu::frmMenu(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmMenu"));
    setWindowTitle(QStringLiteral("Select Item"));
    ucLst = new ucListBox(this, ControlBuild::Workbench);
    ucLst->setObjectName(QStringLiteral("ucLst"));
    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOk, &QPushButton::clicked, this, &frmMenu::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmMenu::cmdCancel_Click);
    connect(ucLst, &ucListBox::DblClick, this, &frmMenu::cmdOk_Click);
    lvDir = new QPushButton(QStringLiteral("Favourit"), this);
    lvDir->setObjectName(QStringLiteral("lvDir"));
    lvDir->setAutoDefault(false);
    connect(lvDir, &QPushButton::clicked, this, &frmMenu::lvDir_Click);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->hide();
    Timer1 = new QTimer(this);
    connect(Timer1, &QTimer::timeout, this, &frmMenu::Timer1_Timer);
}

QString frmMenu::Display(const QString &ikd, bool b_Opt)
{
    QString result;
    mOk = 0;
    mDir.clear();
    mOpt = b_Opt;
    // Recent-file mode is chosen only by the argument being exactly "1".
    mRecent = ikd == QLatin1String("1");
    ucLst->iColor = int(0xEAEAEA);
    QApplication::setOverrideCursor(Qt::ArrowCursor);

    setFixedSize(TwipsToPixels(8400), TwipsToPixels(5235));
    place(ucLst, 83, 90, 8235, 4560);
    place(lvDir, 7095, 4785, 1200, 330);
    int buttonTop = 4785;
    bool show = true;

    // Chr(2) and a file name: a name ending in ".GIF" in any case is played, any other file is set
    // as the list's animated cursor and reset at the end.
    if (ikd.startsWith(QChar(2))) {
        const QString file = ikd.mid(1);
        if (ikd.right(4).toUpper() == QLatin1String(".GIF")) {
            Image1->setGeometry(ucLst->geometry());
            Image1->show();
            QFile f(ProgramFolder::nativePath(file));
            // A missing file leaves no frames, so mLastFrame becomes -1 and the answer is "NoGif".
            if (file.isEmpty() || !f.open(QIODevice::ReadOnly)) {
                modal::MsgBox(QStringLiteral("File ") + file + QStringLiteral(" not found"), modal::vbCritical);
                mGif = {};
            } else {
                mGif = LoadGifFrames(f.readAll());
            }
            mLastFrame = int(mGif.images.size()) - 1;
            // Zero or one frame gives "NoGif" and the dialog is not shown at all.
            if (mLastFrame < 1) {
                result = QStringLiteral("NoGif");
                show = false;
            } else {
                ucLst->hide();
                mFrame = 0;
                Image1->setPixmap(QPixmap::fromImage(mGif.images.first()));
                mFirstTick = true;
                // The first tick comes after 400 ms and only switches the timer to frame 0's own
                // delay.
                Timer1->start(400);
            }
        } else {
            textutils::SetAniCursor(file, ucLst);
        }
    }

    QString text = ikd;
    if (mRecent) {
        // The recent-file list replaces ikd as the list text; a file shorter than two characters
        // means nothing is shown and "" is answered.
        text = ReadProgramFile(QStringLiteral("\\RecentFiles.txt"));
        if (text.size() < 2)
            show = false;
        setWindowTitle(QStringLiteral("Select recent File"));
        lvDir->show();
    } else {
        ucLst->sGrid(QStringLiteral("TEXT"));
        QPalette pal = palette();
        pal.setColor(QPalette::Window,
                     QColor(forms::RedOf(kMenuBack), forms::GreenOf(kMenuBack), forms::BlueOf(kMenuBack)));
        setPalette(pal);
        setAutoFillBackground(true);
        ucLst->BackColor(kMenuBack);
        // A short menu gets the compact layout.
        if (ikd.count(QLatin1Char('\r')) < 8) {
            setFixedSize(TwipsToPixels(8400), TwipsToPixels(4550 - 500));
            place(ucLst, 83, 90, 8235, 3500);
            buttonTop = 3725;
        }
        lvDir->hide();
    }
    place(cmdOk, 2340, buttonTop, 1200, 330);
    place(cmdCancel, 4860, buttonTop, 1200, 330);

    if (show) {
        ucLst->Text(text);
        ucLst->setFocus();
        modal::ShowModal(this);
        // Stopping the timer after the run halts the animation before the next Display.
        Timer1->stop();
        // mOk is set only by OK or a double click; a Cancel in list mode may instead have left a
        // folder in mDir, answered with Chr(1) after it.
        if (mOk >= 1)
            result = pickedFolderOrLine().trimmed();
        else if (!mDir.isEmpty())
            result = mDir + QChar(1);
    }
    textutils::ResetAniCursor(ucLst);
    QApplication::restoreOverrideCursor();
    return result;
}

QString frmMenu::pickedFolderOrLine() const
{
    if (!mRecent || mOpt)
        return ucLst->ListIndex() > 0 ? QString::number(ucLst->ListIndex()) : QString();
    QString value = ucLst->getValue();
    const qsizetype href = value.indexOf(QStringLiteral("HREF=DIR:"));
    if (href >= 0) {
        value = value.mid(href + 9);
        const qsizetype close = value.indexOf(QLatin1Char('>'));
        if (close >= 0)
            value = value.left(close);
        value = value.trimmed();
        if (!value.endsWith(QLatin1Char('/')))
            value += QLatin1Char('/');
        return value + QChar(1);
    }
    if (value.endsWith(QStringLiteral("/*.*")))
        return value.left(value.size() - 3) + QChar(1);
    return value;
}

void frmMenu::Timer1_Timer()
{
    if (mGif.images.isEmpty())
        return;
    if (mFirstTick) {
        mFirstTick = false;
        Timer1->setInterval(mGif.delays.value(0));
        return;
    }
    // Frames wrap from mLastFrame back to 0; each frame sets the interval to its own delay, and a
    // missing delay reads as 0.
    mFrame = mFrame < mLastFrame ? mFrame + 1 : 0;
    Image1->setPixmap(QPixmap::fromImage(mGif.images.at(mFrame)));
    Timer1->setInterval(mGif.delays.value(mFrame));
}

void frmMenu::lvDir_Click()
{
    // At most 300 characters of the recent folders are kept, cut back to the last complete CR LF
    // line; a file under five characters is ignored. The list is replaced only when the favourites
    // file has text.
    QString recent = ReadProgramFile(QStringLiteral("\\LastDirs.txt"));
    if (recent.size() >= 5) {
        recent = recent.left(300);
        recent = recent.left(recent.lastIndexOf(CrLf)) + CrLf;
    } else {
        recent.clear();
    }
    const QString favourites = ReadProgramFile(QStringLiteral("\\Wizards\\Favr_Dirs.txt"));
    if (!favourites.isEmpty())
        ucLst->Text(recent + favourites);
}

void frmMenu::cmdOk_Click()
{
    mOk = 1;
    hide();
}

void frmMenu::cmdCancel_Click()
{
    mOk = 0;
    // With a line selected and without b_Opt, Cancel remembers the folder part of that line, up to
    // its last "/", e.g. "/home/a/b.txt" gives "/home/a". A folder holding no files is dropped, so
    // Display then answers "".
    if (!mOpt && ucLst->ListIndex() > 0) {
        const QString line = ucLst->List(ucLst->ListIndex());
        const qsizetype slash = line.lastIndexOf(QLatin1Char('/'));
        if (slash >= 0) {
            mDir = slash == 0 ? QStringLiteral("/") : line.left(slash); // a file at the root keeps the root
            const QDir folder(ProgramFolder::nativePath(mDir));
            if (folder.entryList(QDir::Files).isEmpty())
                mDir.clear();
        }
    }
    hide();
}
