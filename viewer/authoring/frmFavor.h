// The favourites chooser: a modal window listing background colours, background pictures, text colour pairs
// and frames as drawn samples; the author picks one and the window returns it as a coded text.
#pragma once
#include "viewer/authoring/Favourites.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QTimer>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

namespace viewer::authoring {

class FavSampleView;

class frmFavor : public QDialog {
    Q_OBJECT
public:
    explicit frmFavor(QWidget *parent = nullptr);
    ~frmFavor() override;

    // Fills the lists from input and FavourProp.txt of the program folder, shows the window modally and returns
    // the choice ("" when cancelled). img: the page picture (picture parts are cut from it); folder: the show's.
    QString Display(const QString &input, const QImage &img, const QString &folder);
    // The same start without showing the window (the window then shows with show()).
    void Prepare(const QString &input, const QImage &img, const QString &folder);

    FavList shownList() const { return m_shown; }
    const FavLists &lists() const { return m_lists; }
    QString FavResult;

    QRadioButton *optBackColor, *optBackPic, *optTxtColor, *optBaget;
    FavSampleView *pic;
    QScrollBar *vs;
    QLineEdit *txtFile;
    QPushButton *cmdDir, *cmdSave, *cmdOk, *cmdCancel;
    QTimer tmr;

    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdSave_Click();
    void cmdDir_Click();

private:
    friend class FavSampleView;
    void showList(FavList list);
    QString listText(FavList list) const;
    void select(int index);
    void updateScroll();

    FavLists m_lists;
    FavList m_shown = FavList::BackColor;
    QImage m_image;
    QString m_folder;
    int m_chosen = 0; // sample under the highlight, 0 = none
};

// The sample area: draws only the rows in view (from the scroll bar's row on); grid pictures are decoded at
// their cell size once and kept.
class FavSampleView : public QWidget {
    Q_OBJECT
public:
    explicit FavSampleView(frmFavor *owner);
    // Twips of the area's own coordinates (the scroll offset included) under a pixel point.
    double TopTwips() const;
    void clearCache() { m_cells.clear(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QImage cellPicture(const QString &entry);
    frmFavor *m_owner;
    QHash<QString, QImage> m_cells;
};

} // namespace viewer::authoring
