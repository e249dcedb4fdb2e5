// The file pane's drop-down panels: the operations panel (27 items in three columns of nine) and the row panels
// (copy, show). They draw themselves in twips and report a hit as an item number.
#pragma once
#include <QString>
#include <QStringList>
#include <QWidget>

struct OperItem {
    const char *title;
    const char *description;
};
// Items 1 to 27 of the operations panel; index 0 unused.
const OperItem &OperItemAt(int k);

struct OperHit {
    int item = 1;       // 1 to 27
    int column = 1;     // 1 to 3
    int highlightLeft = 10, highlightWidth = 1800, highlightTop = 30; // twips
};
// The item under (x, y) twips inside the panel.
OperHit OperPanelHitTest(double x, double y);

// The operations panel `frm`: 5750 x 3800 twips.
class OperPanel : public QWidget {
    Q_OBJECT
public:
    explicit OperPanel(QWidget *parent = nullptr);
    int highlightedItem() const { return m_hit.item; }
    QString info() const { return m_info; }
    void setInfo(const QString &text);
    void moveHighlight(const OperHit &hit);
    int drawCount() const { return m_draws; }
    QString tag = QStringLiteral("0");

signals:
    void MouseMove(int button, double x, double y);
    void MouseUp(int button, double x, double y);

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    void drawPanel();
    OperHit m_hit;
    QString m_info;
    QPixmap m_drawing;
    int m_draws = 0;
};

// A panel of rows 387 twips high (copy panel: 7 rows, show panel: 4) with a highlight and a tip label.
class RowPanel : public QWidget {
    Q_OBJECT
public:
    RowPanel(const QStringList &titles, const QStringList &tips, QWidget *parent = nullptr);
    // The row under y twips, at most the last row.
    int rowAt(double y) const;
    int highlightedRow() const { return m_row; }
    void highlight(int row);
    QString info() const { return m_info; }
    void setInfo(const QString &text);
    QString tipOf(int row) const { return m_tips.value(row); }

signals:
    void MouseMove(double x, double y);
    void MouseUp(int button, double x, double y);

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    QStringList m_titles, m_tips;
    int m_row = 0;
    QString m_info;
};
