// The schema map's parameter boxes: made by a drop on the surface, moved by their text, edited in the map's
// editor, deleted by their Delete key. Box k is the end "_Param." k of its link.
#include "cmdlib/frmMap.h"

#include "cmdlib/ucParam.h"
#include "cmdlib/ucTable.h"
#include "controls/ucEditor.h"
#include "platform/forms/Twips.h"

#include <QApplication>
#include <QCursor>
#include <QScrollBar>

namespace virmont {

using forms::PixelsToTwips;
using forms::TwipsToPixels;

namespace {
// Link end name of parameter box k, where k is its 0-based index in params; box 2 ends "_Param.2".
QString paramEnd(int k) { return QStringLiteral("_Param.") + QString::number(k); }
} // namespace

// Gives box k's field place when item is a number naming a box. params.value yields null for an
// index out of range, so any other item gives nullopt.
std::optional<FieldPlace> frmMap::paramPlace(const QString &item) const
{
    bool ok = false;
    const int k = item.toInt(&ok);
    const ucParam *box = ok ? params.value(k) : nullptr;
    if (!box)
        return std::nullopt;
    FieldPlace p;
    box->GetXY(&p);
    return p;
}

// Deletes the box widgets and empties the list; the links ending at them are not touched here.
void frmMap::clearParams()
{
    qDeleteAll(params);
    params.clear();
}

// Adds a box at the drop point and links it from the dropped field to "_Param." n, where n is its
// index. Boxes leave params only through clearParams; a deletion only hides the box, so n stays
// valid. A drop at or left of the drag start puts the box's right edge at x.
void frmMap::DropParam(const QString &text, double x, double y)
{
    CancelLinkSource();
    const int n = ParamBoxCount();
    auto *box = new ucParam(surface);
    params.append(box);
    if (x <= DragStart.x())
        box->MoveT(x - box->WidthT(), y);
    else
        box->MoveT(x, y);
    box->show();
    box->raise();
    QString title = text;
    if (ProcMode)
        title = QStringLiteral("Put comments here.");
    else if (text.indexOf(QLatin1Char('.')) > 0)
        // The parameter is named after the field, also behind an owner and a table.
        title = QStringLiteral(" AND ") + text + QStringLiteral("=@") + text.mid(text.lastIndexOf(QLatin1Char('.')) + 1);
    box->setTitle(title);
    box->sLinkTbl = text;
    const int k = links.AddLink(text, paramEnd(n));
    // If AddLink makes no link, iLinkIndx keeps its old value.
    if (k > 0)
        box->iLinkIndx = k;
    // Each handler captures the box pointer and looks up its current index only when the handler
    // is called.
    connect(box, &ucParam::BoxMove, this, [this, box](double xTek, double yTek) { moveParam(box, xTek, yTek); });
    connect(box, &ucParam::DblClick, this, [this, box] { EditParam(int(params.indexOf(box))); });
    connect(box, &ucParam::DelPressed, this, [this, box] { DeleteParam(int(params.indexOf(box))); });
    surface->update();
}

// Places the box from the cursor's surface position in twips and the grab offsets; when MovePlace
// gives no place the box stays put. The box's link is marked Dirty before the redraw so the line
// follows the box.
void frmMap::moveParam(ucParam *box, double xTek, double yTek)
{
    const QPointF p = surface->mapFromGlobal(QCursor::pos());
    const auto place = tablebox::MovePlace(QPointF(PixelsToTwips(p.x()), PixelsToTwips(p.y())), xTek, yTek);
    if (!place)
        return;
    box->MoveT(place->x(), place->y());
    QApplication::processEvents();
    if (box->iLinkIndx >= 1 && box->iLinkIndx <= links.LinkCount())
        links.Link(box->iLinkIndx).Dirty = true;
    links.RedrawLinks();
    surface->update();
}

// Opens the shared map editor with box k's text, keeping k in the editor's Tag property. The
// editor's width is the surface width less 200 twips, and never below 0.
void frmMap::EditParam(int k)
{
    ucParam *box = params.value(k);
    if (!box)
        return;
    // The editor opens at the visible corner of the surface.
    const double left = hs->value() + 50;
    const double top = vs->value() + 50;
    ucEdt->setGeometry(TwipsToPixels(left), TwipsToPixels(top), std::max(0, surface->width() - TwipsToPixels(200)),
                       TwipsToPixels(2000));
    ucEdt->Text(box->Title());
    ucEdt->setProperty("Tag", QString::number(k));
    ucEdt->show();
    ucEdt->raise();
    ucEdt->setFocus();
}

// Hides the box instead of deleting it, so later boxes keep their indexes and their "_Param."
// ends. Only the first link ending at the box is deleted. paramLinksChanged then looks up every
// box's link again by its end.
void frmMap::DeleteParam(int k)
{
    ucParam *box = params.value(k);
    if (!box)
        return;
    box->hide();
    for (int i = 1; i <= links.LinkCount(); ++i)
        if (links.Link(i).sEnd == paramEnd(k)) {
            links.DeleteLink(i);
            break;
        }
    paramLinksChanged();
    links.RedrawLinks();
    surface->update();
}

// Makes the link again for each visible box from its stored table. It then updates the link
// numbers without hiding any box.
void frmMap::relinkParams()
{
    for (int k = 0; k < params.size(); ++k)
        if (!params.at(k)->isHidden())
            links.AddLink(params.at(k)->sLinkTbl, paramEnd(k));
    paramLinksChanged(false);
}

// Sets each box's iLinkIndx to the first link ending at "_Param." k, or to 0 when there is none.
// With hideOrphans, a box that had a link and now has none is hidden; a box that never had one
// stays visible.
void frmMap::paramLinksChanged(bool hideOrphans)
{
    for (int k = 0; k < params.size(); ++k) {
        ucParam *box = params.at(k);
        int found = 0;
        for (int i = 1; i <= links.LinkCount() && !found; ++i)
            if (links.Link(i).sEnd == paramEnd(k))
                found = i;
        if (hideOrphans && !found && box->iLinkIndx > 0)
            box->hide(); // its link was deleted
        box->iLinkIndx = found;
    }
}

} // namespace virmont
