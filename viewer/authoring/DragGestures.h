// What a drag on the held page does to the authoring tools: a rectangle measures a frame side, prepares a
// cut-out and zooms into it, or becomes the page background; a click with "From Screen" picks the background
// colour; in the photo/print tool the drag moves the picture on the layout, with a frame showing where it goes.
// Also hands the player's mouse and keys the frame writer for the page line.
#pragma once
#include "viewer/authoring/Baget.h"
#include "viewer/player/PictureMouse.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

class QFrame;

namespace viewer {
class frmHelp;
}

namespace viewer::authoring {

class ShowTools;

// Where the preview of a measured side goes: dest in twips of the preview box (SW, SH its inner size, PW, PH
// its outer size), source in pixels of the frame picture (IW x IH); v is the side's fraction.
struct SidePreview {
    QRectF dest, source;
};
SidePreview SidePreviewRects(BagetSide side, double v, double SW, double SH, double PW, double PH, double IW,
                             double IH);

class DragGestures : public QObject, public MouseTools {
    Q_OBJECT
public:
    explicit DragGestures(frmHelp &form);

    void atRelease(MouseRules::DragInput &in) override;
    bool toolDrag(const MouseRules::DragResult &r, const MouseRules::Rect &sel, double x, double y) override;
    bool armedMove(double x, double y) override;

    // The background setting of the last selection rectangle against the reference rectangle (MagX, MagY,
    // RefPicW, RefPicH); "" while the reference is narrower than 1.
    QString GetRectSpec() const;
    const MouseRules::Rect &lastSelection() const { return m_last; }
    // The photo/print tool's moving frame (Shape2).
    QFrame *shape2() const { return m_shape2; }

private:
    ShowTools *tools() const;
    void measureSide(const MouseRules::Rect &sel);
    void takeBackground();
    bool cutRegion(const MouseRules::DragResult &r, const MouseRules::Rect &sel);
    frmHelp &m_form;
    MouseRules::Rect m_last;
    QFrame *m_shape2 = nullptr;
    QPointer<QObject> m_preview; // paints the measured sides into the side panel's preview box
};

} // namespace viewer::authoring
