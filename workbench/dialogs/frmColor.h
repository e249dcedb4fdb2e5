// frmColor ("Select Color"): the HTML colour keywords as a palette of swatches; the one under the mouse, or the
// one a search found, is answered as its quoted name or its quoted "#RRGGBB" code.
#pragma once
#include <QDialog>
#include <QPixmap>
#include <QString>

class LvButton;
class QFrame;
class QPushButton;
class QTimer;

namespace colorchooser {

// The chooser's colour list: "Name,RRGGBB|" per keyword, in the keyword table's order, names spelt as the
// chooser shows them ("Aliceblue", "deeppink", "YellowGreen").
const QString &ColorList();
// Swatch index (from 0) under a palette point in twips; -1 outside the 8 columns.
int SwatchAt(double x, double y);
// Item n (from 1) of the list, "" past its end.
QString ItemAt(int n);
// Items containing text (case ignored), each followed by CR LF.
QString SearchHits(const QString &text);
// The index (from 0) of the chosen-th hit of text, -1 when there is none.
int HitIndex(const QString &text, int chosen);
// "#" removed, left-padded with "0" to six digits, read as RRGGBB; "" gives black.
QColor HexToColor(const QString &text);

constexpr int CellW = 1250;
constexpr int CellH = 440;

} // namespace colorchooser

class frmColor : public QDialog {
    Q_OBJECT
public:
    explicit frmColor(QWidget *parent = nullptr);

    // The quoted name or "#" code chosen, "" after Cancel.
    QString Display();

    QWidget *pic;
    QFrame *shp;
    QPushButton *cmdName;
    QPushButton *cmdCode;
    LvButton *cmdFind;
    QPushButton *cmdCancel;
    QPushButton *cmdOther;
    QTimer *tmr;

    QString mResult;
    QString mColorList;
    int mCellW = 0;
    int mCellH = 0;
    // The selected colour, as the two buttons' tags hold it.
    QString NameTag;
    QString CodeTag;

    void cmdName_Click();
    void cmdCode_Click();
    void cmdCancel_Click();
    void cmdFind_Click();
    void tmr_Timer();
    // Palette mouse move at a point in twips.
    void pic_MouseMove(double x, double y);
    void pic_DblClick();
    const QPixmap &palettePixmap() const { return m_palette; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool formKey(QKeyEvent *event);
    QPixmap m_palette;
};
