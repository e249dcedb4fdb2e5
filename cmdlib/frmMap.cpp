#include "cmdlib/frmMap.h"

#include "cmdlib/CatalogReaders.h"
#include "cmdlib/ModuleState.h"
#include "cmdlib/LibRoutines.h"
#include "cmdlib/MapAliases.h"
#include "cmdlib/ucTable.h"
#include "controls/ucListBox.h"
#include "platform/forms/Twips.h"
#include "platform/modal/Modal.h"
#include "workbench/dialogs/frmMsDet.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QMimeData>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <memory>

namespace virmont {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// The kind combo opens the map's pick list instead of its own drop-down.
class PickCombo : public QComboBox {
public:
    PickCombo(QWidget *parent, std::function<void()> drop) : QComboBox(parent), drop(std::move(drop)) {}
    void showPopup() override { drop(); }

private:
    std::function<void()> drop;
};

constexpr int kSurfaceTwips = 30000 + 12000; // the scroll range plus a screen
} // namespace

frmMap::frmMap(QWidget *parent)
    : QDialog(parent), links([this](const QString &t, const QString &i) { return locate(t, i); })
{
    setWindowTitle(QStringLiteral("Query Draft"));
    resize(900, 600);
    auto *top = new QHBoxLayout;
    cmbTbl = new PickCombo(this, [this] { ShowPickList(); });
    cmbTbl->setFixedWidth(forms::TwipsToPixels(2775));
    top->addWidget(cmbTbl);
    cmdTbl = new QPushButton(QStringLiteral("OK"), this);
    cmdTbl->setEnabled(false);
    top->addWidget(cmdTbl);
    connect(cmdTbl, &QPushButton::clicked, this, &frmMap::PickListOk);
    auto *cmdLinks = new QPushButton(QStringLiteral("Links"), this);
    top->addWidget(cmdLinks);
    auto *cmdValid = new QPushButton(QStringLiteral("Refresh links"), this);
    top->addWidget(cmdValid);
    top->addStretch();
    connect(cmdLinks, &QPushButton::clicked, this, [this] { Links(); });
    connect(cmdValid, &QPushButton::clicked, this, &frmMap::RefreshLinks);

    viewport = new QScrollArea(this);
    surface = new MapSurface(this, viewport);
    surface->resize(forms::TwipsToPixels(kSurfaceTwips), forms::TwipsToPixels(kSurfaceTwips));
    viewport->setWidget(surface);
    auto *v = new QVBoxLayout(this);
    v->addLayout(top);
    v->addWidget(viewport, 1);

    txtTables = new ucListBox(this, ControlBuild::CommandLibrary);
    txtTables->hide();
    connect(txtTables, &ucListBox::DblClick, this, &frmMap::PickListDoubleClick);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (!txtTables->isHidden() && (!now || (now != txtTables && !txtTables->isAncestorOf(now)))) {
            txtTables->hide();
            cmbTbl->setEnabled(true);
        }
    });
}

void frmMap::ShowPickList()
{
    cmbTbl->setEnabled(false);
    txtTables->setGeometry(cmbTbl->x(), cmbTbl->y() + cmbTbl->height(), cmbTbl->width(), forms::TwipsToPixels(3000));
    txtTables->show();
    txtTables->raise();
    cmdTbl->setEnabled(true);
    txtTables->setFocus();
}

void frmMap::PickListDoubleClick()
{
    const QString line = txtTables->List(txtTables->ListIndex());
    if (line.isEmpty())
        return;
    AddBox(FixDots(line));
    surface->setFocus();
}

void frmMap::PickListOk()
{
    const QStringList pieces = (txtTables->getValue() + kCrLf).split(kCrLf);
    for (const QString &p : pieces)
        if (p.size() > 1)
            AddBox(p);
    cmdTbl->setEnabled(false);
}

frmMap::~frmMap() = default;

frmMap &MapWindow()
{
    thread_local std::unique_ptr<frmMap> window;
    if (!window)
        window = std::make_unique<frmMap>();
    return *window;
}

