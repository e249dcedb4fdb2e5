// The show tools of the viewer window: pointer editing, thumbnails, show copies and sizes, pictures to the
// clipboard and posters, added to the window's menus; the player's run-through hands its pages to them.
#pragma once
#include <QObject>
#include <QPointF>
#include <QString>

class QCheckBox;
namespace forms {
class PictureBox;
}
namespace viewer {
class frmHelp;
}

namespace viewer::authoring {

class BagetSidesPanel;
class PointerPanelFrame;

class ShowTools : public QObject {
    Q_OBJECT
public:
    explicit ShowTools(frmHelp &form);

    PointerPanelFrame &panel() { return *m_panel; }
    BagetSidesPanel &sides() { return *m_sides; }
    // "Measure Baget sides".
    void mnuSides_Click();
    // The favourites chooser for kind 0 (saved), 1 (recent), 2 (frames) or 4 (the pointer panel's text colours),
    // its choice applied.
    void ApplyFavourite(int kind);
    void lvSide_Click();
    // The background picture chooser (favourites kind 3): "\name" of the backgrounds folder, a typed name, or "".
    QString PickBackgroundPicture();
    // "From Screen": only while a page line is on show; shows or hides the palette box.
    void chkScreen_Click();
    void ShowPaletteBox();
    // "From Screen": the colour under (x, y) twips of the page becomes its background; the panel is shown again.
    void PickFromScreen(double x, double y);
    QCheckBox *chkScreen() const { return m_chkScreen; }
    forms::PictureBox *pic5() const { return m_pic5; }
    const QString &pic5Tag() const { return m_pic5Tag; }

    void mnPtrAdd_Click();
    void mnPtrAddPic_Click();
    void mnPtrEdt_Click();
    void mnPtrManual_Click();
    void mnPtrDel_Click();
    // "Show Pointers one by one  (Ctrl-P)": in design mode the page's pointers become one step each.
    void mnPobo_Click();
    // The pointer panel's "Set font name" and "Open Picture file".
    void cmdFile_Click();
    void cmdOp1_Click();
    // Thumbnails of the whole show (all: made again where they exist).
    void MakeThumbs(bool all);
    // "Copy\\Move Show files as CD image..." (the destination asked for) and "Measure all Picture Show files size".
    void mnuMoveShow_Click();
    void MeasureShow();
    void mnClpSavPic_Click();
    void mnClpSavScr_Click();
    void mnClpGetPic_Click();
    // "Save current image..." (kind 0: the page picture as drawn, then opened for painting) and "Save whole
    // picture..." (kind 1: the picture box); bitmaps under a name that never overwrites. The written file.
    QString SavePictureAs(int kind);
    // "Save current image for WEB...": the drawn picture as a JPG (an existing file is left alone).
    void SaveImageForWeb();
    // "Run MSPaint": the show paused, the picture editor started.
    void RunMSPaint();
    // The editor named by "PaintEditor:" in Settings.txt (a command line; the file, when given, is its last
    // argument), else the desktop's application for the file. False when nothing could be started.
    static bool StartPaint(const QString &file);

protected:
    // Keys on the page move and zoom a picture pointer's crop; a click on the page moves the pointer's point.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void preview();
    bool PageLineOnShowHere() const;
    double pageNaturalWidth(); // twips; 0 when unknown
    frmHelp &m_form;
    PointerPanelFrame *m_panel;
    BagetSidesPanel *m_sides;
    QCheckBox *m_chkScreen = nullptr;
    forms::PictureBox *m_pic5 = nullptr;
    QString m_pic5Tag = QStringLiteral("0"); // the palette's colour; "0" until one is picked
};

} // namespace viewer::authoring
