// The thumbnail strip as the viewer window shows it: building it by running the interpreter in strip mode,
// selecting entries with mouse and keys, opening one, moving a page with Ctrl and an arrow key, the windows of
// 113 entries, the "Picture Line" pop-up and the strip's closing when the page box gets the focus again.
// The cells themselves are the renderer's (render::ThumbStrip); this class works on the state and those widgets.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QMenu;
class QPushButton;
class QWidget;

namespace forms {
class PictureBox;
}
namespace viewer::render {
class ThumbStrip;
}

namespace viewer {

struct ViewerState;
class ShowPlayer;
class ShowControl;

// Where 1-based position p of the script lands after MoveScriptBlock moved srcStart..srcEnd-1 (same bounds
// rules; the script was `length` long): the text at p keeps its place in the show.
qint64 MovedPosition(qint64 p, qint64 srcStart, qint64 srcEnd, qint64 dstStart, qint64 dstEnd, qint64 length);
// Where position p of scriptBefore lands once every line equal to one of `removed` was taken out.
qint64 PositionAfterRemoval(const QString &scriptBefore, qint64 p, const QStringList &removed);

class StripWindow : public QObject {
    Q_OBJECT
public:
    StripWindow(ViewerState &state, ShowPlayer &player, ShowControl &control, forms::PictureBox &pic,
                QWidget *window);
    ~StripWindow() override;

    // The renderer's strip; null when the window draws pages without one.
    std::function<render::ThumbStrip *()> strip;
    // Milliseconds of a steady clock, for the middle-button drag's pace.
    std::function<qint64()> tickCount;
    // The button bar was hidden (the window mirrors it).
    std::function<void()> barChanged;

    void BuildThumbStrip();
    // The page box got the focus: closes the strip unless it was just opened.
    void pic_GotFocus();
    // pic1, vs1 and the paging buttons hidden.
    void Close();

    void pic1_MouseDown(int button, int shift, double x, double y);
    void pic1_MouseUp(int button, int shift, double x, double y);
    void pic1_MouseMove(int button, int shift, double x, double y);
    void pic1_KeyDown(int keyCode, int shift);
    void pic1_KeyPress(int keyAscii);
    void pic1_DblClick();
    void vs1_Change();
    void cm1Up_Click();
    void cm1Dwn_Click();
    // mode 1: the entry's path to the clipboard; 2: path and comment as the tooltip; 3: ScriptPos to its line.
    void StripEntryAction(long index, int mode);

    // "Picture Line" items.
    void mnuPLAdd_Click();
    void mnuPLCut_Click();
    void mnuPLRef_Click();
    void mnuPLclpb_Click();

    // The window's "Picture Line" menu, popped up by a right click on an entry; its items run the operations above.
    void setPictureLineMenu(QMenu *menu) { m_menu = menu; }
    QMenu *pictureLineMenu() const { return m_menu; }
    QPushButton *upButton() const { return m_up; }
    QPushButton *downButton() const { return m_down; }
    // The framed entry (1-based), 0 when none.
    long SelectedIndex() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    render::ThumbStrip *currentStrip();
    void attach(render::ThumbStrip &strip);
    void drawFrame(bool erase);
    void movePage(long source, long target, int savedPos);
    // After MoveScriptBlock: the script is changed and the entries' positions are collected again.
    void collectPositions();
    void dragStep(double y);
    void placeButtons();

    ViewerState &s;
    ShowPlayer &m_player;
    ShowControl &m_control;
    forms::PictureBox &m_pic;
    QWidget *m_window;
    render::ThumbStrip *m_attached = nullptr;
    QMenu *m_menu = nullptr;
    QPushButton *m_up = nullptr;
    QPushButton *m_down = nullptr;
    bool m_ctrlKey = false;   // the key being handled came with Ctrl alone
    bool m_windowFull = false; // the build stopped at the window's last entry: more pages follow it
    long m_moves = 0;          // pages moved so far
    qint64 m_pressTick = 0;
    double m_pressY = 0;
};

} // namespace viewer
