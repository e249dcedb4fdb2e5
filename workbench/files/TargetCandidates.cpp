/*
 * Builds the text of target folders a pane offers for a copy, move or compare, and reads the
 * answers back. Candidates starts from the tab folders list. When links are asked for, it scans
 * the links text for lines whose left side is the pane's folder, which become forward targets
 * placed above the list, and for lines whose right side is the pane's folder, which become sources
 * placed below it. The offered set keeps each folder in its first place only. PartnerMenu and
 * PartnerAnswer form the question and answer for the partner pane's folder, and CandidateFolder
 * turns a chosen line back into a bare folder.
 */
#include "workbench/files/TargetCandidates.h"

#include <QSet>
#include <QStringList>

namespace targets {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kMask = QStringLiteral("*.*");
constexpr int kLookAhead = 200; // characters of a link line looked at

// Strips at most one leading mark, ">> " or "> ". Neither mark is a prefix of the other, so the
// order of the two tests does not change the result.
QString unmarked(QString line)
{
    if (line.startsWith(QLatin1String(">> ")))
        line.remove(0, 3);
    else if (line.startsWith(QLatin1String("> ")))
        line.remove(0, 2);
    return line;
}

// The lines already offered, without their marks: a link is checked against whole lines, not substrings.
QSet<QString> offered(const QString &list)
{
    QSet<QString> s;
    for (const QString &l : list.split(kCrLf, Qt::SkipEmptyParts))
        s.insert(unmarked(l));
    return s;
}

} // namespace

QString Candidates(const CandidateSource &src)
{
    QString list;
    if (!src.linksOnly) {
        list = src.tabDirs;
        // A tab list holding only the mask line carries no folder, so it counts as empty.
        if (list == kMask + kCrLf)
            list.clear();
    }
    // Without links the folder list, the preset and the extra folders are joined, and the links
    // text is never read.
    if (!src.withLinks && !src.linksOnly) {
        QString out = src.preset.isEmpty() ? list : QStringLiteral(">> ") + src.preset + kCrLf + list;
        // An extra-folders text of two characters or fewer, such as a lone CRLF, is left out.
        if (src.fileDirs.size() > 2)
            out += src.fileDirs;
        return out;
    }
    const QString &text = src.linksText;
    if (!text.isEmpty() && !src.paneDir.isEmpty()) {
        QSet<QString> seen = offered(list);
        QString forward;
        const QString key = kCrLf + src.paneDir + QLatin1Char('=');
        for (qsizetype at = text.indexOf(key); at >= 0; at = text.indexOf(key, at + 1)) {
            const QStringView ahead = QStringView(text).mid(at + key.size(), kLookAhead);
            // Only the first kLookAhead characters after "=" are searched for the line end. A
            // longer line, or a last line with no CRLF, is skipped.
            const qsizetype end = ahead.indexOf(kCrLf);
            if (end < 0)
                continue;
            const QString cand = ahead.left(end).toString() + kMask;
            if (!seen.contains(cand)) {
                seen.insert(cand);
                forward += cand + kCrLf;
            }
        }
        // Forward targets go above the tab folders, and backward sources are appended after them.
        list = forward + list;
        QString backward;
        const QString back = QStringLiteral("/=") + src.paneDir + kCrLf;
        for (qsizetype at = text.indexOf(back); at >= 0; at = text.indexOf(back, at + 2)) {
            // The source line starts after the CRLF before the match, so a match on the text's
            // first line has no line start and is skipped.
            const qsizetype lineStart = text.lastIndexOf(kCrLf, at);
            if (lineStart < 0)
                continue;
            const QStringView line = QStringView(text).mid(lineStart + 2, kLookAhead);
            const qsizetype eq = line.indexOf(QLatin1String("/="));
            if (eq < 0)
                continue;
            const QString cand = line.left(eq + 1).toString() + kMask;
            if (!seen.contains(cand)) {
                seen.insert(cand);
                backward += cand + kCrLf;
            }
        }
        list += backward;
    }
    if (src.linksOnly)
        return list;
    // The preset is added after link scanning, so it is not in the seen set and a link to the same
    // folder can still be listed.
    if (!src.preset.isEmpty())
        list = QStringLiteral(">> ") + src.preset + kCrLf + list;
    if (src.fileDirs.size() > 2)
        list += src.fileDirs;
    return list;
}

QString PartnerMenu(const QString &partnerDir, int transferMode)
{
    QString prompt = QStringLiteral("Do you really want to /+\\Copy/-\\ into directory:");
    // Any mode other than 2 or 3 keeps the copy question.
    if (transferMode == 2)
        prompt.replace(QStringLiteral("Copy"), QStringLiteral("Move"));
    else if (transferMode == 3)
        prompt = QStringLiteral("/+\\Compare/-\\ selected files with files in directory:");
    return prompt + kCrLf + kCrLf + partnerDir + kCrLf + QStringLiteral("/+\\Others.../-\\") + kCrLf;
}

PartnerPick PartnerAnswer(const QString &choice, const QString &partnerDir, const QString &partnerFile,
                          int transferMode, QString *result)
{
    if (choice.isEmpty())
        return PartnerPick::Cancelled;
    // The comparison is a plain string comparison, so "4" through "9" (and "40") mean Others,
    // while "1", "2", "3" and "10" sort below "4" and take the partner.
    if (choice.compare(QLatin1String("4")) >= 0)
        return PartnerPick::Others;
    QString r;
    // A compare prefers the partner's file. A folder, whether the file is empty or the file ends
    // in "/", gets "a" added, just like the copy and move case.
    if (transferMode == 3) {
        r = partnerFile.isEmpty() ? partnerDir : partnerFile;
        if (r.endsWith(QLatin1Char('/')))
            r += QLatin1Char('a');
    } else {
        r = partnerDir + QLatin1Char('a');
    }
    // result may be null. Then only the pick kind is returned.
    if (result)
        *result = r;
    return PartnerPick::Taken;
}

QString CandidateFolder(const QString &line)
{
    // The line is trimmed before the mark is stripped, so leading spaces before ">> " do not keep
    // the mark.
    QString l = unmarked(line.trimmed());
    if (l.endsWith(kMask))
        l.chop(3);
    return l;
}

} // namespace targets
