// The start-up step of the picture and music gallery: the theme list and the current theme's index.
#include "workbench/frmMDI.h"

#include "platform/ProgramFolder.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "workbench/shell/RURereza.h"
#include "workbench/toolwin/ToolControls.h"
#include "platform/modal/Modal.h"
#include "platform/system/Music.h"
#include "platform/system/Process.h"
#include "platform/system/Shell.h"
#include "workbench/shell/Gallery.h"
#include "workbench/shell/PopupMenu.h"
#include "workbench/shell/ProgramStarts.h"
#include "workbench/shell/WizardBridge.h"

#include <QDir>
#include <QFileInfo>

using namespace vb;

// Reads \Pictures\Talvo.art: its first line names the current theme (after an optional "!"); theme folders that
// the list does not name yet are added to it. Errors end the step quietly.
void frmMDI::PrepareGallery()
{
    using namespace RURereza;
    // root is the folder whose subfolders are the themes; listFile is the list of theme names, one
    // per CRLF-ended line.
    const QString root = ProgramFolder::file(QStringLiteral("\\Pictures\\"));
    const QString listFile = ProgramFolder::file(QStringLiteral("\\Pictures\\Talvo.art"));
    QString text;
    if (QFileInfo(listFile).isFile()) {
        // A list file that exists but cannot be read stops the whole step, so PicturesDir, the
        // list and the index stay as they were.
        if (!textfiles::GetFileText(listFile, text))
            return;
        // InStr is 1-based and returns 0 when absent: for "!Blue\r\nRed\r\n" br is 6, so Left
        // takes the 5 characters "!Blue"; with no CRLF the whole text is the first line.
        const int br = InStr(text, vbCrLf);
        QString first = Trim(br > 0 ? Left(text, br - 1) : text);
        // Everything after the first "!" is the theme: "!Blue" becomes "Blue" and PicturesDir
        // gains "Blue\".
        if (const int bang = InStr(first, QStringLiteral("!")); bang > 0)
            first = Trim(Mid(first, bang + 1));
        if (!first.isEmpty())
            PicturesDir = PicturesDir + first + QStringLiteral("\\");
        // Runs only when the list file exists, after PicturesDir may have changed.
        PublishControlSettings();
    }
    // Each name must end with CRLF for the matches below to work; a missing or unterminated list
    // gets the CRLF here.
    if (Len(text) < 2 || !text.endsWith(vbCrLf))
        text += vbCrLf;
    // Names are compared upper-cased, so folder "blue" counts as listed by a line "Blue".
    const QString upper = UCase(text);

    bool appended = false;
    const QDir dir(root);
    if (dir.exists()) {
        for (const QFileInfo &entry : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString name = entry.fileName();
            const QString key = UCase(name);
            // The Gallery folder is not a theme and is never added to the list.
            if (key == QLatin1String("GALLERY"))
                continue;
            // A folder is listed when some line is exactly its name, when its name follows a "!"
            // at the end of a line, or when the first line is exactly its name.
            const bool listed = upper.contains(vbCrLf + key + vbCrLf) || upper.contains(QLatin1Char('!') + key + vbCrLf) ||
                                upper.startsWith(key + vbCrLf);
            if (!listed) {
                text += name + vbCrLf;
                appended = true;
            }
        }
    }
    // The file is written only when a name was added; if that write fails, the index below is not
    // loaded.
    if (appended && !textfiles::PutFileText(listFile, text)) {
        qCInfo(lcToolWin) << "theme list not written:" << listFile;
        return;
    }

    // The index comes from PicturesDir, which now includes the theme read above.
    const QString index = ProgramFolder::file(PicturesDir + QStringLiteral("index.TXT"));
    if (QFileInfo(index).isFile()) {
        GalleryIndex = textfiles::GetFileText(index);
        if (!GalleryIndex.isEmpty()) {
            // An index that is read but empty leaves both GalleryIndex and its copy untouched.
            GalleryIndex += vbCrLf;
            GalleryIndexCopy = GalleryIndex;
        }
    }
}

// ---- the gallery command

