/*
 * Maintains the copy-link history as CRLF-separated "source=destination" lines. WithLink builds
 * the new text with the newest link on top, and SaveCopyLink reads the file, applies WithLink and
 * writes the result back for the owner only. DestinationsOf reads the destinations of one source
 * back out.
 */
#include "workbench/files/CopyLinks.h"

#include "platform/text/TextFiles.h"

#include <QFileInfo>
#include <QStringList>

namespace copylinks {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

QString WithLink(const QString &oldText, const QString &src, const QString &dst)
{
    if (src == dst)
        return oldText;
    QString text = oldText;
    // A text over kMaxChars is cut at the last CRLF starting at or before index kMaxChars-2, and
    // that CRLF is kept; with no CRLF in range the whole history is dropped.
    if (text.size() > kMaxChars) {
        // Cut at a line end: a half line would be a link to a folder nobody named.
        const qsizetype end = text.lastIndexOf(kCrLf, kMaxChars - 2);
        text = end < 0 ? QString() : text.left(end + 2);
    }
    // Wrapping the link in CRLFs makes replace match only a whole line, so an equal older line
    // collapses to a single CRLF. Doubled CRLFs left by the joining are then reduced to one.
    const QString link = kCrLf + src + QLatin1Char('=') + dst + kCrLf;
    text.replace(link, kCrLf);
    text = link + text;
    text.replace(kCrLf + kCrLf, kCrLf);
    return text;
}

bool SaveCopyLink(const QString &file, const QString &src, const QString &dst, QString *error)
{
    if (src == dst)
        return true;
    const QString old = QFileInfo::exists(file) ? textfiles::GetFileText(file) : QString();
    return textfiles::PutFileText(file, WithLink(old, src, dst), error, textfiles::FileAccess::OwnerOnly);
}

QStringList DestinationsOf(const QString &text, const QString &src)
{
    QStringList out;
    const QString head = src + QLatin1Char('=');
    for (const QString &line : text.split(kCrLf)) {
        // A line naming the source with an empty destination is skipped. A repeated destination is
        // kept once, at its first and therefore newest position.
        if (line.startsWith(head) && line.size() > head.size()) {
            const QString d = line.mid(head.size());
            if (!out.contains(d))
                out << d;
        }
    }
    return out;
}

} // namespace copylinks
