// The picture sheet's action routine: the thumbnail under the last mouse release and the action whose code the
// caller left in iPictAct. What it needs from the pane and the desktop comes in as a host, so the actions run and
// are tested without a window.
#pragma once
#include "workbench/files/PictSheet.h"

#include <QRgb>
#include <QStringList>
#include <functional>

namespace pictsheet {

struct PictHost {
    std::function<bool(const QStringList &arguments)> startViewer;     // the viewer with an argument vector
    std::function<void(const QString &path)> shellOpen;                // the desktop's program for the file
    std::function<void(const QString &path)> printFormats;
    std::function<QString(const QString &command)> wizardCommand;      // the wizard library's Command
    std::function<bool(const QString &question)> confirm;              // OK / Cancel
    std::function<QString(const QString &prompt, const QString &title, const QString &value)> input;
    std::function<void(const QString &text, const QString &note)> copyToClipboard;
    std::function<void(const QString &path)> noteIcon;
    std::function<void(const QString &path)> rememberClicked;
    std::function<void(const QString &path)> clipboardFunctions;
    std::function<void(const QString &text)> showInfo;                 // tool tip and info line
    std::function<void(const QString &text)> message;
    std::function<void(const Box &box, QRgb colour)> outline;
    std::function<void(const Box &box, QRgb colour)> fill;
    QString wizardFolder;                                              // the wizard engine's program folder
};

enum PictAction {
    kOpenInViewer = 0, kShellOpen = 1, kPrint = 2, kOpenWith = 3, kSelect = 4, kDelete = 5, kCopyName = 6,
    kCopyProportion = 7, kCartCorner = 8, kCopyReference = 9, kEditComment = 10, kClipboardFunctions = 11,
    kRename = 12, kCartBlue = 13, kEditText = 14,
};

class PictActions {
public:
    explicit PictActions(PictHost host) : h(std::move(host)) {}

    // The sheet's state the actions read and change.
    QString sThumbList;
    int iPictAct = 0;
    int lMouseX = 0, lMouseY = 0;
    Box sel{-10, 0, 0, 0}; // left -10: no frame drawn yet
    QRgb lPictBack = 0xffffffff;
    QString sOpFile;
    QString *fileCart = nullptr; // shared by every pane

    // Runs the action left in iPictAct (a real double-click finds 0) and resets it first.
    void Pict_DblClick();

private:
    void select(const Thumb &t);
    void editText(int code, const QString &path);
    PictHost h;
};

} // namespace pictsheet
