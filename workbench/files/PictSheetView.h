// The picture sheet laid over the pane's lists: a viewport on the sheet of thumbnails, scrolled in fixed steps.
// Each thumbnail is drawn from its file when it comes into view; the frames and marks the actions paint are kept
// as a list of boxes and painted over them, so nothing as large as the whole sheet is ever allocated. Sheet
// coordinates are twips, 15 to a pixel.
#pragma once
#include "workbench/files/PictActions.h"

#include <QHash>
#include <QImage>
#include <QWidget>

class QMenu;

namespace pictsheet {

class PictSheetView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTwipsPerPixel = 15;

    // host: what the pane offers; its outline and fill are the view's own. print and openWith run the pane's
    // operations for the two menu items that go through it.
    PictSheetView(PictHost host, std::function<void()> print, std::function<void()> openWith, QWidget *parent = nullptr);

    PictActions &actions() { return *acts; }
    QMenu *popUp() const { return mnuPopUp; }
    // What the view shows now, in pixels.
    QImage canvas();

    // A new sheet from the builder: its thumbnail list (path|left|top|width|height in twips, CR LF each). The
    // frames and marks of the old sheet go; the last selection rectangle stays for the next selection to erase.
    void SetSheet(const QString &thumbList);
    // The same sheet grown by more thumbnails: the view stays where it is and keeps what it has drawn.
    void ExtendSheet(const QString &thumbList);
    void RunAction(int code); // iPictAct := code, then the action routine
    // The picture drawn for a movie.
    QString moviePicture;
    // The thumbnail's size in pixels.
    static QSize ThumbSize(const Thumb &t);
    // True when the thumbnail's place is in view.
    bool InView(const Thumb &t) const;
    // A thumbnail its builder decoded already (at any size): kept for drawing when its place is in view, so the
    // file is not read again; false when it is not kept.
    bool TakeThumb(const Thumb &t, const QImage &decoded);

    // Scrolling: the sheet's top and the two lists' tops, all in the parent's twips. The view shows the sheet
    // shifted by its top less the view's own top.
    ScrollState &scrollState() { return scroll; }
    void SetLimits(int mastTop, int detTop);
    // The sheet's keys: Up and Down scroll, X and C put the picture into the cart. fromBar: the scroll bar asks.
    void Pict_KeyDown(int keyCode, bool fromBar);
    // Set while a key of the sheet is handled (the pane's busy flag, read by its timers).
    bool *busy = nullptr;

signals:
    void closed();   // Escape hid the sheet
    void Click();    // a mouse button went up over the sheet, before the picture under it is selected
    void scrolled(); // the sheet moved or the bar's state changed

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    struct Mark {
        Box box;
        QRgb colour;
        bool filled;
    };
    void buildMenu(std::function<void()> print, std::function<void()> openWith);
    void takeMouse(const QPointF &at);
    int offsetTwips() const;
    QRect pixels(const Box &b) const;
    const QImage &thumbImage(const Thumb &t);
    void addMark(const Mark &m);

    std::unique_ptr<PictActions> acts;
    PictHost host;
    QMenu *mnuPopUp = nullptr;
    QList<Thumb> thumbs;
    QList<Mark> marks;
    QHash<QString, QImage> images; // the thumbnails in view, by path
    ScrollState scroll;
};

} // namespace pictsheet
