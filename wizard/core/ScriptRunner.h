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

    // A normal run of a script text; a "MENU{" text only fills MenuText.
    void RunBlocks(const QString &script);

    // The script library read at the start of every normal run ({COMMON} values, path macros).
    QString LibraryPath;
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
    void splice(const QString &text);
    bool takeLine(QString &line);
    bool restHasLiteralEnd() const;
    void endSequence(bool full);

    ScriptInterpreter &m_run;
    // The queue: m_script from m_pos on.
    QString m_script;
    qsizetype m_pos = 0;
    qsizetype m_lastLiteralEnd = -1;
    QString m_resumeText;
    QString m_pageText;
    bool m_inCode = false;
    bool m_inForm = false;
    bool m_blockSeen = false;
    bool m_inLiteral = false;
    // Files whose text is still in the queue, with the queue length behind their text.
    struct Splice {
        QString path;
        qsizetype restSize;
    };
    QVector<Splice> m_splices;
};

} // namespace orvane
