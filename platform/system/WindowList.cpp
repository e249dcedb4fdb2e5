/*
 * Asks the X server through XCB for the window manager's _NET_CLIENT_LIST on the first screen's
 * root window, and returns each listed window's title. Windows with WM_TRANSIENT_FOR set are
 * skipped. The list is empty when TALVO_HAVE_XCB is not defined, when DISPLAY is unset, or when
 * the connection fails. The two helpers intern an atom and fetch a property, each freeing the
 * reply XCB allocated.
 */
#include "platform/system/WindowList.h"

#ifdef TALVO_HAVE_XCB
#include <QByteArray>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>
#endif

namespace sys {

#ifdef TALVO_HAVE_XCB
namespace {

xcb_atom_t atom(xcb_connection_t *c, const char *name)
{
    // Returns XCB_ATOM_NONE when the server sends no reply; std::free is used because XCB
    // allocates replies with malloc.
    xcb_intern_atom_reply_t *r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    std::free(r);
    return a;
}

QByteArray property(xcb_connection_t *c, xcb_window_t w, xcb_atom_t prop, xcb_atom_t type)
{
    xcb_get_property_reply_t *r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, prop, type, 0, 1 << 16), nullptr);
    QByteArray out;
    if (r && r->type != XCB_ATOM_NONE)
        out = QByteArray(static_cast<const char *>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    std::free(r);
    return out;
}

} // namespace
#endif

QStringList TopLevelWindowTitles()
{
    QStringList titles;
#ifdef TALVO_HAVE_XCB
    if (!std::getenv("DISPLAY"))
        return titles;
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return titles;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_atom_t clientList = atom(c, "_NET_CLIENT_LIST"), netName = atom(c, "_NET_WM_NAME"),
                     utf8 = atom(c, "UTF8_STRING");
    const QByteArray ids = screen ? property(c, screen->root, clientList, XCB_ATOM_WINDOW) : QByteArray();
    const auto *windows = reinterpret_cast<const xcb_window_t *>(ids.constData());
    // The property value is a packed array of window ids; the byte count is divided by the id
    // size, so 12 bytes give 3 windows and a trailing partial id is ignored.
    for (qsizetype i = 0; i < ids.size() / qsizetype(sizeof(xcb_window_t)); ++i) {
        const xcb_window_t w = windows[i];
        if (!property(c, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW).isEmpty())
            continue;
        QString title = QString::fromUtf8(property(c, w, netName, utf8));
        // Falls back to the older Latin-1 WM_NAME when _NET_WM_NAME is absent or empty.
        if (title.isEmpty())
            title = QString::fromLatin1(property(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING));
        if (!title.isEmpty())
            titles << title;
    }
    xcb_disconnect(c);
#endif
    return titles;
}

} // namespace sys
