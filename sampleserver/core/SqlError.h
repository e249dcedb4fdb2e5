// An error raised while a command runs: its text, where it happened and, once classified, the number, level and
// state the client reads. The engine throws it and catches it at the statement or batch it ends.
#pragma once
#include <QString>

namespace embedded {

struct SqlError {
    QString message;
    int line = 0;
    int number = 0;      // 0 until classified
    int severity = 0;
    int state = 0;
    int reach = -1;      // an ErrorReach set at the raise, else from the number
    QString procedure;   // the module the line belongs to, "" for the batch
    bool placed = false; // line and module were given by the statement that failed
    QString detail;      // SQLite's own text of a failed step
};

} // namespace embedded
