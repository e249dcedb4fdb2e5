// The block runner: reads a script as a queue of lines, splices "FILE:" references in at its front, shows
// "FORM{" pages through the host, runs the "CODE{" template (text to RESULT, "<% … %>" sections to the
// executor) and ends every run the same way (print box, code pane, chained RUN, run errors).
#pragma once
#include "wizard/core/ScriptInterpreter.h"

#include <QString>
#include <QVector>

namespace orvane {

class ScriptRunner {
public:
    explicit ScriptRunner(ScriptInterpreter &run);

    // Set by the wizard chooser's Edit button, once per thread: the next script file a run loads goes to
    // the edit box instead of running.
    static bool &EditRequested();

    // A normal run of a script text; a "MENU{" text only fills MenuText.
    void RunBlocks(const QString &script);

    // The script library read at the start of every normal run ({COMMON} values, path macros).
    QString LibraryPath;
    // The run's end hands RESULT to the host's code pane and the focus to its editor.
    bool HostPanes = true;
    QString MenuText;
    // The description of the run error that ended the last run, "" when none did.
    QString RunError;

private:
    struct RunFailure {
        QString description;
    };
    enum class Flow { Go, End, UseForm, Return };

    Flow runOnce(QString script);
    Flow outsideLine(const QString &line);
    Flow codeLine(QString line);
    Flow multiLineSection(QString &sectionText, QString &line);
    Flow formLine(const QString &line);
    Flow closeOrRestart();
    void restartSearch();
    void loadLibrary();
    void spliceFile(const QString &line);
    void splice(const QString &text, const QString &path = QString());
    bool hasLine() const;
    bool takeLine(QString &line);
    bool restHasLiteralEnd() const;
    // The next characters of the script still to be read, across spliced texts.
    QString peek(qsizetype count) const;
    void endSequence(bool full);
    void runError(const QString &description);

    ScriptInterpreter &m_run;
    // The queue of script text: spliced texts stacked on what follows them, the newest read first. Every
    // text ends with CR LF, so no line spans two of them; a file's text names its file.
    struct Segment {
        QString text;
        qsizetype pos = 0;
        qsizetype lastLiteralEnd = -1;
        QString path;
    };
    QVector<Segment> m_queue;
    // What a restarted label search reads again: the queue as it stood after the "CODE{" or END SUB line.
    QVector<Segment> m_resume;
    // The script as the run began: Previous on a page reads it again from here.
    QVector<Segment> m_start;
    QString m_pageText;
    bool m_inCode = false;
    bool m_inForm = false;
    bool m_blockSeen = false;
    bool m_inLiteral = false;
};

} // namespace orvane
