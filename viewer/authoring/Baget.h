// Frame pictures on the design side: the frame setting in the page line's R setting, the size factor buttons, the
// side measuring and the Baget.ini writer.
#pragma once
#include <QString>

namespace viewer {
struct ViewerState;
}

namespace viewer::authoring {

// "Collapse/Expand baget rectangle": d is -0.05 or +0.05. An empty setting stays empty.
QString ChangeBagetFactor(const QString &bagetSpec, double d);

// The page line with the frame setting put into its R setting (the text function of PutBagetIntoLine). freshRSpec
// is the R setting of the picture as now drawn (with the frame setting), used when the options are stripped.
// Returns the line unchanged where nothing applies (absolute paths, no R setting, too few numbers).
QString BagetLine(const QString &line, const QString &bagetSpec, bool stripOptions, bool keepBare,
                  const QString &freshRSpec);
// Writes BagetSpec into the page line just executed: only in design mode, on a page line (pageLineCurrent),
// with PageLinePos of 2 or more. Moves ScriptPos by the change and sets ScriptChanged; false when nothing
// was changed.
bool PutBagetIntoLine(ViewerState &s, bool stripOptions, bool keepBare, bool pageLineCurrent,
                      const QString &freshRSpec);

// Side measuring: a rectangle drawn over a border, against the picture rectangle L, T, W, H.
enum class BagetSide { Left, Right, Up, Bottom };
double SideValue(BagetSide side, double rectLeft, double rectTop, double rectWidth, double rectHeight, double L,
                 double T, double W, double H);
// A rectangle counts when it is at least 101 twips wide and high.
bool SideRectCounts(double rectWidth, double rectHeight);
// The tag text of a measured side (a Single, "." as the point).
QString SideText(double value);
// "Save Baget measures" is enabled when all four tags are longer than one character.
bool SidesComplete(const QString &l, const QString &r, const QString &u, const QString &b);

// Baget.ini with the line of the frame picture (name from its last "/" or "\" on) first and any earlier line of
// that exact name removed; the other lines keep their order.
QString BagetIniWithLine(const QString &iniText, const QString &name, const QString &l, const QString &r,
                         const QString &u, const QString &b);
// Writes the line for the frame picture framePath into Baget.ini beside it, whole or not at all. An unreadable
// Baget.ini is never replaced. False with the reason in *error.
bool SaveBagetSides(const QString &framePath, const QString &l, const QString &r, const QString &u,
                    const QString &b, QString *error = nullptr);

} // namespace viewer::authoring