void frmMap::Display(QString &ss, QString &s_Obj, bool &b_Procs, QString &s_File, bool &b_Ora)
{
    ProcMode = b_Procs;
    MapFile = s_File;
    IsOracle = b_Ora;
    ObjectList = QString(ss).replace(QLatin1Char('|'), kCrLf);
    StartText = s_Obj;
    answer.clear();
    TableAliases = MapFile.size() >= 2 ? SyncAliasSection(MapFile, QString()) : QString();
    firstActivation();
    modal::ShowModal(this);
    b_Procs = ProcMode;
    if (answer.startsWith(QChar(1)))
        s_Obj = answer;
    unloadBoxes();
}

void frmMap::firstActivation()
{
    unloadBoxes();
    links.Clear();
    NextBoxX = 250;
    NextBoxY = 200;
    cmbTbl->clear();
    cmbTbl->addItem(ProcMode ? QStringLiteral("Procedures") : QStringLiteral("Tables"));
    txtTables->Text(ObjectList);
    // Drafts ("MAP{") are read by the drafts reader; a plain name opens its box.
    if (!StartText.isEmpty() && !StartText.left(4).toUpper().startsWith(QLatin1String("MAP{")))
        AddBox(StartText);
}

void frmMap::unloadBoxes()
{
    qDeleteAll(boxes);
    boxes.clear();
    links.Clear();
    CurBox = 0;
    CurLink = 0;
}

QString frmMap::TableFields(const QString &name) const
{
    const std::optional<ado::Connection> &conn = Module().SharedConn;
    if (!conn)
        return QString();
    const QString sql = TableStatement(name, IsOracle);
    const CatalogRead r = ReadFieldLines(*conn, sql, false, kCrLf);
    if (!r.hasRecordset)
        return r.error.isEmpty() ? QStringLiteral("Error: in statement ") + sql : QString();
    return r.text;
}

void frmMap::AddBox(const QString &name)
{
    for (ucTable *b : std::as_const(boxes))
        if (b->Title() == name) {
            b->setVisible(true);
            return;
        }
    auto *box = new ucTable(surface);
    if (ProcMode)
        box->setMultiSelect(false);
    box->setVisible(true);
    box->setTitle(name);
    box->setList(ProcMode ? QStringLiteral("   Procedure:\r\n") + name + QStringLiteral(" called\r\n") + name
                                + QStringLiteral(" calls\r\nUse Dbl_CLick\r\nto view text.\r\n")
                          : TableFields(name));
    box->MoveT(NextBoxX, NextBoxY);
    wireBox(box);
    boxes.append(box);
    NextBoxX += box->WidthT() + 100;
    if (NextBoxX > 7500) {
        NextBoxY += 2000;
        NextBoxX = 350;
    }
}

int frmMap::indexOf(const ucTable *box) const { return int(boxes.indexOf(box)); }

void frmMap::wireBox(ucTable *box)
{
    connect(box, &ucTable::BoxMove, this, [this, box](double x, double y) { moveBox(box, x, y); });
    connect(box, &ucTable::ItemMove, this, [this, box] {
        links.EraseBoxLinks(box->Title());
        links.RedrawLinks();
        surface->update();
    });
    connect(box, &ucTable::ExitControl, this, [this, box] { CurBox = indexOf(box) + 1; });
    connect(box, &ucTable::EnterControl, this, [this, box] {
        CurBox = indexOf(box) + 1;
        links.RedrawLinks();
        surface->update(); // the current box's links turn green
    });
    connect(box, &ucTable::OpenClick, this, [this, box] {
        answer = QString(QChar(1)) + QStringLiteral("Open:") + box->Title();
        hide();
    });
    connect(box, &ucTable::DelPressed, this, [this, box] { DeleteBox(indexOf(box)); });
    connect(box, &ucTable::RelPressed, this, [this, box](const QString &word) {
        CurBox = indexOf(box) + 1;
        if (IsOracle) {
            OracleLinks(box->Title(), word, context());
            box->setFocus();
        } else {
            Links(word);
        }
        surface->update();
    });
    connect(box, &ucTable::NewLink, this, [this](const QString &from, const QString &to) {
        links.AddLink(from, to);
        surface->update();
    });
    connect(box, &ucTable::StartofDrag, this, [this](double x, double y) {
        DragStart = DragLast = QPointF(x, y);
        DragActive = true;
    });
    connect(box, &ucTable::StopofDrag, this, [this] {
        DragActive = false;
        links.RedrawLinks();
        surface->update();
    });
    connect(box, &ucTable::DblClick, this, [this, box] { showObject(box); });
}

