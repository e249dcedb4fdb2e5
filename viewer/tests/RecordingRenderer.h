// A renderer for player tests: records what the player asks it to draw, and can answer with the renderer's
// signals (MenuItemCount 100, Chr(5)). Its canvas is a real offscreen picture box for the end screen.
#pragma once
#include "platform/forms/PictureBox.h"
#include "viewer/Renderer.h"
#include "viewer/ViewerState.h"

#include <QStringList>
#include <functional>

namespace viewer::testing {

class RecordingRenderer : public Renderer {
public:
    explicit RecordingRenderer(ViewerState &state) : s(state)
    {
        canvas.resize(400, 300);
        canvas.setBackColor(forms::vbBlack);
    }
    void DrawPicture(QString &options) override
    {
        pages << (s.CurLine.isEmpty() ? QStringLiteral("::") + s.PictComment : s.CurLine);
        lastOptions = options;
        if (onDraw)
            onDraw(options);
    }
    void RedrawPage() override { calls << QStringLiteral("RedrawPage"); }
    void QuickRedraw(bool) override { calls << QStringLiteral("QuickRedraw"); }
    void DrawBackground(const QString &setting) override { calls << QStringLiteral("DrawBackground:") + setting; }
    void PaintBaget() override { calls << QStringLiteral("PaintBaget"); }
    void ShowPointers(int) override { calls << QStringLiteral("ShowPointers:") + s.RefBlock; }
    void ArrangePicBox(bool) override { calls << QStringLiteral("ArrangePicBox"); }
    bool IsPictureBigger() override { return false; }
    void SetShowFont(const QString &name) override { calls << QStringLiteral("SetShowFont:") + name.section(QStringLiteral("\r\n"), 0, 0).trimmed(); }
    void MovePicture(int direction) override { calls << QStringLiteral("MovePicture:") + QString::number(direction); }
    void ClearPicture() override {}
    forms::PictureBox *Pic() override { return &canvas; }

    ViewerState &s;
    QStringList pages;
    QStringList calls;
    QString lastOptions;
    std::function<void(QString &)> onDraw;
    forms::PictureBox canvas;
};

} // namespace viewer::testing
