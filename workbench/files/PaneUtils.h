// Small routines many pane operations share: the details history, the checked copy, the trash and the busy clips.
#pragma once
#include "platform/system/FileCopy.h"

#include <QString>

namespace paneutils {

constexpr int kHistoryMax = 10000; // a longer details history is first cut to kHistoryKeep
constexpr int kHistoryKeep = 8000;
constexpr int kEntryMax = 6000; // characters of one shown text kept

// The details history after text was shown: texts of more than 5 characters go on top as Chr(1) text CR LF.
QString WithDetails(const QString &history, const QString &text);

// Copies src over dst (whole or not at all, the modification time kept) and checks the copy's length against the
// source's (64-bit); a length that differs is a failure: "src\r\n\r\nCan't copy file.".
sys::CopyResult CopyFileChecked(const QString &src, const QString &dst);

// Moves path to the trash: "" when it went, else the message that nothing went.
QString RecycleFile(const QString &path);

// The animated picture for a busy clip name ("FILECOPY.avi"): the clip itself when Qt can play it, else the
// picture of the same name with ".gif"; "" when neither is there.
QString BusyClipFile(const QString &programFolder, const QString &clip);

} // namespace paneutils
