/*
 * Builds the text lists handed to the favourites chooser and turns its answers into clipboard
 * values. The list builders start with a control character and end each entry with CR LF. The Pick
 * functions chain reading, choosing and CopyWithMessage.
 */
#include "viewer/authoring/ValuePickers.h"

#include "platform/modal/Modal.h"
#include "platform/system/Clipboard.h"
#include "viewer/ModBas.h"

#include <QFile>

namespace viewer {

namespace {
const QString CRLF = QStringLiteral("\r\n");
} // namespace

bool IsBackgroundPictureName(const QString &fileName)
{
    // Only the suffix is tested: "a.JPG" passes, while "a.png" and "a.jpg.txt" do not.
    for (const char *ext : {".bmp", ".jpg", ".gif", ".jpeg"})
        if (fileName.endsWith(QLatin1String(ext), Qt::CaseInsensitive))
            return true;
    return false;
}

QString BackgroundPickerList(const QStringList &fileNames)
{
    // An empty list, or one with no pictures, still yields the single leading character.
    QString list(QChar(3));
    for (const QString &name : fileNames)
        if (IsBackgroundPictureName(name))
            list += name + CRLF;
    return list;
}

QString FramePickerList(const QString &bagetIni)
{
    return QChar(2) + bagetIni + CRLF;
}

std::optional<QString> ReadBagetIni(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Latin-1 maps each byte to one character, so no byte is rejected.
    return QString::fromLatin1(file.readAll());
}

QString ColorPickerValue(quint32 colour)
{
    // Only the low 24 bits are kept, so 0x01FF0000 gives "16711680".
    return QString::number(colour & 0xFFFFFFu);
}

QString BackgroundPickerValue(const QString &answer)
{
    // The answer's first character is replaced by a backslash. An answer of one character or none
    // gives empty.
    return answer.size() > 1 ? QLatin1Char('\\') + answer.mid(1) : QString();
}

QString FramePickerValue(const QString &answer)
{
    // Only an empty answer gives empty; a single character gives "\!".
    return answer.isEmpty() ? QString() : QStringLiteral("\\!") + answer.mid(1);
}

void CopyWithMessage(const QString &text, const QString &message)
{
    sys::ClearClipboard();
    sys::SetClipboardText(text);
    modal::MsgBox(message, modal::vbOKOnly);
}

bool PickBackgroundColour()
{
    // The dialog's answer goes to the clipboard unchanged, and an empty answer counts as
    // cancelled.
    const QString answer = ShowCommonDialog(QStringLiteral("C"), QString(), QString(), QString(), 0);
    if (answer.isEmpty())
        return false;
    CopyWithMessage(answer, QLatin1String(ColorPickedMessage));
    return true;
}

bool PickFrame(const QString &bagetIniPath, const std::function<QString(const QString &list)> &chooseEntry)
{
    const std::optional<QString> ini = ReadBagetIni(bagetIniPath);
    if (!ini)
        return false; // no frame pictures: nothing to offer
    const QString value = FramePickerValue(chooseEntry(FramePickerList(*ini)));
    if (value.isEmpty())
        return false;
    CopyWithMessage(value, QLatin1String(FramePickedMessage));
    return true;
}

} // namespace viewer
