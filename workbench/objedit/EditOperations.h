// The object editor pane's operations: the 27 items of its operations panel and the runner that carries them
// out (RunAction), including the save into another database that the batch save repeats for each target.
#pragma once
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class ucEdit;

namespace objedit {

struct OperationItem {
    const char *caption;
    const char *tip;
    int icon; // number of the item's icon, from 1
};
// The items by position (index 0 is position 1); the operation of a position is its index.
const OperationItem *OperationItems();
constexpr int OperationCount = 27;

// A pane's panel: its 27 items and the groups drawn on a grey band (first and last position of each).
struct PanelItems {
    const OperationItem *items;
    QList<QPair<int, int>> bands;
};
const PanelItems &EditorPanelItems();

// The item position (1 to 27) under a point of the panel, in twips: three columns of nine rows, any point of the
// panel belongs to one (below the ninth row is still row nine). highlightLeft gets the highlight's left edge.
int PanelPosition(double x, double y, int *highlightLeft = nullptr);

// The trigger list of both panes: every table of the database with a trigger, its insert, update and delete
// trigger names (NULL where none), ordered by name.
QString TriggerListQuery();
// The master-detail text of that query's rows (one a line, fields joined by ","): a line per trigger, its kind
// and table before the block mark and its name in the block; "" when no row names a trigger.
QString TriggerListText(const QString &rows);

// The panel that opens in place of a pane's actions combo: 27 items in three columns, a highlight that follows
// the mouse and a tip line. Releasing the left button over an item hands its position on.
class OperationsPanel : public QWidget {
    Q_OBJECT
public:
    explicit OperationsPanel(QWidget *parent = nullptr, const PanelItems &items = EditorPanelItems());
    // The position (1 to 27) under a point of the panel, 0 outside it.
    int ItemAt(const QPoint &pt) const;
    QRect ItemRect(int position) const;
    QLabel *lblInfo() const { return m_info; }
    int Highlighted() const { return m_hot; }

signals:
    // The position's index (position - 1).
    void ItemChosen(int op);
    void Closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    const PanelItems &m_items;
    QLabel *m_info = nullptr;
    int m_hot = 0;
};

class EditOperations {
public:
    explicit EditOperations(ucEdit &pane) : p(pane) {}

    void RunAction(int op);

    // The answer of the other-database prompt parsed: server, database and (with a name box) the name.
    static void ParseOtherAnswer(const QString &answer, bool withName, QString &server, QString &database,
                                 QString &name);
    // The prompt of operation 7: "||Server:=" server "|DataBase:=" database "|", and "ProcName:=|".
    static QString OtherPrompt(const QString &server, const QString &database, bool withName);

private:
    void otherDatabase();
    void helpMenu(bool &commonEnd);
    void syntaxSwitch(int op);
    void triggerList();
    QString caretWord() const;
    QString askOther(const QString &prompt);

    ucEdit &p;
};

} // namespace objedit
