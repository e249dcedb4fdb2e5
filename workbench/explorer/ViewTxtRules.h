// The text viewer's rules that need no window: the request cut, the Oracle tries, free panes, the project-settings
// lines of a clipboard text, the target of a followed line, pane titles and the layout of the five panes.
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace viewtxt {

// "name(1,2)" asks for "name" unless the request holds a dot.
QString CutRequest(const QString &request);
// The Oracle look-ups of a request without an owner, in order.
QStringList OracleTries(const QString &request, const QString &curDatabase);
// lines[0] unused. Pane 1 is free when its lines 2, 7, 8, 9 and 10 are blank, the others when 2 and 10 are.
bool PaneFree(const QStringList &lines, bool firstPane);

// The "set" lines of a project-settings text. A help page or query file counts only as a plain file name.
struct ProjectSettings {
    QString nelgar;   // empty when none or refused
    QString dbquery;
    QString filedirs; // folders, each followed by CR LF
};
ProjectSettings ReadSetLines(const QString &text);
// A plain file name: no "/", "\" and no "..".
bool IsPlainFileName(const QString &name);

// What following a pane's line does.
struct Follow {
    enum Kind { Nothing, Web, Target } kind = Nothing;
    QString text; // Web: the address; Target: "SET FILEDIR=" + folder, or an object name
};
Follow FollowLine(const QString &line);

// The title of a text's first lines: from the last PROCEDURE, FUNCTION, PACKAGE, VIEW or TRIGGER keyword on.
QString ObjectTitle(const QString &s);
// The title of a pane's lines (lines[0] unused): lines 1 to count-1, at most 8.
QString PaneTitle(const QStringList &lines);

struct Rect {
    double left = 0, top = 0, width = 0, height = 0;
    bool visible = false;
};
struct Layout {
    double W = 0, H = 0; // the container's size after the minimum
    std::array<Rect, 5> panes;
    double cmdQLeft = 0;
    double lblTitWidth = 0;
};
// on[0] is pane 1 (always on); lblTitLeft as designed.
Layout LayoutPanes(double W, double H, const std::array<bool, 5> &on, bool tile, double lblTitLeft = 6145);

} // namespace viewtxt
