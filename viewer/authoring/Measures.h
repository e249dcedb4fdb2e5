// Frame and point measures of the picture as drawn, as ready script text: numbers are fractions of the picture
// area height written with "." and "," between them, whatever the user's locale.
#pragma once
#include <QRectF>
#include <QString>

namespace viewer {

struct ViewerState;

// "{R" left "," top "," width "," height [ "," BagetSpec ] "}" of the drawn picture; "" while no picture area is
// laid out.
QString GetFrameSpec(const ViewerState &s);
// The two curtain windows of the picture the script names pageRef ("\\" and a name, or a path), each line
// followed by CR LF; "" without a picture area.
QString TwoWindowLines(const ViewerState &s, const QString &pageRef);
// The background setting "(x|y|w|h|1)" of the selection rectangle against the origin and unit of the picture's
// mouse handling (3 decimals); "" when the unit is below 1.
QString RectSpec(const QRectF &selection, double originX, double originY, double unitX, double unitY);
// "Get Window": adds the frame setting as the next numbered "$Frame" line of the four-frame buffer while fewer
// than four are collected; returns the message shown with the setting on the clipboard ("" when the setting is empty).
QString CollectWindow(ViewerState &s, const QString &setting);
// The argument of a zoom step: the last mouse point as fractions of the picture area's width and height ("0.25,0.5");
// "" when the point is closer than 30 twips to the left or top edge or no picture area is laid out.
QString ZoomPointSpec(const ViewerState &s);
// The page's background, text colour and text border, one "name=value" line each, each ended by CR LF.
QString ColorInfo(const ViewerState &s);

} // namespace viewer
