// A snapshot scene's window: the page canvas, a renderer on it and a state that lives as long as the window, set to
// the shipped sample show.
#pragma once
#include "platform/ProgramFolder.h"
#include "platform/forms/PictureBox.h"
#include "viewer/ViewerState.h"
#include "viewer/render/PageRenderer.h"

#include <QWidget>

#include <memory>

namespace viewer::render {

class SceneWindow : public QWidget {
public:
    SceneWindow()
    {
        resize(900, 625);
        pic = new forms::PictureBox(this);
        pic->setFontName(QStringLiteral("DejaVu Sans"));
        renderer = std::make_unique<PageRenderer>(s, *pic);
        renderer->ArrangePicBox(false);
        s.ShowFile = ProgramFolder::path() + QStringLiteral("/ShowPold/Sample.q7m");
        s.ShowFolder = ProgramFolder::path() + QStringLiteral("/ShowPold");
    }
    ViewerState s;
    forms::PictureBox *pic = nullptr;
    std::unique_ptr<PageRenderer> renderer;
};

} // namespace viewer::render
