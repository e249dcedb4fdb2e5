// The pane's slide show, one step per tick of its timer: it walks the file list (or the marked lines), shows each
// picture in the preview or, in the collecting pass, gathers the paths into a show file that the viewer plays.
// The list and the pane come in as a host so the show can be driven tick by tick without a window.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>

namespace showlaunch {

struct ShowHost {
    std::function<int()> lineCount;
    std::function<QString(int line)> lineText;       // lines numbered from 1
    std::function<int()> currentLine;
    std::function<void(int line)> setCurrentLine;
    std::function<void(int line)> openLine;           // the list's open action: shows the picture
    std::function<QString(int line)> pathOfLine;      // the open action taking the path only
    std::function<void(const QString &path)> rememberClicked;
    std::function<void()> stopAnimation;
    std::function<void()> stopped;                    // the pane's part of stopping: shrink the preview, reselect
    std::function<bool(const QStringList &arguments)> startViewer;
    std::function<void(const QString &text)> message;
    QString programFolder;
};

class SlideShow {
public:
    explicit SlideShow(ShowHost host) : h(std::move(host)) {}

    // The timer's state: running, interval (under 60 ms: the collecting pass) and tag (the filter; "(" ends).
    bool enabled = false;
    int interval = 5000;
    QString tag;
    QString sShowQueue;
    QString sCopyLog;   // the collected show text
    QString sShowName = QStringLiteral("pictdb");
    QString sShowSec = QStringLiteral("5");
    bool bShowStop = false;
    bool bBusy = false;
    int iActMode = 0;

    void tick();
    void StopShow();
    // Writes the collected show and hands it to the viewer; a show file that cannot be written starts nothing.
    void RunCollectedShow();

private:
    void endShow(bool collecting);
    ShowHost h;
};

} // namespace showlaunch