namespace {
const QString kBr = QStringLiteral("\r\n");

// A picture goes to the viewer as one argument, followed by "/pic"; no shell sees the name.
void showPicture(const QString &path)
{
    // The viewer command line is split into program and arguments; with no viewer command set, the
    // picture goes to Nelgar instead.
    QStringList args = sys::SplitCommandLine(RURereza::HelpViewerCmd);
    if (args.isEmpty()) {
        RURereza::StartNeighbour(QStringLiteral("Nelgar"), {path, QStringLiteral("/pic")}, sys::vbMinimizedFocus);
        return;
    }
    const QString program = args.takeFirst();
    args << path << QStringLiteral("/pic");
    QString why;
    if (sys::StartProgram(program, args, sys::vbMinimizedFocus, &why) <= 0)
        qCInfo(lcToolWin) << "picture viewer not started:" << why;
}
} // namespace

// GalleryList, LastDir and GalleryPos are indexed by mode: 1 is music, 2 is pictures. A
// PlayListRequest of 1000 asks for the play-list menu instead of playback.
void frmMDI::GalleryCommand()
{
    using namespace RURereza;
    // The picture request is used once; the next command without it plays music.
    GalleryMode = PictureRequest ? 2 : 1;
    PictureRequest = false;
    const int m = GalleryMode;
    QString &list = GalleryList[m];
    const QString medium = m == 2 ? QStringLiteral("pictures") : QStringLiteral("music");
    for (;;) {
        // The default folder for the mode lies under the theme's PicturesDir; a folder chosen
        // earlier (LastDir) takes its place.
        QString base = ProgramFolder::file(PicturesDir + (m == 1 ? QStringLiteral("Music/") : QStringLiteral("Gallery/")));
        if (!LastDir[m].isEmpty())
            base = LastDir[m];
        // The trailing slash lets galleryPlay form a path as base + item.
        if (!base.endsWith(QLatin1Char('/')))
            base += QLatin1Char('/');
        // A list already built is reused as it stands; the folder is listed again only after the
        // list has been cleared.
        if (!list.isEmpty() && PlayListRequest == 1000) {
            galleryMenu(base);
            return;
        }
        if (!list.isEmpty()) {
            galleryPlay(base, 0);
            return;
        }
        const QString indexFile = base + QStringLiteral("Index.txt");
        const QString indexText = QFileInfo(indexFile).isFile() ? textfiles::GetFileText(indexFile) : QString();
        // Listing for the menu keeps the old position; listing for playback restarts at item 1.
        if (PlayListRequest != 1000)
            GalleryPos[m] = 1;
        const gallery::Listing listing = gallery::ListFolder(base, indexText);
        list = listing.list;
        if (listing.counted == 0) {
            const int answer = modal::MsgBox(QStringLiteral("There are no ") + medium + QStringLiteral(" files found in") + kBr + base +
                                                 QStringLiteral(" directory.") + kBr + kBr + QStringLiteral("Use last played directory?"),
                                             modal::vbOKCancel);
            // SavedDir1.txt or SavedDir2.txt holds the folder last chosen in the theme wizard for
            // this mode.
            const QString saved = ProgramFolder::file(QStringLiteral("Pictures/SavedDir%1.txt").arg(m));
            if (answer == modal::vbOK && QFileInfo(saved).isFile()) {
                const QString folder = textfiles::GetFileText(saved).trimmed();
                // The retry happens only when the saved folder differs from LastDir[m]. After one
                // retry they are equal, so a second empty folder falls through to the menu instead
                // of looping.
                if (!folder.isEmpty() && folder != LastDir[m] && QFileInfo(folder).isDir()) {
                    LastDir[m] = folder;
                    list.clear();
                    continue;
                }
            }
            galleryMenu(base);
            return;
        }
        // With an index, its order is merged into the list and playback starts at its head;
        // without one, a random number of items is skipped.
        int skip = 0;
        if (!indexText.isEmpty())
            list = gallery::MergeIndex(indexText, list);
        else
            skip = gallery::RandomSkip(listing.counted);
        if (PlayListRequest == 1000)
            galleryMenu(base);
        else
            galleryPlay(base, skip);
        return;
    }
}

void frmMDI::galleryPlay(const QString &base, int skip)
{
    using namespace RURereza;
    const int m = GalleryMode;
    // An empty item ends the call silently.
    const QString item = gallery::NextItem(GalleryList[m], GalleryPos[m], skip);
    if (item.isEmpty())
        return;
    const QString path = base + item;
    if (m == 2) {
        showPicture(path);
        return;
    }
    QString why;
    if (!sys::PlayMusic(path, &why))
        qCInfo(lcToolWin) << "music not played:" << why;
}

