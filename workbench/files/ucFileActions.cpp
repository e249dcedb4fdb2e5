// FileAction: what the pane does with one file path under its pending action mode: run it, open it by type, show
// its size and date, hand it to the editor, delete it, take its name, copy it, or show it (preview or details).
#include "controls/ucListBox.h"
#include "platform/ProgramFolder.h"
#include "platform/forms/Twips.h"
#include "platform/system/Process.h"
#include "platform/system/Shell.h"
#include "platform/text/TextFiles.h"
#include "workbench/files/CopyOneFile.h"
#include "workbench/files/FileTypes.h"
#include "workbench/files/TreeText.h"
#include "workbench/files/ucFile.h"
#include "workbench/shell/RURereza.h"
#include "workbench/shell/WizardBridge.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace {

// Line break used wherever the details text gets padded or joined.
const QString kCrLf = QStringLiteral("\r\n");
// Files of this many bytes or more show no text in the details list, and neither do empty files.
constexpr qint64 kDetailsMaxBytes = 1000000;

// Converts the form layout's twip figures to pixels for widget geometry.
int px(double twips)
{
    return forms::TwipsToPixels(twips);
}

double tw(int pixels)
{
    return forms::PixelsToTwips(pixels);
}

} // namespace

// Compares canonical paths, so links are followed. A path that does not exist gives an empty
// canonical path and so false. The added "/" keeps a sibling folder out: with a home of /opt/app,
// /opt/app2/x is false, and so is /opt/app itself.
bool UnderProgramFolder(const QString &path)
{
    const QString home = QFileInfo(ProgramFolder::path()).canonicalFilePath();
    const QString p = QFileInfo(path).canonicalFilePath();
    return !home.isEmpty() && !p.isEmpty() && p.startsWith(home + QLatin1Char('/'));
}

// The startProgram seam, when set, decides alone. Otherwise a zero from sys::StartProgram counts
// as failure, which is logged and gives false.
bool ucFile::StartFile(const QString &program, const QStringList &arguments)
{
    if (startProgram)
        return startProgram(program, arguments);
    QString error;
    if (sys::StartProgram(program, arguments, sys::vbNormalFocus, &error) == 0) {
        qCInfo(lcFilePane) << "not started:" << program << error;
        return false;
    }
    return true;
}

// A failure is only logged. With fromProgram the current directory set before the call is cleared
// afterwards.
void ucFile::ShellOpenFile(const QString &path, bool fromProgram)
{
    QString error;
    const bool ok = shellOpen ? shellOpen(path) : sys::ShellOpen(path, &error);
    if (!ok)
        qCInfo(lcFilePane) << "not opened:" << path << error;
    if (fromProgram)
        RURereza::SetCurDir(QString());
}

// The pending action mode is cleared first, so the next click falls back to showing. The library
// menu returns early without recording the path; every other launch kind ends in RememberClicked.
void ucFile::OpenByType(const QString &path)
{
    st.iActMode = 0;
    const filetypes::Launch l =
        filetypes::OpenByType(path, RURereza::HelpViewerCmd, st.sShowSec, ProgramFolder::path());
    switch (l.kind) {
    case filetypes::Launch::Program:
        StartFile(l.program, l.arguments);
        break;
    case filetypes::Launch::LibraryMenu: {
        const QString a = menu(filetypes::LibraryMenu(path));
        // Answer "1" shows the properties, "2" registers the library, and "3" unregisters it with
        // "/u" placed before the path.
        if (a == QLatin1String("1")) {
            if (showProperties)
                showProperties(path);
            else
                sys::ShowFileProperties(path);
        } else if (a == QLatin1String("2") || a == QLatin1String("3")) {
            // The library's own registration entry points, run in a process of their own.
            QStringList args;
            if (a == QLatin1String("3"))
                args << QStringLiteral("/u");
            StartFile(QStringLiteral("regsvr32"), args << path);
        }
        return;
    }
    case filetypes::Launch::ShellOpenFromEntryDir: {
        // The master list is 1-based, so its lines are gathered from 1 and ListIndex() - 1 gives
        // their 0-based position.
        QStringList mast;
        for (int i = 1; i <= ucMast->ListCount(); ++i)
            mast << ucMast->List(i);
        RURereza::SetCurDir(GetEntryDir(st.sCurDir, currentLeftLine(), mast, ucMast->ListIndex() - 1));
        ShellOpenFile(path, true);
        break;
    }
    case filetypes::Launch::ShellOpen:
        ShellOpenFile(path, false);
        if (path.endsWith(QLatin1String(".m3u"), Qt::CaseInsensitive))
            qCInfo(lcFilePane) << "play list opened:" << path;
        break;
    }
    RememberClicked(path, false);
}

