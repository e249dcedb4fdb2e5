// Answers to the viewer's popup lists for window tests that script modal forms.
#pragma once
#include "controls/ucListBox.h"
#include "viewer/frmFont.h"

#include <QWidget>
#include <functional>

namespace viewer {

// Answers the next popup list with line n; 0 cancels it.
inline std::function<int(QWidget *)> PickLine(int n)
{
    return [n](QWidget *form) {
        auto *f = qobject_cast<frmFont *>(form);
        if (!f || n == 0)
            return 0;
        f->list()->SetStrPos(n);
        f->ucList_DblClick();
        return 1;
    };
}

} // namespace viewer