void frmMap::showObject(ucTable *box)
{
    frmMsDet form;
    QString master = ObjectList;
    QString word = box->Title();
    long pos = 0;
    if (ProcMode) {
        bool numeric = false;
        pos = box->property("Tag").toString().toLong(&numeric);
        if (!numeric)
            pos = -1;
    }
    const long n = form.Display(master, ProcMode ? 2 : 1, word, IsOracle, pos);
    if (ProcMode)
        box->setProperty("Tag", QString::number(n));
}

void frmMap::LinkClicked(int k, qint64 t)
{
    if (!ProcMode)
        return;
    if (LastClickTime >= 0 && t - LastClickTime < 300 && LastClickLink == k) {
        LastClickTime = -1;
        QString from, to, item;
        if (!SplitEndpoint(links.Link(k).sStart, &from, &item))
            return;
        to = links.Link(k).sEnd;
        SplitEndpoint(to, &to, &item);
        frmMsDet form;
        form.Display(from, 6, to, IsOracle, 0);
        return;
    }
    LastClickTime = t;
    LastClickLink = k;
}

void frmMap::moveBox(ucTable *box, double xTek, double yTek)
{
    const QPointF p = surface->mapFromGlobal(QCursor::pos());
    const auto place = tablebox::MovePlace(QPointF(forms::PixelsToTwips(p.x()), forms::PixelsToTwips(p.y())), xTek, yTek);
    if (!place)
        return;
    links.EraseBoxLinks(box->Title());
    box->MoveT(place->x(), place->y());
    links.RedrawLinks();
    surface->update();
}

std::optional<FieldPlace> frmMap::locate(const QString &title, const QString &item) const
{
    for (const ucTable *b : boxes)
        if (b->Title() == title) {
            FieldPlace p;
            if (b->GetXY(item, &p))
                return p;
            return std::nullopt;
        }
    return std::nullopt;
}

LinkDiscoveryContext frmMap::context()
{
    LinkDiscoveryContext c;
    c.procedures = ProcMode;
    c.isOracle = IsOracle;
    c.refreshing = Refreshing;
    c.objectList = ObjectList;
    c.addBox = [this](const QString &n) { AddBox(n); };
    c.drawLink = [this](const QString &f, const QString &t) { links.AddLink(f, t); };
    c.chooseTables = [this](const QStringList &tables) -> std::optional<QStringList> {
        if (chooseTables)
            return chooseTables(tables);
        frmMsDet form;
        QString master = tables.join(kCrLf);
        QString word = QStringLiteral("Filtr") + QChar(1);
        if (form.Display(master, 1, word, IsOracle, 0) < 1)
            return std::nullopt;
        return word.split(kCrLf, Qt::SkipEmptyParts);
    };
    return c;
}

void frmMap::Links(const QString &field)
{
    if (CurBox < 1 || CurBox > boxes.size() || boxes.at(CurBox - 1)->isHidden())
        return;
    ucTable *box = boxes.at(CurBox - 1);
    box->bLinked = true;
    DiscoverLinks(box->Title(), field, context());
    if (!ProcMode)
        box->setFocus();
    surface->update();
}

