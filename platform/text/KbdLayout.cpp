/*
 * Keeps the active layout in one atomic integer shared by every call, so reads and writes from
 * different threads see whole values. Loading, toggling and reporting the layout all go through
 * SetLayout or CurrentLayout. TypedText remaps only characters in the Latin key list, and only
 * while Russian is active.
 */
#include "platform/text/KbdLayout.h"

#include "platform/text/TextUtils.h"

#include <atomic>

namespace kbd {

namespace {
std::atomic<int> g_layout{US};

bool isLatinKey(QChar c)
{
    static const QString keys = QStringLiteral("qwertyuiop[]asdfghjkl;'zxcvbnm,.@QWERTYUIOPASDFGHJKLZXCVBNM");
    return keys.contains(c);
}
} // namespace

Layout CurrentLayout()
{
    return Layout(g_layout.load());
}

void SetLayout(Layout layout)
{
    // Any value other than Russian becomes US, so g_layout holds only 0 or 1.
    g_layout = layout == Russian ? Russian : US;
}

bool LoadKeyboardLayout(const QString &id)
{
    if (id.compare(kUS, Qt::CaseInsensitive) == 0)
        SetLayout(US);
    else if (id.compare(kRussian, Qt::CaseInsensitive) == 0)
        SetLayout(Russian);
    else
        return false;
    return true;
}

QString LayoutId()
{
    return CurrentLayout() == Russian ? kRussian : kUS;
}

Layout ToggleLayout()
{
    SetLayout(CurrentLayout() == US ? Russian : US);
    return CurrentLayout();
}

QString TypedText(const QString &text)
{
    if (CurrentLayout() != Russian)
        return text;
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i)
        if (isLatinKey(out.at(i)))
            out[i] = textutils::SwitchKbdLayout(QString(out.at(i))).at(0);
    return out;
}

} // namespace kbd
