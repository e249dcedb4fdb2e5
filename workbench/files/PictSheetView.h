// The picture sheet laid over the pane's lists: thumbnails drawn by the sheet builder, the frame and marks the
// actions paint on it, its pop-up menu and keys. Sheet coordinates are twips, 15 to a pixel.
#pragma once
#include "workbench/files/PictActions.h"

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
    QImage &canvas() { return sheet; } // the drawn sheet, in pixels
    QMenu *popUp() const { return mnuPopUp; }

    // A new sheet from the builder: the drawn thumbnails and their list.
    void SetSheet(const QImage &drawn, const QString &thumbList);
    void RunAction(int code); // iPictAct := code, then the action routine

signals:
    void closed(); // Escape hid the sheet

protected:
    void paintEvent(QPaintEvent *) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void buildMenu(std::function<void()> print, std::function<void()> openWith);
    QImage sheet;
    std::unique_ptr<PictActions> acts;
    PictHost host;
    QMenu *mnuPopUp = nullptr;
};

} // namespace pictsheet
