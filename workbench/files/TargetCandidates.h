// The target folders a pane offers for a copy, move or compare: the partner pane's folder first, then the
// candidate list the folder-choice script shows.
#pragma once
#include <QString>

namespace targets {

struct CandidateSource {
    QString paneDir;   // the pane's folder, ending in "/"
    QString linksText; // CopyLinks.txt ("" when missing)
    QString tabDirs;   // the files window's GetTabDirs
    QString preset;    // a folder offered first (">> "), "" for none
    QString fileDirs;  // the shared extra folders
    bool withLinks = false;
    bool linksOnly = false; // only the folders linked to paneDir, nothing else
};

// The candidate lines, top to bottom: ">> " preset; folders copied into from paneDir; the other panes' folders
// ("> "); the pane's own folder; folders copied from into paneDir; the extra folders. Each folder once: a linked
// folder that another pane shows, or that is both a target and a source, appears in its first place only.
QString Candidates(const CandidateSource &source);

// The partner menu: the question for the transfer mode (1 copy, 2 move, 3 compare), a blank line, the partner's
// folder and "Others...".
QString PartnerMenu(const QString &partnerDir, int transferMode);

enum class PartnerPick { Cancelled, Taken, Others };
// What the menu's answer means; for Taken, *result is the partner's folder & "a", or for a compare the partner's
// file ("a" added when it names a folder).
PartnerPick PartnerAnswer(const QString &choice, const QString &partnerDir, const QString &partnerFile,
                          int transferMode, QString *result);

// The folder part of a chosen candidate line: marks and the "*.*" mask removed.
QString CandidateFolder(const QString &line);

} // namespace targets
