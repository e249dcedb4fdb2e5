// The object editor pane's operations: the 27 items of its operations panel and the runner that carries them
// out (RunAction), including the save into another database that the batch save repeats for each target.
#pragma once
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

// The panel that opens in place of the operations combo: 27 items in three columns, a highlight that follows
// the mouse and a tip line. Releasing the left button over an item runs it.
class OperationsPanel : public QWidget {
    Q_OBJECT
public:
    explicit OperationsPanel(QWidget *parent = nullptr);
    // The position (1 to 27) under a point of the panel, 0 for none.
    int ItemAt(const QPoint &pt) const;
    QRect ItemRect(int position) const;
    QLabel *lblInfo() const { return m_info; }
    int Highlighted() const { return m_hot; }

signals:
    void ItemChosen(int op);
    void Closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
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
    QString caretWord() const;
    QString askOther(const QString &prompt);

    ucEdit &p;
};

} // namespace objedit
