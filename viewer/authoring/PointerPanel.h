// The pointer editor panel (freeText) floating over the page: the fields of one pointer, previews on every
// change, colour buttons, the text and picture forms, opening for a new or a selected pointer, and moving the
// panel by dragging it.
#pragma once
#include "viewer/authoring/PointerLines.h"

#include <QFrame>
#include <QSizeF>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace forms {
class PictureBox;
}
namespace viewer {
struct ViewerState;
class Renderer;
}

namespace viewer::authoring {

class PointerPanelFrame : public QFrame {
    Q_OBJECT
public:
    explicit PointerPanelFrame(QWidget *parent = nullptr);

    PointerPanel fields() const;
    // Fills the controls without previews (PanelBusy).
    void setFields(const PointerPanel &panel);
    // The picture-pointer form ("Width", "Line Color:", no bold, italic or move, the picture button).
    void setPictureForm(bool on);
    bool busy() const { return m_busy; }
    // The picture area (twips) the panel is placed and dragged in.
    void setPictureArea(int picBoxWidth, int picBoxHeight);
    // Places the panel for a click at mouseX (twips) and shows it.
    void placeFor(double mouseX);

    QPlainTextEdit *txFree;
    QLineEdit *tLeft, *tTop, *tpLeft, *tpTop, *tSize, *tCol, *tbCol;
    QCheckBox *chtBold, *chtItal, *chkPntr;
    QComboBox *cmbMove;
    QPushButton *cmCol, *cmdbCol, *cmdFile, *cmdOp1, *cmdGtf, *cmfSave, *cmtCancel;
    QLabel *lblSize, *lbcolor;
    QString fontName;      // the tag of tSize
    QString openedRefBlock; // the tag of cmfSave: RefBlock when the panel opened
    bool openedPictureOff = false; // the tag of cmtCancel

signals:
    // MakePointerLine with noRedraw false: a field changed.
    void preview();
    void saveClicked();
    void cancelClicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void changed(QWidget *control);
    void pickColour(QLineEdit *box);

    bool m_busy = false;
    bool m_dragging = false;
    QPointF m_press;
    int m_boxWidth = 0, m_boxHeight = 0;
};

// "Add new Text pointer": the panel opened at the click point for a new text pointer.
void PrepareTextPointer(ViewerState &s, PointerPanelFrame &panel, const QString &picFontName,
                        const QSizeF &natural = QSizeF());
// "Add new Picture pointer": as a text pointer, then the picture form with the page picture's path.
void PreparePicturePointer(ViewerState &s, PointerPanelFrame &panel, const QString &picFontName,
                           const QSizeF &natural = QSizeF());
// "Edit selected pointer" after the renderer's selection left line + Chr(1) + text in PointerHit: false when no
// pointer lies under the click.
bool LoadSelectedPointer(ViewerState &s, PointerPanelFrame &panel, const QString &picFontName);
// The click point of the state in pointer units; natural: the page picture's own size in twips (empty: the
// state's picture).
PlaceInput PlaceOf(const ViewerState &s, double picHeightTwips, const QSizeF &natural = QSizeF());
// The page picture's own size (twips) as the renderer loaded it.
QSizeF PageNaturalSize(const ViewerState &s, Renderer &r);

// Builds the pointer line from the panel and previews it over the page (the page redrawn first unless noRedraw);
// PointerHit then holds line + CR LF + text. Nothing while the panel is being filled.
void MakePointerLine(ViewerState &s, Renderer &r, forms::PictureBox &pic, PointerPanelFrame &panel, bool noRedraw);
// The panel's Save: the previewed pointer into the page's block, the script marked changed, the panel hidden.
StoreResult SavePointer(ViewerState &s, Renderer &r, forms::PictureBox &pic, PointerPanelFrame &panel);
// The panel's Cancel: the panel hidden, the page redrawn as it was.
void CancelPointer(ViewerState &s, Renderer &r, PointerPanelFrame &panel);

} // namespace viewer::authoring