// Relays out only when the details list has at least 5 lines and half the pane is lower than the
// master list. For example, a pane of 6000 twips and a master list of 3500 gives 3000 < 3500, so
// the layout is redone.
void ucFile::FitDetails()
{
    if (ucDet->ListCount() >= 5 && tw(height()) / 2 < tw(ucMast->height()))
        layoutControls();
}

void ucFile::FileAction(const QString &path)
{
    const int mode = st.iActMode;
    // Most modes reset iActMode to 0. Mode 4 and the copy modes leave it as it is, and the default
    // case passes the mode on to ShowFile.
    switch (mode) {
    case 1: {
        st.iActMode = 0;
        if (path.endsWith(QLatin1String(".VBS"), Qt::CaseInsensitive)) {
            ShellOpenFile(path, true);
            return;
        }
        // The file itself is the program, started with no arguments and no shell.
        RURereza::SetCurDir(path.left(path.lastIndexOf(QLatin1Char('/')) + 1));
        StartFile(path, {});
        RURereza::SetCurDir(QString());
        RememberClicked(path, false);
        return;
    }
    case 2:
        OpenByType(path);
        return;
    case 3: {
        st.iActMode = 0;
        const QFileInfo fi(path);
        QString sizeText, dateText;
        if (fi.exists()) {
            // The size is set off by ten spaces and the date by four. A missing file shows only
            // its path.
            sizeText = QString(10, QLatin1Char(' ')) + QString::number(qint64(FileSize(path)));
            dateText = QString(4, QLatin1Char(' ')) + DirWalker::ListTime(fi.lastModified().toSecsSinceEpoch());
        }
        ShowInfoLine(path + sizeText + dateText);
        // Only the first ten characters of the list times are compared, and an empty date never
        // matches. A file changed today gets a grey background.
        const bool today = dateText.trimmed().left(10) == DirWalker::ListTime(QDateTime::currentSecsSinceEpoch()).left(10);
        QPalette pal = txtInfo->palette();
        pal.setColor(QPalette::Base, today ? QColor(0xEE, 0xEE, 0xEE) : palette().color(QPalette::Base));
        txtInfo->setPalette(pal);
        return;
    }
    case 4:
        RememberClicked(path, false);
        // The leading Chr(3) marks the text as a file path for tmr2's tick, which opens it later.
        tmr2Tag = QChar(3) + path;
        tmr2->start();
        return;
    case 5:
        // Deletes one file: to the trash when asked for, else for good.
        ShowCopyItem(path);
        if (st.bRecycle)
            RecycleFile(path);
        else
            DeleteFile(path);
        // A run marked 2 drops to 1 once a file has really gone.
        if (st.bRefreshed == 2 && !QFileInfo::exists(path))
            st.bRefreshed = 1;
        DoEvents();
        st.iActMode = 0;
        return;
    case 6:
        st.sOpFile = path;
        st.iActMode = 0;
        return;
    case 7:
    case 70:
    case 71:
        CopyOneFile(st, *this, path); // the copy modes stay for the rest of the run
        return;
    default:
        ShowFile(path, mode);
    }
}

