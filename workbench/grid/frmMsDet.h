// The master-detail dialog in its lookup mode (3, "LookUp Dialog"): entries for the "::" lines of a text, the
// text from the chosen entry on in the detail box. The other modes belong to the full dialog.
#pragma once
#include "platform/data/Ado.h"

#include <QDialog>
#include <QList>

class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace grid {

// The grid's own small form of this dialog.
class frmMsDet : public QDialog {
    Q_OBJECT

public:
    explicit frmMsDet(QWidget *parent = nullptr);
    // Mode 3 only. result: the 1-based position in text of the chosen entry's line, 0 after cancel, -1 after
    // Compare (text then holds the heading codes of the two chosen entries).
    void Display(QString &text, int mode, const QString &key, const ado::Connection &conn, qint32 &result);

    QListWidget *lstMaster = nullptr;
    QPlainTextEdit *txtDetail = nullptr;
    QPushButton *cmdCompare = nullptr;

    // The 0-based starts of the entries' lines (for key "::").
    QList<qsizetype> EntryStarts() const { return m_starts; }

private:
    void showEntry(int row);

    QString m_text;
    QList<qsizetype> m_starts;
    bool m_compared = false;
};

} // namespace grid