void frmMap::RefreshLinks()
{
    if (boxes.isEmpty())
        return;
    const int cur = CurBox;
    QStringList selected;
    for (int i = 1; i <= links.LinkCount(); ++i)
        if (links.Link(i).Selected)
            selected << links.Link(i).sStart + QLatin1Char(' ') + links.Link(i).sEnd;
    Refreshing = true;
    links.Clear();
    for (int i = 0; i < boxes.size(); ++i)
        if (!boxes.at(i)->isHidden()) {
            CurBox = i + 1;
            Links();
        }
    for (int i = 1; i <= links.LinkCount(); ++i)
        if (selected.contains(links.Link(i).sStart + QLatin1Char(' ') + links.Link(i).sEnd))
            links.Link(i).Selected = true;
    Refreshing = false;
    CurBox = cur;
    links.RedrawLinks();
    surface->update();
}

void frmMap::DeleteLink(int index)
{
    links.DeleteLink(index);
    surface->update();
}

void frmMap::DeleteBox(int index)
{
    ucTable *box = boxes.value(index);
    if (!box)
        return;
    box->setVisible(false);
    box->bLinked = false;
    if (std::none_of(boxes.cbegin(), boxes.cend(), [](const ucTable *b) { return !b->isHidden(); })) {
        ClearMap();
        return;
    }
    links.DeleteBoxLinks(box->Title());
    links.RedrawLinks();
    surface->update();
}

void frmMap::ClearMap()
{
    unloadBoxes();
    NextBoxX = 250;
    NextBoxY = 200;
    surface->update();
}

MapSurface::MapSurface(frmMap *map, QWidget *parent) : QWidget(parent), map(map)
{
    setAcceptDrops(true); // for the feedback line of a field dragged over it
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
}

void MapSurface::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.scale(1.0 / forms::TwipsPerPixel, 1.0 / forms::TwipsPerPixel);
    std::optional<QRectF> current;
    if (const ucTable *b = map->Box(map->CurBox - 1))
        current = QRectF(b->LeftT(), b->TopT(), b->WidthT(), b->HeightT());
    MapLinkTable &t = map->LinkTable();
    for (int i = 1; i <= t.LinkCount(); ++i) {
        const LinkRecord &r = t.Link(i);
        if (r.Erased)
            continue;
        p.setPen(QPen(t.Colour(i, current), 0));
        const LinkLines l = RouteLines(r);
        p.drawLines(l.legs, 3);
        p.drawLines(l.arrow, 2);
    }
    if (map->DragActive && map->DragLast != map->DragStart) {
        p.setPen(QPen(QColor(0, 255, 255), 0));
        p.drawLine(map->DragStart, map->DragLast);
    }
}

void MapSurface::mouseReleaseEvent(QMouseEvent *e)
{
    MapLinkTable &t = map->LinkTable();
    if (e->button() == Qt::RightButton || t.LinkCount() < 1)
        return;
    const int k = t.HitTest(forms::PixelsToTwips(e->position().x()), forms::PixelsToTwips(e->position().y()));
    if (k < 1)
        return;
    map->CurLink = k;
    map->CurBox = 0;
    t.Link(k).Selected = !t.Link(k).Selected;
    update();
    map->LinkClicked(k, qint64(e->timestamp()));
}

void MapSurface::dragEnterEvent(QDragEnterEvent *e)
{
    if (e->mimeData()->hasText())
        e->acceptProposedAction();
}

// The feedback line follows the pointer over the surface, outside its left strip.
void MapSurface::dragMoveEvent(QDragMoveEvent *e)
{
    e->acceptProposedAction();
    const QPointF p(forms::PixelsToTwips(e->position().x()), forms::PixelsToTwips(e->position().y()));
    if (map->DragActive && p.x() >= 100) {
        map->DragLast = p;
        update();
    }
}

// Parameter boxes are not made here: a drop on the bare surface makes no link.
void MapSurface::dropEvent(QDropEvent *e) { e->ignore(); }

} // namespace virmont
