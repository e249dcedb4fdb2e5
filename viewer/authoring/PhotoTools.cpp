#include "viewer/authoring/PhotoTools.h"

#include "viewer/Renderer.h"
#include "viewer/authoring/PointerPanel.h"
#include "viewer/authoring/Rotation.h"
#include "viewer/frmHelp.h"

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>

namespace viewer::authoring {

PhotoTools::PhotoTools(frmHelp &form)
    : QObject(&form)
    , m_form(form)
{
    setObjectName(QStringLiteral("PhotoTools"));
    auto *bar = qobject_cast<QToolBar *>(form.buttonBar());
    auto button = [&](const QString &name, const QString &caption, const QString &tip, void (PhotoTools::*handler)()) {
        auto *b = new QPushButton(caption, form.buttonBar());
        b->setObjectName(name);
        b->setToolTip(tip);
        b->setFocusPolicy(Qt::NoFocus); // the page keeps the keys
        connect(b, &QPushButton::clicked, this, handler);
        if (bar)
            bar->addWidget(b);
        return b;
    };
    cmdRotL = button(QStringLiteral("cmdRotL"), QStringLiteral("<<"), QStringLiteral("Rotate Left"), &PhotoTools::cmdRotL_Click);
    cmdRotR = button(QStringLiteral("cmdRotR"), QStringLiteral(">>"), QStringLiteral("Rotate Right"), &PhotoTools::cmdRotR_Click);
}

bool PhotoTools::pointerPanelOpen() const
{
    const auto *panel = m_form.findChild<PointerPanelFrame *>();
    return (panel && panel->isVisible()) || m_form.state().freeText.Visible;
}

void PhotoTools::cmdRotL_Click()
{
    if (!pointerPanelOpen())
        RotateByAngle(QStringLiteral("-90"));
}

void PhotoTools::cmdRotR_Click()
{
    if (!pointerPanelOpen())
        RotateByAngle(QStringLiteral("90"));
}

void PhotoTools::RotateByAngle(const QString &angleText)
{
    const QScreen *screen = m_form.screen() ? m_form.screen() : QGuiApplication::primaryScreen();
    const double screenWidth = screen ? screen->geometry().width() : 1024;
    if (!viewer::RotateByAngle(m_form.state(), m_rotationState, angleText, screenWidth))
        return;
    QString options;
    m_form.renderer().DrawPicture(options);
}

} // namespace viewer::authoring
