// The schema map window: boxes of tables or procedures on a scrollable surface, the links between them found in
// the catalogue or made by hand, and one object handed back to the caller. One per thread; its state outlives
// each Display, its boxes do not.
#pragma once
#include "cmdlib/LinkDiscovery.h"
#include "cmdlib/MapLinks.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QScrollArea;
class ucListBox;

namespace virmont {

class ucTable;
class MapSurface;

class frmMap : public QDialog {
    Q_OBJECT
public:
    explicit frmMap(QWidget *parent = nullptr);
    ~frmMap() override;

    // ss: the objects ("|" or CR LF between them); s_Obj: start text in, "\x01Open:" + title out when a box
    // asked to be opened; b_Procs: the map kind.
    void Display(QString &ss, QString &s_Obj, bool &b_Procs, QString &s_File, bool &b_Ora);

    // Places the box of an object, or shows its hidden box again.
    void AddBox(const QString &name);
    // "Links": the links of the current box (field as for DiscoverLinks).
    void Links(const QString &field = QString());
    void RefreshLinks();
    void DeleteLink(int index);
    void DeleteBox(int index);
    void ClearMap();
    // The box text of a table: its field names, each followed by CR LF.
    QString TableFields(const QString &name) const;
    // A click on link k at time t (ms): in a procedure map two clicks within 300 ms show both texts.
    void LinkClicked(int k, qint64 t);

    int TableBoxCount() const { return int(boxes.size()); }
    ucTable *Box(int index) const { return boxes.value(index); }
    MapLinkTable &LinkTable() { return links; }
    MapSurface *Surface() const { return surface; }
    QScrollArea *Viewport() const { return viewport; }
    QComboBox *KindCombo() const { return cmbTbl; }
    ucListBox *PickList() const { return txtTables; }
    QPushButton *PickOk() const { return cmdTbl; }
    // The pick list under the kind combo; "OK" places the chosen objects (or the current one).
    void ShowPickList();
    void PickListOk();
    void PickListDoubleClick();

    QString ObjectList;
    QString StartText;
    bool ProcMode = false;
    bool IsOracle = false;
    QString MapFile;
    QString TableAliases; // permanent aliases of the map file's check page, one per line
    bool Refreshing = false;
    double NextBoxX = 250;
    double NextBoxY = 200;
    int CurBox = 0;
    int CurLink = 0;
    // A field drag over the surface: its start and last point (twips); drawn while dragActive.
    QPointF DragStart;
    QPointF DragLast;
    bool DragActive = false;
    qint64 LastClickTime = -1;
    int LastClickLink = 0;
    // Answers the Oracle table choice; the default asks in the library's master-detail window.
    std::function<std::optional<QStringList>(const QStringList &)> chooseTables;

private:
    void firstActivation();
    void unloadBoxes();
    void wireBox(ucTable *box);
    int indexOf(const ucTable *box) const;
    void moveBox(ucTable *box, double xTek, double yTek);
    void showObject(ucTable *box);
    LinkDiscoveryContext context();
    std::optional<FieldPlace> locate(const QString &title, const QString &item) const;

    QComboBox *cmbTbl = nullptr;
    QPushButton *cmdTbl = nullptr;
    ucListBox *txtTables = nullptr;
    QScrollArea *viewport = nullptr;
    MapSurface *surface = nullptr;
    QList<ucTable *> boxes;
    MapLinkTable links;
    QString answer;
};

// The drawing surface: links painted from their records under the boxes, at the scroll offset.
class MapSurface : public QWidget {
    Q_OBJECT
public:
    MapSurface(frmMap *map, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dragMoveEvent(QDragMoveEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    frmMap *map;
};

// The calling thread's map window.
frmMap &MapWindow();

} // namespace virmont
