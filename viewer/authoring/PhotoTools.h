// The viewer window's picture tools: the "Rotate Left" and "Rotate Right" buttons on the show's button bar
// with the page's running turn, and the photo and print tool (the "Photo size..." menu, the panel Fram2 and the
// keys the player hands to it).
#pragma once
#include "viewer/authoring/PhotoLayout.h"

#include <QImage>
#include <QObject>
#include <QString>

class QAction;
class QPushButton;

namespace viewer {
class Fram2;
class frmHelp;
struct PageBackground;
}

namespace viewer::authoring {

class PhotoTools : public QObject {
    Q_OBJECT
public:
    explicit PhotoTools(frmHelp &form);

    // Turn the page's picture a quarter left or right; nothing while the pointer panel is open.
    void cmdRotL_Click();
    void cmdRotR_Click();
    // Turns the page's picture by the angle more than its present turn and redraws the page when it changed.
    void RotateByAngle(const QString &angleText);

    // "Photo size...": the paper presets; a choice lays the page out and opens the panel.
    void ofSize();
    void SetPrintSize(PaperPreset preset);
    // The start's "/pic:N": 1 photo 15x10, 2 CD cover, 3 A4; other numbers open nothing.
    void StartPreset(int number);
    // "Print Picture(s)...": fitted on A4, zoomed over up to four pages, or this and the next pictures.
    void mnuPrintPic_Click();
    void PrintPictureFitted();
    void AskPrintZoom();
    void PrintSeveralPictures();
    void ResetPrintLayout();
    // 0 draws the layout, 1 to 5 align or fit first; with PanelBusy, 100 prints and any other mode composes
    // the page to save (kept in composed()).
    void DrawPrintLayout(int mode);
    // Kind 3 offers the page's pointer items for removal; the others draw them where the layout goes.
    void HandlePrintItems(int kind);
    // "Size X*Y...": a page of any size; junk answers are refused with a message.
    void AskPhotoSize();
    // "Open A4 format picture": the blank A4 sheet as the page picture; nothing when the program has none.
    void mnuA4opn_Click();
    void cmPrint_Click();
    void cmSave_Click();
    void cmExit_Click();
    // The page as the last save composed it.
    const QImage &composed() const { return m_composed; }

    QPushButton *cmdRotL = nullptr;
    QPushButton *cmdRotR = nullptr;
    QAction *mnu_Size = nullptr;
    QAction *mnuPrintPic = nullptr;
    QAction *mnuA4opn = nullptr;
    Fram2 *fram2 = nullptr;

private:
    bool pointerPanelOpen() const;
    void wireHooks();
    void step(LayoutStep kind, int shift);
    void pullState();
    void pushState();
    // The frame, the outline again over it, the pointer items and the margin mark over the drawn layout.
    void DrawLayoutOverlays(const LayoutGeometry &g);
    void DrawItemsOnLayout();
    QImage ComposedWithItems(const QImage &page, double pictureWidthTwips);
    frmHelp &m_form;
    QImage m_composed;
};

} // namespace viewer::authoring
