/*
 * Edits the picture comment file and the show's title lines. SetCommentEntry makes the change in
 * memory; WritePictComment reads the file, keeps its encoding, applies the entry and writes the
 * file back; CleanCommentText normalises the text; SetTitleText rewrites one title line through
 * ReplaceInScript.
 */
#include "viewer/authoring/PictComments.h"

#include "platform/ProgramFolder.h"
#include "platform/text/TextFiles.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/ShowInsert.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace viewer {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

QString SetCommentEntry(const QString &fileText, const QString &name, const QString &comment)
{
    const QString entry = QStringLiteral("/\\: ") + name + QLatin1Char('{');
    // The name is matched without regard to case; the entry ends at the first "}" followed by CR
    // LF after its brace.
    const int p = int(fileText.indexOf(entry, 0, Qt::CaseInsensitive));
    const int close = p >= 0 ? int(fileText.indexOf(QStringLiteral("}") + kCrLf, p + entry.size())) : -1;
    if (p >= 0 && close >= 0) {
        const int from = p + int(entry.size());
        QString text = fileText;
        // For example, "/\: a.jpg{old}" CR LF with the comment "new" becomes "/\: a.jpg{new}" CR
        // LF.
        text.replace(from, close - from, comment);
        if (comment.isEmpty())
            text.replace(from - 2, 2, QStringLiteral("&?"));
        return text;
    }
    if (comment.isEmpty())
        return fileText;
    QString text = fileText;
    // A new entry always starts on its own line.
    if (!text.isEmpty() && !text.endsWith(kCrLf))
        text += kCrLf;
    return text + entry + comment + QLatin1Char('}') + kCrLf;
}

bool WritePictComment(const QString &commentFile, const QString &name, const QString &comment, QString *error)
{
    const QString native = ProgramFolder::nativePath(commentFile);
    QFile f(native);
    QByteArray bytes;
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly)) {
            *error = f.errorString();
            return false;
        }
        bytes = f.readAll();
        f.close();
    } else if (comment.isEmpty()) {
        // With no file and nothing to write, there is nothing to do, and that counts as success.
        return true;
    }
    // Keep the file's own encoding so that the other entries keep their bytes.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    // Valid UTF-8 is written back as UTF-8; other text is decoded by DecodeText and encoded as
    // windows-1251, falling back to UTF-8 if that encoder fails.
    bool asUtf8 = !utf8.hasError();
    if (!asUtf8)
        text = textfiles::DecodeText(bytes);
    const QString updated = SetCommentEntry(text, name, comment);
    // An unchanged text in an existing file is not rewritten.
    if (updated == text && f.exists())
        return true;
    QByteArray out;
    if (!asUtf8) {
        QStringEncoder cp("windows-1251");
        out = cp(updated);
        if (cp.hasError() || !cp.isValid())
            asUtf8 = true;
    }
    if (asUtf8)
        out = updated.toUtf8();
    return textfiles::WriteWholeFile(native, out, textfiles::FileAccess::KeepExisting, error);
}

QString CleanCommentText(const QString &textIn)
{
    QString text = textIn.trimmed();
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r'))) {
        text.chop(1);
        text = text.trimmed();
    }
    return text;
}

bool SetTitleText(ViewerState &s, int titlePos, const QString &text)
{
    // titlePos is 1-based, so the search for the end of the line starts at titlePos - 1.
    if (titlePos < 1 || titlePos > s.ShowScript.size())
        return false;
    int eol = int(s.ShowScript.indexOf(kCrLf, titlePos - 1));
    if (eol < 0)
        eol = int(s.ShowScript.size());
    // For example, with titlePos 1 and the script "::Old {x}" CR LF, the line is "::Old {x}", the
    // brace is at 6, and the line becomes "::" + title + " {x}".
    const QString line = s.ShowScript.mid(titlePos - 1, eol - titlePos + 1);
    const int brace = int(line.indexOf(QLatin1Char('{')));
    if (brace < 0)
        return false;
    QString title = text;
    // Line breaks become "#" so the title stays on its one script line.
    title.replace(kCrLf, QStringLiteral("#"));
    title.replace(QLatin1Char('\n'), QLatin1Char('#'));
    title.remove(QLatin1Char('\r'));
    ReplaceInScript(s, titlePos, int(line.size()), QStringLiteral("::") + title + QLatin1Char(' ') + line.mid(brace));
    return true;
}

} // namespace viewer
