/*
 * Turns a one-line request into one of the platform's modal dialogs and returns the answer as
 * text. Display decides the dialog from the first four characters: FONT builds a font from
 * FONTNAME and FONTSIZE, OPEN gives an open-file dialog, and any other word gives a save dialog.
 * CdlgSetting pulls each KEY=value out of the request, and CdlgInitDir trims a missing INITDIR
 * back to an existing parent.
 */
#include "cmdlib/frmCDLG.h"

#include "platform/modal/Modal.h"
#include "platform/text/TextHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QStringList>

using namespace vb;

namespace virmont {

QString CdlgSetting(const QString &request, const QString &key)
{
    // InStr is 1-based, so 0 means the key is absent; comparing both sides in upper case lets keys
    // be written in any case.
    const int at = InStr(UCase(request), UCase(key) + QStringLiteral("="));
    if (at == 0)
        return QString();
    // The value starts just past "=": in "OPEN,FILTER=x", FILTER is found at 6, and Mid starts at
    // 6 + 6 + 1 = 13, the first character after "=".
    QString value = Mid(request, at + Len(key) + 1);
    const int comma = InStr(value, QStringLiteral(","));
    // The first comma ends the value, so a value cannot hold a comma; with no comma the value runs
    // to the end of the request.
    if (comma > 0)
        value = Left(value, comma - 1);
    return Trim(value);
}

QString CdlgInitDir(const QString &folder)
{
    QString dir = folder;
    // Each pass drops one trailing segment: for a missing "C:/a/b/" the search from position 6
    // finds "/" at 5, giving "C:/a/"; if that is missing too, the next pass gives "C:/".
    while (dir.endsWith(QLatin1Char('/')) && !QFileInfo(dir).isDir()) {
        const int previous = InStrRev(dir, QStringLiteral("/"), Len(dir) - 1);
        // Stops when no earlier "/" exists (0), or before the path would be cut to its first two
        // characters.
        if (previous <= 2)
            break;
        dir = Left(dir, previous);
    }
    return dir;
}

QString frmCDLG::Display(const QString &requestIn)
{
    const QString request = Trim(requestIn);
    // Only the first four characters choose the dialog, so "FONTS" also counts as FONT.
    const QString word = UCase(Left(request, 4));
    if (word == QLatin1String("FONT")) {
        QFont font;
        const QString name = CdlgSetting(request, QStringLiteral("FONTNAME"));
        if (!name.isEmpty())
            font.setFamily(name);
        bool ok = false;
        const double size = CdlgSetting(request, QStringLiteral("FONTSIZE")).toDouble(&ok);
        if (ok && size > 0)
            font.setPointSizeF(size);
        // A false answer from the chooser is treated as cancel and gives "".
        if (!modal::ChooseFont(font))
            return QString();
        // Numbers in command answers take "." whatever the locale.
        return font.family() + QStringLiteral(",") + QString::number(font.pointSizeF());
    }
    modal::FileDialogRequest req;
    // Any word but OPEN, an unknown one included, opens a save dialog.
    req.save = word != QLatin1String("OPEN");
    // The default filter is given as "name|pattern" pairs.
    req.filter = QStringLiteral("All Files (*.*)|*.*|Text Files (*.txt)|*.txt");
    const QString filter = CdlgSetting(request, QStringLiteral("FILTER"));
    if (!filter.isEmpty())
        req.filter = filter;
    const QString index = CdlgSetting(request, QStringLiteral("FILTERINDEX"));
    if (!index.isEmpty())
        req.filterIndex = int(Val(index));
    req.fileName = CdlgSetting(request, QStringLiteral("FILENAME"));
    const QString dir = CdlgSetting(request, QStringLiteral("INITDIR"));
    if (!dir.isEmpty())
        req.initialDir = CdlgInitDir(dir);
    return req.save ? modal::SaveFile(req) : modal::OpenFile(req);
}

} // namespace virmont
