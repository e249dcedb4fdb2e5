#include "workbench/toolwin/ucToolPlaceholder.h"

#include "platform/forms/Twips.h"
#include "workbench/frmContainer.h"
#include "workbench/shell/RURereza.h"
#include "workbench/toolwin/ToolControls.h"
#include "workbench/toolwin/ToolKinds.h"

#include <QPainter>

namespace {
// The size a tool control is designed at, in twips.
constexpr int kDesignWidth = 9000;
constexpr int kDesignHeight = 6000;
// Only this many of the newest calls are drawn; older ones stay in m_calls.
constexpr int kShownCalls = 8;
} // namespace

ucToolPlaceholder::ucToolPlaceholder(const QString &progId, QWidget *parent)
    : QWidget(parent), m_progId(progId), m_gWdt(kDesignWidth)
{
    setFocusPolicy(Qt::StrongFocus);
    // The first size is the design size converted from twips to pixels.
    resize(forms::TwipsToPixels(kDesignWidth), forms::TwipsToPixels(kDesignHeight));
}

void ucToolPlaceholder::Start()
{
    // The grid, editor, help-page, viewer and file controls take the waiting request in Start; the explorer,
    // queries and debugger leave it.
    switch (toolwin::HostKind(this)) {
    // These kinds consume the shared waiting request here; any other kind, including -1 when
    // unhosted, leaves it for someone else.
    case 1: case 2: case 5: case 6: case 7: case 8: case 9: {
        const QString request = RURereza::PendingParam;
        // Clearing makes the request consumed once, so a second Start sees an empty request.
        RURereza::PendingParam.clear();
        note(QStringLiteral("Start"), request);
        // An empty request keeps any earlier request on display instead of blanking it.
        if (!request.isEmpty())
            m_lastRequest = request;
        break;
    }
    default:
        note(QStringLiteral("Start"));
    }
}

void ucToolPlaceholder::Set_Focus()
{
    setFocus(Qt::OtherFocusReason);
    note(QStringLiteral("Set_Focus"));
}

void ucToolPlaceholder::ofWnd(qint32 &width)
{
    m_hosted = width;
    if (auto *host = qobject_cast<frmContainer *>(toolwin::HostOf(this)))
        resize(forms::TwipsToPixels(host->Width() - 200), height());
    // gWdt is read back from the width actually reached, so outside a frmContainer it simply
    // reports the current width.
    m_gWdt = forms::CLng(forms::PixelsToTwips(this->width()));
    note(QStringLiteral("ofWnd"), QString::number(width));
}

void ucToolPlaceholder::ofMenu(qint32 &index)
{
    note(QStringLiteral("ofMenu"), QString::number(index));
}

void ucToolPlaceholder::Set_Tab(qint32 index)
{
    note(QStringLiteral("Set_Tab"), QString::number(index));
}

QString ucToolPlaceholder::ofText(qint32 &kind)
{
    note(QStringLiteral("ofText"), QString::number(kind));
    return QString(); // no texts are open in a stand-in
}

void ucToolPlaceholder::FindObject(QString &text)
{
    m_lastRequest = text;
    note(QStringLiteral("FindObject"), text);
}

void ucToolPlaceholder::OpenGrid(QString &text)
{
    m_lastRequest = text;
    note(QStringLiteral("OpenGrid"), text);
}

void ucToolPlaceholder::OpenText(QString &text)
{
    m_lastRequest = text;
    note(QStringLiteral("OpenText"), text);
}

void ucToolPlaceholder::FindWord(QString &text)
{
    m_lastRequest = text;
    note(QStringLiteral("FindWord"), text);
}

void ucToolPlaceholder::OpenDir(QString &text)
{
    m_lastRequest = text;
    note(QStringLiteral("OpenDir"), text);
}

void ucToolPlaceholder::note(const QString &member, const QString &text)
{
    // An empty text logs the bare member name, as "Set_Focus"; otherwise "OpenGrid: select 1".
    m_calls << (text.isEmpty() ? member : member + QStringLiteral(": ") + text);
    update();
}

void ucToolPlaceholder::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xEB, 0xE5, 0xCD));
    const int kind = toolwin::HostKind(this);
    // KindCaption is asked only for a real hosted kind.
    const QString caption = kind >= 0 ? toolwin::KindCaption(kind) : m_progId;
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.4);
    p.setFont(f);
    p.setPen(QColor(0x20, 0x30, 0x60));
    const QRect area = rect().adjusted(12, 10, -12, -10);
    p.drawText(area, Qt::AlignLeft | Qt::AlignTop, caption);
    // The body text starts one bold line lower, leaving room for the caption plus 4 pixels.
    const int lineH = QFontMetrics(f).height() + 4;
    p.setFont(font());
    p.setPen(Qt::black);
    QStringList lines{QStringLiteral("The tool \"%1\" is not part of this build yet.").arg(m_progId),
                      QStringLiteral("This window stands in for it and shows what it is handed.")};
    if (!m_lastRequest.isEmpty())
        lines << QString() << QStringLiteral("Request: ") + m_lastRequest;
    lines << QString();
    // With 11 calls logged, from is 3 and calls 3 to 10 are drawn, the newest eight.
    const int from = int(m_calls.size()) > kShownCalls ? int(m_calls.size()) - kShownCalls : 0;
    for (int i = from; i < m_calls.size(); ++i)
        lines << QStringLiteral("  ") + m_calls.at(i);
    p.drawText(area.adjusted(0, lineH, 0, 0), Qt::AlignLeft | Qt::AlignTop, lines.join(QLatin1Char('\n')));
}
