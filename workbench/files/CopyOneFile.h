// Copy of one selected file into the destination folder of a copy run, with the overwrite choices.
#pragma once
#include "workbench/files/FileState.h"

class WalkHost;

// Copies path into state.sOpFile under FileAction's copy modes: 7 asks, 70 overwrites all, 71 overwrites only
// older targets. A menu closed without a choice sets iActMode 0, which ends the whole run.
void CopyOneFile(FileState &state, WalkHost &host, const QString &path);
