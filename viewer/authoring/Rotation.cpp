/*
 * Works out and applies a turn of the current page's picture. NextRotation adds the requested
 * angle to the last turn recorded for the same page in a "line|angle" state string, wraps the sum
 * and decides whether to ask, while RotationAnswer reads the typed reply. RotateByAngle runs the
 * sequence: stop the show timer, compute the step, ask if needed, reload the unturned picture when
 * required, turn it with TurnPicture and record both the state and the "$Angle=" option.
 * TurnPicture works on a copy shrunk by RotationSizeFactor and turns it into a box with swapped
 * sides.
 */
#include "viewer/authoring/Rotation.h"

#include "platform/modal/Modal.h"
#include "platform/text/TextHelpers.h"
#include "viewer/ModBas.h"
#include "viewer/ViewerState.h"
#include "viewer/authoring/PageLineEdit.h"
#include "viewer/player/ShowFiles.h"
#include "viewer/player/ShowText.h"
#include "viewer/render/PageRules.h"
#include "viewer/authoring/SpecNumber.h"

#include <cmath>

namespace viewer {

double RotationSizeFactor(double pictureWidth, double pictureHeight, double screenWidth)
{
    // A zero, negative or NaN screen width keeps the full size.
    if (!(screenWidth > 0))
        return 1;
    // Example: a 4000 by 3000 picture on a 1600-wide screen gives k 2.5 and factor 0.5; at 6000
    // wide, k is 3.75 and the factor 0.35.
    const double k = std::max(pictureWidth, pictureHeight) / screenWidth;
    if (k <= 2)
        return 1;
    return k <= 3 ? 0.5 : 0.35;
}

QSize RotationWorkSize(double pictureWidth, double pictureHeight, double factor)
{
    return QSize(static_cast<int>(std::lround(pictureWidth * factor)), static_cast<int>(std::lround(pictureHeight * factor)));
}

QSize QuarterTurnBox(const QSize &work)
{
    return work.transposed();
}

QString AngleText(double angle)
{
    return SpecNumber(angle, 6);
}

RotationStep NextRotation(const QString &rotationState, const QString &curLine, const QString &angleText)
{
    RotationStep step;
    QString state = rotationState;
    // The state counts only when it contains the current line followed by '|'; an empty current
    // line always starts afresh.
    if (curLine.isEmpty() || !state.contains(curLine + QLatin1Char('|')))
        state.clear(); // a turn recorded for another page does not count
    step.angle = vb::Val(angleText);
    step.angleText = angleText;
    // A first turn of a page returns the requested angle as it is and never asks.
    if (state.isEmpty())
        return step;
    // The text after the last '|' is the earlier turn. Example: state "a.jpg|90" with "90"
    // requested gives previous "90" and a sum of 180.
    step.previous = state.mid(state.lastIndexOf(QLatin1Char('|')) + 1);
    double sum = vb::Val(step.previous) + step.angle;
    // One wrap into range: 270 plus 180 gives 450, then 90, and a sum under one degree either way
    // becomes 0. Exactly 360 is left as it is.
    if (sum < 0)
        sum += 360;
    if (sum > 360)
        sum -= 360;
    if (std::abs(sum) < 1)
        sum = 0;
    step.angle = sum;
    step.angleText = AngleText(sum);
    // A substring test against the pattern: totals whose text is "90", "-90" or "0" go through
    // without the question.
    step.ask = !QStringLiteral("|90|-90|").contains(step.angleText);
    return step;
}

std::optional<QString> RotationAnswer(const QString &answer)
{
    if (answer.isEmpty())
        return std::nullopt;
    static const QString right = QStringLiteral("Rr\u041a\u043a");
    static const QString left = QStringLiteral("Ll\u0414\u0434");
    if (right.contains(answer.at(0)))
        return QStringLiteral("90");
    if (left.contains(answer.at(0)))
        return QStringLiteral("270");
    // Checked after the letter tests; anything else is returned as typed.
    if (answer.contains(QLatin1String("360")))
        return QStringLiteral("0");
    return answer;
}

bool RotationReloads(const RotationStep &step)
{
    // Example: previous "90" reloads before the new turn, while a previous that is empty or "0"
    // turns the picture as it is.
    return step.angle == 0 || (!step.previous.isEmpty() && step.previous != QLatin1String("0"));
}

QImage TurnPicture(const QImage &picture, double angle, double screenWidth)
{
    if (picture.isNull())
        return picture;
    const double factor = RotationSizeFactor(picture.width(), picture.height(), screenWidth);
    const QSize work = RotationWorkSize(picture.width(), picture.height(), factor);
    // A side can round to zero, for instance 1 by 5000 at factor 0.35; the picture is then
    // returned untouched.
    if (work.isEmpty())
        return picture;
    const QImage scaled = factor == 1 ? picture : picture.scaled(work, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage target(QuarterTurnBox(work), QImage::Format_RGB32);
    if (target.isNull())
        return picture; // more than memory allows: the picture stays as it is
    // Parts of the box that the turned picture does not cover stay black.
    target.fill(Qt::black);
    RotatePoints(scaled, target, angle, true);
    return target;
}

bool RotateByAngle(ViewerState &s, QString &rotationState, const QString &angleText, double screenWidth)
{
    if (!render::IsPageLine(s.CurLine, s.img.Tag))
        return false;
    s.tmr.setEnabled(false);
    // A cancelled or failed turn leaves the page turned as it was: the next press must still add to that turn.
    const QString shown = rotationState;
    RotationStep step = NextRotation(rotationState, s.CurLine, angleText);
    // While the turn is worked out, the state holds only the earlier angle, or nothing.
    if (step.previous.isEmpty())
        rotationState.clear();
    else
        rotationState = step.previous;
    if (step.ask) {
        const std::optional<QString> answer = RotationAnswer(
            modal::InputBox(QStringLiteral("Input Angle (or Use R-Right L-left):"), QStringLiteral("MenuItem caption"),
                            step.angleText));
        if (!answer) {
            rotationState = shown;
            return false;
        }
        // The typed answer replaces the total outright; it is not added to the earlier turn.
        step.angle = vb::Val(*answer);
    }
    try {
        // A total of 0 clears the state, reloads the unturned picture and records "0" without
        // turning anything.
        if (step.angle == 0) {
            rotationState.clear();
            LoadThumb(s, s.CurLine, 0);
            ApplyLineOption(s, QStringLiteral("$Angle="), QStringLiteral("0"));
            return true;
        }
        if (RotationReloads(step))
            LoadThumb(s, s.CurLine, 0);
    } catch (const ShowError &) {
        rotationState = shown;
        return false; // the picture cannot be loaded again: nothing turned, nothing recorded
    }
    rotationState.clear();
    s.ImgPicture = TurnPicture(s.ImgPicture, step.angle, screenWidth);
    // Example: current line "a.jpg" turned by 180 is recorded as "a.jpg|180".
    rotationState = RotationStateFor(s.CurLine, step.angle);
    // The number, not the typed text, goes into the script.
    ApplyLineOption(s, QStringLiteral("$Angle="), AngleText(step.angle));
    return true;
}

QString RotationStateFor(const QString &curLine, double angle)
{
    return curLine + QLatin1Char('|') + AngleText(angle);
}

} // namespace viewer