void frmMDI::galleryMenu(const QString &base)
{
    using namespace RURereza;
    // Clearing the request here keeps the next GalleryCommand from returning to the menu.
    PlayListRequest = 0;
    if (const QString why = InitLangObject(); !why.isEmpty()) {
        ShowError(why);
        return;
    }
    LangCommand(QStringLiteral("RUNSCRIPT:") + gallery::PlayListScript(GalleryList[GalleryMode]));
    const int chosen = gallery::ChosenLine(LangCommand(QStringLiteral("GetParams:")));
    if (chosen < 0)
        return;
    const int skip = chosen - 2;
    if (skip < 0) {
        galleryThemeWizard(base);
        return;
    }
    // The skip counts from the first item, so the position is reset before playing.
    GalleryPos[GalleryMode] = 1;
    galleryPlay(base, skip);
}

void frmMDI::galleryThemeWizard(const QString &base)
{
    using namespace RURereza;
    const int m = GalleryMode;
    // Music uses the ArtGal script and pictures use ArtPic; both come from the language object's
    // workshop folder.
    LangCommand(QStringLiteral("RUN:") + GetLvPath() + (m == 1 ? QStringLiteral("/WorkShop/DBsProc/ArtGal.txt") : QStringLiteral("/WorkShop/DBsProc/ArtPic.txt")));
    QString answer = LangCommand(QStringLiteral("GetParams:"));
    // The answer's second character picks the action, and its text from the fourth character on is
    // the argument, with every \x01 removed.
    if (answer.size() >= 2 && answer.at(1) == QLatin1Char('4')) {
        QString target = answer.mid(3);
        target.remove(QChar(1));
        QString why;
        if (!sys::ShellOpen(target, &why))
            qCInfo(lcToolWin) << "not opened:" << why;
        return;
    }
    if (answer.size() >= 2 && answer.at(1) == QLatin1Char('3')) {
        // Only the part after a "!" is kept as the folder. Clearing the list makes the next
        // GalleryCommand list that folder, and the saved file lets an empty default folder fall
        // back to it.
        QString folder = answer.mid(3);
        folder.remove(QChar(1));
        if (const qsizetype bang = folder.indexOf(QLatin1Char('!')); bang >= 0)
            folder = folder.mid(bang + 1).trimmed();
        LastDir[m] = folder;
        GalleryList[m].clear();
        QString why;
        if (!textfiles::PutFileText(ProgramFolder::file(QStringLiteral("Pictures/SavedDir%1.txt").arg(m)), folder, &why))
            qCInfo(lcToolWin) << "chosen folder not kept:" << why;
        return;
    }
    answer.remove(QChar(1));
    // Answer "1" resets PicturesDir to the default and runs PrepareGallery again, which appends
    // the theme named in the list's first line once more and reloads its index.
    if (answer == QLatin1String("1")) {
        GalleryPos[m] = 1;
        PicturesDir = QStringLiteral("\\Pictures\\");
        GalleryIndex.clear();
        GalleryIndexCopy.clear();
        PrepareGallery();
    } else if (answer == QLatin1String("2")) {
        gallerySaveList(base);
    }
}

void frmMDI::gallerySaveList(const QString &base)
{
    using namespace RURereza;
    const QString choice = ShowPopupMenu(QStringLiteral("Save list of items into KVIndex.txt") + kBr +
                                             QStringLiteral("Save list of items into List.m3u"),
                                         false);
    // Only 1 or 2 is accepted; any other answer, including non-numeric text (which toInt turns
    // into 0), cancels.
    const int n = choice.trimmed().toInt();
    if (n != 1 && n != 2)
        return;
    const QString path = base + (n == 1 ? QStringLiteral("KVIndex.txt") : QStringLiteral("List.m3u"));
    // An existing file is overwritten only after OK in the confirmation box.
    if (QFileInfo::exists(path) &&
        modal::MsgBox(QStringLiteral("File ") + path + QStringLiteral(" exists.") + kBr + kBr +
                          QStringLiteral("Are you sure you want to overwrite it?"),
                      modal::vbOKCancel, QStringLiteral("Attention")) != modal::vbOK)
        return;
    QString why;
    // The list text is written as it is held, for either file name.
    if (!textfiles::PutFileText(path, GalleryList[GalleryMode], &why)) {
        modal::MsgBox(path + kBr + QStringLiteral("was not saved: ") + why, modal::vbOKOnly | modal::vbExclamation);
        return;
    }
    modal::MsgBox(path + kBr + QStringLiteral("saved successfully."), modal::vbOKOnly);
}