void ucFile::ShowFile(const QString &path, int mode)
{
    // The details list is cleared before anything else, so an early return leaves it empty.
    ucDet->Text(kCrLf + kCrLf);
    bool pictureMode = filetypes::IsOfType(path, filetypes::kPictures)
                       && path.right(4).compare(QLatin1String(".GIF"), Qt::CaseInsensitive) != 0;
    const QFileInfo fi(path);
    if (!fi.exists() || fi.isDir())
        return; // vanished since it was listed
    // Non-pictures hide the preview unless the show queue is exactly Chr(1), which forces picture
    // mode. GIFs count as non-pictures here.
    if (!pictureMode) {
        if (st.sShowQueue == QString(QChar(1)))
            pictureMode = true;
        Frame->hide();
    }
    if (!pictureMode) {
        if (mode == 100)
            return;
        // An animation reaches the preview only when the menu answers "NoGif"; any other answer
        // ends the call.
        if (filetypes::IsOfType(path, filetypes::kAnimations)) {
            if (menu(QChar(2) + path) != QLatin1String("NoGif"))
                return;
            pictureMode = true;
        }
    }
    if (pictureMode) {
        ShowPreview(path);
        return;
    }

    // The details text.
    QString text;
    const qint64 size = fi.size();
    // Only files of 1 to 999,999 bytes are read; others show Chr(1). Mode 99 reads the raw bytes
    // as OEM text and then normalises the line breaks.
    if (size >= 1 && size < kDetailsMaxBytes) {
        if (mode == 99) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                text = filetypes::FromOem(f.readAll());
            text = textfiles::NormalizeCRLF(text);
        } else {
            text = textfiles::GetFileText(path);
        }
    } else {
        text = QString(QChar(1));
    }
    QString shownPath = path;
    // The User_Dirs.txt file from the same folder is appended. shownPath switches to it, so the
    // type checks, the trust flag and the remembered path all refer to that file.
    if (path.contains(QLatin1String("/User_Files.txt"))) {
        shownPath = fi.absolutePath() + QStringLiteral("/User_Dirs.txt");
        text = kCrLf + text + kCrLf + kCrLf + textfiles::GetFileText(shownPath);
    }
    if (path.contains(QLatin1String("/CopyLinks.txt")))
        text = filetypes::CopyLinksFirst(text, st.sCurDir);
    if (path.contains(QLatin1String("/Favr_Dirs.txt")))
        text = kCrLf + text + kCrLf + kCrLf;
    // These types open in their program instead of in the details list.
    if (filetypes::IsOfType(shownPath, filetypes::kOpenWithProgram)) {
        OpenByType(shownPath);
        return;
    }
    if (filetypes::OpensInTextEditor(text)) {
        QString error;
        const bool ok = textEditor ? textEditor(shownPath) : sys::OpenInTextEditor(shownPath, &error);
        if (!ok)
            qCInfo(lcFilePane) << "no text editor:" << error;
        RememberClicked(shownPath, false);
        return;
    }
    // Mode 99 only adds a line break; otherwise the folder links in the text are marked.
    if (mode == 99)
        text += kCrLf;
    else
        filetypes::MarkDirLinks(text);
    SetDetPicture();
    SetDetails(text);
    // Text from outside the program folder must not run programs from its links without asking.
    bDetTrusted = UnderProgramFolder(shownPath);
    FitDetails();
    ucDet->setFocus();
    // Texts shorter than two characters are not recorded.
    if (text.size() >= 2)
        RememberClicked(shownPath, false);
}

void ucFile::ShowPreview(const QString &path)
{
    // The frame is placed only when it was hidden, so a visible preview keeps its position. It
    // sits 300 twips in, 10 down, 600 narrower and 240 lower than the details list, and never
    // smaller than 10 px.
    const bool wasVisible = !Frame->isHidden();
    if (!wasVisible) {
        FitDetails();
        Frame->setGeometry(ucDet->x() + px(300), ucDet->y() + px(10), qMax(10, ucDet->width() - px(600)),
                           qMax(10, ucDet->height() - px(240)));
    }
    // A .mov file reuses the last loaded picture, and with none loaded it returns.
    if (!path.endsWith(QLatin1String(".mov"), Qt::CaseInsensitive)) {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        if (image.isNull())
            return; // a picture that cannot be loaded leaves the preview as it was
        m_preview = image;
    }
    if (m_preview.isNull())
        return;
    // The geometry is worked out in twips and turned back into pixels, with each side at least 1
    // px.
    const filetypes::Preview g =
        filetypes::PreviewGeometry(tw(m_preview.width()), tw(m_preview.height()), tw(Frame->width()),
                                   tw(Frame->height()), wasVisible, tw(ucDet->height()));
    pic->setGeometry(px(g.picLeft), px(g.picTop), qMax(1, px(g.picWidth)), qMax(1, px(g.picHeight)));
    pic->setPixmap(QPixmap::fromImage(m_preview.scaled(pic->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    pic->setProperty("tag", path);
    // The second copy shows the picture at its natural pixel size; otherwise img is emptied and
    // hidden.
    if (g.secondCopy) {
        img->setPixmap(QPixmap::fromImage(m_preview));
        img->setGeometry(px(g.imgLeft), px(g.imgTop), m_preview.width(), m_preview.height());
        img->show();
    } else {
        img->clear();
        img->hide();
    }
    Frame->show();
    Frame->raise();
}
