// Turning the current page's picture: the working size of a turn, the running sum of turns of one page and the
// typed angle answer.
#pragma once
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace viewer {

// Working-size factor of a turn: 1 up to twice the screen's width on the picture's larger side, 0.5 up to
// three times, 0.35 beyond.
double RotationSizeFactor(double pictureWidth, double pictureHeight, double screenWidth);
// The scaled copy and the box that takes the turned picture: its sides swapped (a quarter-turn box for every angle).
QSize RotationWorkSize(double pictureWidth, double pictureHeight, double factor);
QSize QuarterTurnBox(const QSize &work);

// The next turn of a page, from RotationState ("line|angle") and the angle text of the button or the caller.
struct RotationStep {
    QString previous;     // the angle this page was turned by; empty when none
    double angle = 0;     // the total turn to apply
    QString angleText;    // as recorded into "$Angle="
    bool ask = false;     // the total must be confirmed with the angle question, angleText its default
};
RotationStep NextRotation(const QString &rotationState, const QString &curLine, const QString &angleText);
// The angle question's answer: R/r/К/к turn right ("90"), L/l/Д/д left ("270"), any "360" is "0"; an empty
// answer cancels.
std::optional<QString> RotationAnswer(const QString &answer);
// Whether the unturned picture is loaded again before the turn: always for 0, else when a turn is in force.
bool RotationReloads(const RotationStep &step);
// RotationState after a turn.
QString RotationStateFor(const QString &curLine, double angle);
// The angle's shortest decimal text.
QString AngleText(double angle);

struct ViewerState;

// The picture turned by angle into the quarter-turn box of its working copy (RotatePoints), as the viewer turns
// a page's picture; a null picture stays null.
QImage TurnPicture(const QImage &picture, double angle, double screenWidth);
// Turns the current page's picture by angleText more than its present turn (the angle question when the sum
// is not a quarter turn), records "$Angle=" on the page line and stops the show timer. True when the picture
// changed and the page wants a redraw. rotationState is the viewer's "line|angle" of the last turn.
bool RotateByAngle(ViewerState &s, QString &rotationState, const QString &angleText, double screenWidth);

} // namespace viewer
