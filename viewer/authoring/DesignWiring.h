// The design panel's frame alignment, text colour and background picture buttons, and the player's design keys
// (Alt+R, Ctrl+A, Ctrl+E, Ctrl+W, Ctrl+V, F2) handed to the authoring operations of the window.
#pragma once
#include <QImage>
#include <QObject>
#include <QString>

class QAction;
class QRect;

namespace viewer {
class frmHelp;
struct ViewerState;
enum class BagetAlign;
}

namespace viewer::authoring {

// The "$back=" value of a background picture the chooser returned (code character first): a picture of the
// backgrounds folder as "\" + its name, a typed path as it stands; "" when nothing was chosen.
QString BackPicturePath(const QString &chooserResult);

// The show script as the clipboard gets it: the notes tail after an empty line and "$Notes" when it has more
// than four characters.
QString ScriptForClipboard(const QString &script, const QString &notesTail);

class DesignWiring : public QObject {
    Q_OBJECT
public:
    explicit DesignWiring(frmHelp &form);

    // "Align by Baget", "Align by Picture", "Align by Window": nothing without a frame.
    void AlignBaget(BagetAlign align);
    // The text colour of the page, or of its title when a title governs it; -1 (no colour) only focuses.
    void ApplyColorOption(qint64 colour);
    void LvTxtColor_Click();
    // "Background Picture...": the chooser of the backgrounds folder's pictures, its choice as "$back=".
    void SetPageBackPicture(const QString &path);
    void LvBgrPict_Click();

    // Items 1 to 3 and 6 to 9 of the "Save..." menu.
    void SaveItem(int item);
    // The current image under the next numbered name (proposed in the save dialog).
    void QuickSaveImage();

    // The region (pixels of the picture box) kept as the cut-out; "Cut Picture" is enabled when it holds any.
    bool PrepareCut(const QRect &region);
    // "Cut Picture  (Ctrl-X)": the cut-out becomes the page picture, without its frame.
    void mnuCut_Click();
    QAction *mnsCut = nullptr;

private:
    frmHelp &m_form;
    QImage m_cut;
};

} // namespace viewer::authoring
