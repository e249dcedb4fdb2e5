/*
 * Draws a title page from the option-laden text in PictComment. A fresh call sets the background,
 * colours and font, draws any "$pic=" picture and cuts the "{...}" tail; a stepping call instead
 * moves one "#"-ended line between PictComment and PassedTitleLines and restores the start height,
 * colour and width kept earlier. The text is split at "#" into centred lines. When a frame number
 * applies, a measuring pass finds the block's extent and draws its frame, and when the lines run
 * past the box bottom less 1000 it arms tmr2 and draws a next-page arrow. A printing pass then
 * prints each line with a shadow.
 */
#include "viewer/render/TitlePage.h"

#include "platform/forms/PictureBox.h"
#include "viewer/ViewerState.h"
#include "viewer/player/PageOptions.h"
#include "viewer/render/Background.h"
#include "viewer/render/PageDrawing.h"
#include "viewer/render/PageSurfaces.h"
#include "viewer/render/RenderMath.h"
#include "viewer/render/TextDrawing.h"
#include "viewer/render/TitlePicture.h"

#include <algorithm>

namespace viewer::render {

// Moves the text up to and including the first "#" of the source onto the front of the target. For
// example, forward with comment "A#B#" and passed "" gives "B#" and "A#"; back then gives "A#B#"
// and "". Because lines are prepended, back steps restore them in reverse order.
void StepTitleLine(QString &pictComment, QString &passedTitleLines, bool back)
{
    QString &from = back ? passedTitleLines : pictComment;
    QString &to = back ? pictComment : passedTitleLines;
    const int hash = from.indexOf(QLatin1Char('#'));
    // No "#" in the source: neither string changes.
    if (hash < 0)
        return;
    to.prepend(from.left(hash + 1));
    from.remove(0, hash + 1);
}

void DrawTitlePage(ViewerState &s, PageSurfaces &p, DrawingContext &c, bool stepping, bool back,
                   const std::function<void(DrawingContext &)> &stripBookkeeping)
{
    forms::PictureBox &pic = *p.pic;
    double picW = 0, picH = 0;
    int frameNo = 0;
    qint64 textColor = 15;
    double textWidth = 0;
    const QString A = QStringLiteral("A");
    // Runs at each normal end of the page. It acts only when the mode is not the character 2, the
    // page is a photo title and tmr2 is idle. It then starts tmr, and tags tmr2 "0" when more than
    // two "#" remain or lines have already been passed.
    const auto endOfPage = [&] {
        if (c.mode != QString(QChar(2)) && c.photoTitle && !s.tmr2.Enabled()) {
            if (s.PictComment.count(QLatin1Char('#')) > 2 || !s.PassedTitleLines.isEmpty())
                s.tmr2.setTag(QStringLiteral("0"));
            s.tmr.setEnabled(true);
        }
    };
    if (!stepping) {
        s.fram.Tag = QStringLiteral("2");
        // The background is redrawn only when the box colour, as number text, differs from
        // BackSpec, the comment is under two characters and no strip is drawn.
        if (QString::number(pic.BackColor()) != s.BackSpec && s.PictComment.size() < 2 && !s.StripMode)
            DrawBackground(s, p, s.BackSpec);
        ArrangePicBox(s, p, false);
        pic.show();
        // An empty comment ends the page once the box is arranged and shown.
        if (s.PictComment.isEmpty()) {
            endOfPage();
            return;
        }
        QString v = GetOptionValue(s.PictComment, QStringLiteral("$color="));
        if (!v.isEmpty()) {
            if (!IsNumberText(v))
                v = QString::number(s.DefTextColorNo);
            textColor = WholeOf(v);
        }
        QString backValue;
        if (!s.StripMode) {
            v = GetOptionValue(s.PictComment, QStringLiteral("$back="));
            backValue = v;
            // backValue keeps the "$back=" value for the title picture's poster choice; without
            // one the box takes palette colour 8.
            if (!v.isEmpty())
                DrawBackground(s, p, v);
            else
                pic.setBackColor(PaletteColor(8));
        }
        pic.setForeColor(PaletteColor(0));
        pic.setFontBold(true);
        pic.setFontSize(ScaleFontSize(s, QStringLiteral("40")));
        picH = 0;
        // brace is one past the index of "{", so 0 means there is none; design mode drops the
        // target altogether.
        int brace = s.HrefTarget.indexOf(QLatin1Char('{')) + 1;
        if (s.mnuDesign.Checked) {
            brace = 0;
            s.HrefTarget.clear();
        }
        // For example, "go.htm {Caption}" gives brace 8, the caption "Caption" and the target
        // "go.htm". A "{" at index 0 or 1 is left in place.
        if (brace > 2) {
            s.WindowCaption = s.HrefTarget.mid(brace).remove(QLatin1Char('}'));
            s.HrefTarget = s.HrefTarget.left(brace - 1).trimmed();
        }
        // A new title measures its own block on its first step (the last title's left edge would misplace it).
        s.TitleMinX = 0;
        s.HrefRight = RoundLong(pic.width() * 15.0);
        s.HrefTop = 0;
        const QString picturePath = GetOptionValue(s.PictComment, QStringLiteral("$pic="));
        if (!picturePath.isEmpty()) {
            const TitlePictureResult shown = DrawTitlePicture(s, p, c, picturePath, backValue, stripBookkeeping);
            // A strip cell or thumbnail run ends the page here, so the text and endOfPage are
            // skipped.
            if (shown.pageEnded)
                return;
            frameNo = shown.frameNo;
            picH = shown.textOffset;
        }
        // Cuts the "{...}" tail and the spaces before it, so "Title  {x}" becomes "Title".
        const int open = s.PictComment.indexOf(QLatin1Char('{'));
        if (open >= 0) {
            QString text = s.PictComment.left(open);
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            s.PictComment = text;
        }
    } else {
        // A step takes the frame from TextFrameNo, and the start height, colour and width that the
        // last overflowing call saved.
        StepTitleLine(s.PictComment, s.PassedTitleLines, back);
        frameNo = s.TextFrameNo;
        picH = s.TitleStartY;
        textColor = s.TitleColor;
        pic.setForeColor(PaletteColor(0));
        textWidth = s.TitleMaxWidth;
    }

    // Title text.
    const QString text = s.PictComment;
    const double yStart = picH;
    // Long text (over 40 characters, or more than one "#") may drop to the scaled size 20: this
    // happens when it is over 80 characters or a photo title, and for a photo title only while the
    // font is larger. A short photo title starts 160 lower instead.
    if (text.size() > 40 || text.count(QLatin1Char('#')) > 1) {
        const int small = ScaleFontSize(s, QStringLiteral("20"));
        if ((text.size() > 80 || c.photoTitle) && (pic.FontSize() > small || !c.photoTitle))
            pic.setFontSize(small);
    } else if (c.photoTitle) {
        picH += 160;
    }
    FitTextFont(s, pic, text);
    const int frameKind = frameNo;
    const double height = pic.height() * 15.0;
    int lineCount = 0;
    // Cuts the next line off rest. Only "#"-ended lines count in lineCount, and the last piece
    // without "#" empties rest; for example, "A#B" yields "A" and then "B", with lineCount 1.
    const auto take = [&](QString &rest) {
        const int hash = rest.indexOf(QLatin1Char('#'));
        QString line;
        if (hash >= 0) {
            line = rest.left(hash);
            rest.remove(0, hash + 1);
            ++lineCount;
        } else {
            line = rest;
            rest.clear();
        }
        return line;
    };
    // Centres the line in PicBoxWidth and PicBoxHeight, shifted by picW and picH, and sets the
    // print position there.
    const auto placeLine = [&](const QString &line) {
        const double x = (s.PicBoxWidth - pic.TextWidth(line)) / 2 + picW;
        const double y = (s.PicBoxHeight - pic.TextHeight(line)) / 2 + picH;
        pic.setCurrentX(x);
        pic.setCurrentY(y);
        return QPointF(x, y);
    };

    if (frameNo != 0) {
        // Measuring pass: the block's extent, then its frame.
        double textLeft = 20000, textTop = 0, textBottom = 0;
        bool overflow = false;
        QString rest = text;
        for (;;) {
            const QString line = take(rest);
            const QPointF at = placeLine(line);
            textLeft = std::min(textLeft, at.x());
            // The first line's y becomes textTop; a y below 1 is replaced by the next one.
            if (textTop < 1)
                textTop = at.y();
            picH += c.lineStep;
            textWidth = std::max(textWidth, pic.TextWidth(line));
            textBottom = at.y();
            picW = 0;
            if (rest.isEmpty())
                break;
        }
        // Frame numbers below 17 pick palette colour frameNo - 1; higher numbers are used as the
        // colour value itself.
        const forms::Color frame = frameNo < 17 ? PaletteColor(frameNo - 1) : forms::Color(frameNo);
        // Overflow: the bottom is clamped, tmr stops, and tmr2 waits 4000 for a photo title,
        // otherwise 8500, or 13500 with ten or more "#"-ended lines. The colour and width are
        // saved for the stepping calls.
        if (height - 1000 < textBottom) {
            textBottom = height - 1000;
            s.tmr.setEnabled(false);
            s.tmr2.setTag(QStringLiteral("5"));
            if (c.photoTitle) {
                s.tmr2.setInterval(4000);
            } else {
                s.tmr2.setInterval(lineCount >= 10 ? 13500 : 8500);
                s.PassedTitleLines.clear();
            }
            if (c.mode != QString(QChar(2)))
                s.tmr2.setEnabled(true);
            s.TitleColor = int(textColor);
            s.TitleMaxWidth = textWidth;
            overflow = true;
        }
        // A photo title's frame always reaches to the box bottom less 1000, and a step keeps the
        // left edge measured by the first call.
        if (c.photoTitle) {
            textBottom = height - 1000;
            if (s.TitleMinX > 0)
                textLeft = s.TitleMinX;
        }
        // Kinds 17 and 19 draw no box. Outside modes 1 and 2 they keep the box image as
        // TitleBackdrop; in those modes they paint the kept image back first.
        if (frameKind != 17 && frameKind != 19) {
            const double h = textBottom - textTop + c.lineStep;
            pic.Line(textLeft - 60, textTop, textLeft - 60 + textWidth + 180, textTop + h + 50, frame, true, true);
            pic.Line(textLeft - 60, textTop, textLeft - 60 + textWidth + 180, textTop + h + 50, PaletteColor(15), true);
            pic.Line(textLeft - 68, textTop - 10, textLeft - 68 + textWidth + 204, textTop - 10 + h + 74,
                     PaletteColor(0), true);
        } else if (c.mode != QString(QChar(2)) && c.mode != QString(QChar(1))) {
            s.TitleBackdrop = pic.Image();
        } else if (!s.TitleBackdrop.isNull()) {
            pic.PaintPicture(s.TitleBackdrop, 0, 0, pic.ScaleWidth(), pic.ScaleHeight());
        }
        if (overflow) {
            pic.Line(textLeft + textWidth - 160, textBottom + 540, textLeft + textWidth + 60, textBottom + 760,
                     PaletteColor(15), true, true);
            s.MoreMarkX = RoundLong(textLeft + textWidth - 150);
            s.MoreMarkY = RoundLong(textBottom + 550);
            // The next-page button's face: an arrow to the right.
            const double x = s.MoreMarkX, y = s.MoreMarkY;
            // Five strokes 15 apart, each 30 shorter, meeting at a point: i 0 spans y+40 to y+160,
            // and i 60 ends at y+100.
            for (int i = 0; i <= 60; i += 15)
                pic.Line(x + 60 + i, y + 40 + i, x + 60 + i, y + 160 - i, PaletteColor(0));
        }
        // Printing restarts at the start height; TitleStartY and TitleMinX stay for the next step.
        picH = yStart;
        s.TitleStartY = yStart;
        s.TitleMinX = textLeft;
    }

    // Printing pass: each line in black three times (a shadow), then in its colour 60 twips to the right.
    const forms::Color colour = TextColour(textColor);
    QString rest = text;
    for (;;) {
        QString line = take(rest);
        picW = 0;
        // Runs twice per line. With picW 0 it prints black at offsets 0, 20 and 40; with picW 60
        // it prints in colour, then breaks.
        for (;;) {
            const QPointF at = placeLine(line);
            // A line below the box bottom less 1000 is printed as empty text.
            if (height - 1000 < at.y())
                line.clear();
            // Frame kind 17 lays a grey bar under the first print of each line, a seventh of "A"'s
            // height below its top.
            if (picW < 10 && frameKind == 17 && !line.isEmpty()) {
                const double t = pic.TextHeight(A) / 7;
                pic.Line(at.x(), at.y() + t + 50, at.x() + pic.TextWidth(line) + 50,
                         at.y() + t + 50 + pic.TextHeight(QStringLiteral("a")) - 2 * t, forms::RGB(128, 128, 128), true,
                         true);
                pic.setCurrentX(at.x());
                pic.setCurrentY(at.y());
            }
            pic.PrintInline(line);
            if (picW >= 10)
                break;
            for (const double d : {20.0, 40.0}) {
                pic.setCurrentX(at.x() + d);
                pic.setCurrentY(at.y() + d);
                pic.PrintInline(line);
            }
            picW = 60;
            pic.setForeColor(colour);
        }
        if (rest.isEmpty())
            break;
        // Each next line starts black for its shadow, one lineStep lower.
        pic.setForeColor(PaletteColor(0));
        picH += c.lineStep;
    }
    endOfPage();
}

} // namespace viewer::render
