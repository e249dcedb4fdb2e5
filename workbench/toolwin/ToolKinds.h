// The ten kinds of tool window (ToolKind 0 to 9): what the shell creates for each, how it names it, and which
// protocol member takes a request for it.
#pragma once
#include <QString>

namespace toolwin {

constexpr int ToolKindCount = 10;

struct ToolKindInfo {
    qint16 kind;
    const char *caption;          // short caption (KindCaption), the task-bar label
    const char *menuName;         // the main window's menu item that opens it
    const char *menuCaption;
    const char *progId;           // the tool control's class
    const char *initialCaption;   // first caption of the container
    const char *containerMenu;    // the container's submenu made visible, "" for none
    const char *requestMember;    // member that takes a request on activation, "" when requests are dropped
    bool focusOnActivate;         // Set_Focus on an activation without a request
    bool answersInfo;             // GetInfo asks the control's ofText
};

// The row of a kind; nullptr for any other number.
const ToolKindInfo *KindInfo(int kind);
// The short caption of a kind; "" for any other number.
QString KindCaption(int kind);

} // namespace toolwin
