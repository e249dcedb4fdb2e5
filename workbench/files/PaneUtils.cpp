/*
 * Wraps the platform's copy and trash calls with the pane's own checks and messages, keeps the
 * details history bounded, and picks a busy animation that Qt can play. The routines share no
 * state and can be called in any order.
 */
#include "workbench/files/PaneUtils.h"

#include "platform/system/Shell.h"

#include <QFileInfo>
#include <QMovie>

namespace paneutils {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

QString WithDetails(const QString &history, const QString &text)
{
    // A text of five characters or fewer leaves the history exactly as it was.
    if (text.size() <= 5)
        return history;
    // The history is cut only when it exceeds kHistoryMax, so the result stays at most 1 + 6000 +
    // 2 + 10000 = 16003 characters.
    const QString kept = history.size() > kHistoryMax ? history.left(kHistoryKeep) : history;
    return QChar(1) + text.left(kEntryMax) + kCrLf + kept;
}

sys::CopyResult CopyFileChecked(const QString &src, const QString &dst)
{
    sys::CopyResult r = sys::CopyFileChecked(src, dst);
    if (!r.ok())
        return r;
    const QFileInfo a(src), b(dst);
    // The lengths are compared only after the platform copy reported success.
    if (a.size() != b.size()) {
        r.error = sys::CopyOther;
        r.message = src + kCrLf + kCrLf + QStringLiteral("Can't copy file.");
    }
    return r;
}

QString RecycleFile(const QString &path)
{
    QString error;
    if (sys::MoveToTrash(path, &error))
        return QString();
    return QStringLiteral("Nothing was moved to the trash: ") + path + (error.isEmpty() ? QString() : kCrLf + error);
}

QString BusyClipFile(const QString &programFolder, const QString &clip)
{
    const QString base = programFolder + QStringLiteral("/AVI/") + clip;
    if (QFileInfo::exists(base) && QMovie(base).isValid())
        return base;
    // The name is cut at its last dot. A name without a dot keeps its whole text, so "FILECOPY"
    // becomes "FILECOPY.gif".
    const QString gif = base.left(base.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".gif");
    return QFileInfo::exists(gif) ? gif : QString();
}

} // namespace paneutils
