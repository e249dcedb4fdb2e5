// The start-up step of the picture and music gallery: the theme list and the current theme's index.
#include "workbench/frmMDI.h"

#include "platform/ProgramFolder.h"
#include "platform/text/TextFiles.h"
#include "platform/text/TextHelpers.h"
#include "workbench/shell/RURereza.h"
#include "workbench/toolwin/ToolControls.h"

#include <QDir>
#include <QFileInfo>

using namespace vb;

// Reads \Pictures\Talvo.art: its first line names the current theme (after an optional "!"); theme folders that
// the list does not name yet are added to it. Errors end the step quietly.
void frmMDI::PrepareGallery()
{
    using namespace RURereza;
    const QString root = ProgramFolder::file(QStringLiteral("\\Pictures\\"));
    const QString listFile = ProgramFolder::file(QStringLiteral("\\Pictures\\Talvo.art"));
    QString text;
    if (QFileInfo(listFile).isFile()) {
        if (!textfiles::GetFileText(listFile, text))
            return;
        const int br = InStr(text, vbCrLf);
        QString first = Trim(br > 0 ? Left(text, br - 1) : text);
        if (const int bang = InStr(first, QStringLiteral("!")); bang > 0)
            first = Trim(Mid(first, bang + 1));
        if (!first.isEmpty())
            PicturesDir = PicturesDir + first + QStringLiteral("\\");
        PublishControlSettings();
    }
    if (Len(text) < 2 || !text.endsWith(vbCrLf))
        text += vbCrLf;
    const QString upper = UCase(text);

    bool appended = false;
    const QDir dir(root);
    if (dir.exists()) {
        for (const QFileInfo &entry : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            const QString name = entry.fileName();
            const QString key = UCase(name);
            if (key == QLatin1String("GALLERY"))
                continue;
            const bool listed = upper.contains(vbCrLf + key + vbCrLf) || upper.contains(QLatin1Char('!') + key + vbCrLf) ||
                                upper.startsWith(key + vbCrLf);
            if (!listed) {
                text += name + vbCrLf;
                appended = true;
            }
        }
    }
    if (appended && !textfiles::PutFileText(listFile, text)) {
        qCInfo(lcToolWin) << "theme list not written:" << listFile;
        return;
    }

    const QString index = ProgramFolder::file(PicturesDir + QStringLiteral("index.TXT"));
    if (QFileInfo(index).isFile()) {
        GalleryIndex = textfiles::GetFileText(index);
        if (!GalleryIndex.isEmpty()) {
            GalleryIndex += vbCrLf;
            GalleryIndexCopy = GalleryIndex;
        }
    }
}
