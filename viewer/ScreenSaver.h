// Keeps the desktop's screen saver off while a show plays (org.freedesktop.ScreenSaver); released on every exit.
#pragma once
#include <QtGlobal>

namespace viewer {

class ScreenSaverInhibitor {
public:
    ScreenSaverInhibitor() = default;
    ScreenSaverInhibitor(const ScreenSaverInhibitor &) = delete;
    ScreenSaverInhibitor &operator=(const ScreenSaverInhibitor &) = delete;
    ~ScreenSaverInhibitor() { Release(); }

    // False when no screen saver service answers (nothing to undo then).
    bool Inhibit();
    void Release();
    bool Active() const { return m_active; }

private:
    quint32 m_cookie = 0;
    bool m_active = false;
};

} // namespace viewer
