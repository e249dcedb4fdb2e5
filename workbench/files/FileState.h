// The state record of one file pane: every routine of the pane works on these fields.
#pragma once
#include <QString>

struct FileState {
    // directory and lists
    QString sCurDir;   // current directory, ending in "/"; empty until one is loaded
    QString sTreeText; // list text of the loaded directory (file list)
    QString sDirText;  // directory list text of an all-subdirectories scan
    QString sFullTree; // unfiltered list while a filter or refinement is applied
    QString sDirHist;  // visited-directory history
    QString sSubDirSel;
    QString sDetHist;
    QString sFindHist;
    QString sDateFilter;

    // modes
    qint32 iActMode = 0;  // FileAction mode; 100 while a refresh runs
    qint32 iOpMode = 0;   // walker mode
    qint32 iActList = 0;  // 1 directory list, 2 file list, 3 details list
    bool bAllSub = false; // all-subdirectories mode
    bool bDirsOnly = false; // the next scan lists directories only
    bool bCancel = false;
    qint32 bLinked = 0;

    // walker
    QString sScanSpec;
    qint64 iScanCount = 0;
    bool bUnsortedOnce = false; // the next plain listing keeps the directory's order
    qint64 iHits = 0;           // hits counted on the cancel panel

    // copy engine
    QString sDstRoot;
    qint32 iCopyOpt = 0; // 10: folders only
    double dByteTotal = 0;
    QString sOpFile;
    bool bMoveMode = false;
    qint32 bRefreshed = 0;
    QString sCopyLog;
    bool bOverNewer = false;
    qint32 iCopyKind = 0;   // 1 copy, 2 move, 100 once something was copied
    bool bAutoCopy = false; // the directory part of a copy runs without its questions
    bool bRecycle = false;  // deleted files go to the trash
    QString sWalkErrors; // failures of the last walk, one line each

    // files
    QString sLastDirsFile;
    QString sClickedFile;
    QString sCartFile;
    QString sShowSec = QStringLiteral("5");
    QString sShowQueue; // Chr(1) alone: every file takes the preview
};
