/*
 * Turns the picture's drawn position and the last mouse point into script text. Positions are
 * divided by the picture area's height (PicBoxHeight) through frac, so left, top, width and height
 * all share one unit; each builder that divides by it returns "" while that height is not
 * positive. CollectWindow also keeps state: it appends numbered "$Frame" lines to
 * ViewerState::FrameBuffer, up to four.
 */
#include "viewer/authoring/Measures.h"

#include "viewer/ViewerState.h"
#include "viewer/authoring/ShowInsert.h"
#include "viewer/authoring/SpecNumber.h"
#include "viewer/player/ShowText.h"

namespace viewer {

namespace {
const QString kCrLf = QStringLiteral("\r\n");

QString frac(double v, double height)
{
    // Two decimals; 1000 twips of a 4000-high area gives 0.25.
    return SpecNumber(v / height, 2);
}
} // namespace

QString GetFrameSpec(const ViewerState &s)
{
    if (s.PicBoxHeight <= 0)
        return QString();
    const double h = s.PicBoxHeight;
    // Widths, too, are divided by the height, not by the width.
    QString setting = QStringLiteral("{R") + frac(s.PicLeft, h) + QLatin1Char(',') + frac(s.PicTop, h) +
                   QLatin1Char(',') + frac(s.PicWidth, h) + QLatin1Char(',') + frac(s.PicHeight, h);
    if (!s.BagetSpec.isEmpty())
        setting += QLatin1Char(',') + s.BagetSpec;
    return setting + QLatin1Char('}');
}

QString TwoWindowLines(const ViewerState &s, const QString &pageRef)
{
    if (s.PicBoxHeight <= 0)
        return QString();
    const double h = s.PicBoxHeight;
    const QString rest = QLatin1Char(',') + frac(s.PicTop, h) + QLatin1Char(',') + frac(s.PicWidth, h) +
                         QLatin1Char(',') + frac(s.PicHeight, h);
    const QString head = QStringLiteral("$Frame ") + pageRef.trimmed() + QStringLiteral(" {R");
    // The second window is the same rectangle shifted left by half the area's width: PicLeft 3000
    // and PicBoxWidth 4000 over height 4000 give left fractions 0.75 and 0.25.
    return head + frac(s.PicLeft, h) + rest + QStringLiteral(",Left}") + kCrLf + head +
           frac(s.PicLeft - s.PicBoxWidth / 2.0, h) + rest + QStringLiteral(",Right}") + kCrLf;
}

QString RectSpec(const QRectF &r, double originX, double originY, double unitX, double unitY)
{
    // A width unit below 1 or a height unit that is not positive gives "".
    if (unitX < 1 || unitY <= 0)
        return QString();
    // A background setting: the renderer reads its numbers between "|".
    return QLatin1Char('(') + SpecNumber((r.left() - originX) / unitX, 3) + QLatin1Char('|') +
           SpecNumber((r.top() - originY) / unitY, 3) + QLatin1Char('|') + SpecNumber(r.width() / unitX, 3) +
           QLatin1Char('|') + SpecNumber(r.height() / unitY, 3) + QStringLiteral("|1)");
}

QString CollectWindow(ViewerState &s, const QString &setting)
{
    if (setting.size() <= 2)
        return QString();
    // Lines collected so far, counted by their CR LF endings.
    const int n = int(s.FrameBuffer.count(kCrLf));
    QString tail;
    const QString name = PageRef(s, s.CurLine);
    if (n < 4 && !name.isEmpty()) {
        // The frame picture item starts at the last ",\"; the window number takes its place.
        int q = int(setting.lastIndexOf(QLatin1String(",\\"))) + 1;
        // q points at the backslash, so left(q-1) keeps what comes before the comma. Without ",\"
        // (or with one near the start) q becomes the length, and left drops only the closing "}".
        // For example "{R0.1,0.2,0.3,0.4}" as the first window becomes "$Frame " + name +
        // "{R0.1,0.2,0.3,0.4,1}".
        if (q < 5)
            q = int(setting.size());
        s.FrameBuffer += QStringLiteral("$Frame ") + name + setting.left(q - 1) + QLatin1Char(',') +
                         QString::number(n + 1) + QLatin1Char('}') + kCrLf;
        if (n + 1 >= 4)
            tail = kCrLf + QStringLiteral("There are four <$Frame> operators.") + kCrLf +
                   QStringLiteral("Use Add 4-frame window");
    }
    // The message lists the whole buffer even when nothing was added, because four lines are held
    // or the page has no name.
    return QStringLiteral("Window coordinates are placed into ClipBoard.") + kCrLf + kCrLf + s.FrameBuffer + tail;
}

QString ZoomPointSpec(const ViewerState &s)
{
    if (s.PicMouseX < 30 || s.PicMouseY < 30 || s.PicBoxWidth <= 0 || s.PicBoxHeight <= 0)
        return QString();
    return SpecNumber(s.PicMouseX / s.PicBoxWidth, 2) + QLatin1Char(',') + SpecNumber(s.PicMouseY / s.PicBoxHeight, 2);
}

QString ColorInfo(const ViewerState &s)
{
    return QStringLiteral("Background=") + s.BackSpec + kCrLf + QStringLiteral("Text color=") +
           QString::number(s.TextColorNo) + kCrLf + QStringLiteral("Border color=") + QString::number(s.TextFrameNo) +
           kCrLf;
}

} // namespace viewer
