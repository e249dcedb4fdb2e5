#include "controls/editor/KeyTable.h"

#include "platform/forms/Keys.h"


namespace editor {

namespace {

using namespace forms;

enum class Mods {
    Any,
    Ctrl,      // the Ctrl bit is set (others may be set too)
    ExactCtrl, // Ctrl alone
    Alt,
    Shift,
    AnyOf,     // Shift, Ctrl or Alt
    Other,     // whatever the earlier rows of the key left
    CtrlHtml,  // Ctrl in HTML mode
};

struct Row {
    int key;
    Mods mods;
    KeyAction action;
};

// Leading rows: a key that does not meet their condition goes on down the table.
constexpr Row leading[] = {
    {vbKeyComma, Mods::Alt, KeyAction::AltComma},
    {vbKeyQuote, Mods::Alt, KeyAction::AltQuote},
    {vbKeyG, Mods::CtrlHtml, KeyAction::TagAssist},
    {vbKeyL, Mods::Ctrl, KeyAction::ClearMarks},
    {vbKeyPeriod, Mods::Ctrl, KeyAction::CloseTag},
    {vbKeyComma, Mods::Ctrl, KeyAction::CommaToAnd},
    {vbKeyBack, Mods::ExactCtrl, KeyAction::AlignIndent},
};

// The table itself: a key listed here whose modifiers meet none of its rows ends the handler without effect.
constexpr Row table[] = {
    {vbKeyLeftBracket, Mods::Ctrl, KeyAction::SelectBrackets},
    {vbKeyQuote, Mods::Ctrl, KeyAction::SelectQuoted},
    {vbKeyF8, Mods::AnyOf, KeyAction::DeleteLines},
    {vbKeyF8, Mods::Other, KeyAction::Host},
    {vbKeyF10, Mods::Any, KeyAction::SelectUnit},
    {vbKeyInsert, Mods::Ctrl, KeyAction::Copy},
    {vbKeyInsert, Mods::Shift, KeyAction::Paste},
    {vbKeyInsert, Mods::Other, KeyAction::None},
    {vbKeyDelete, Mods::Alt, KeyAction::TrimTrailing},
    {vbKeyDelete, Mods::Ctrl, KeyAction::Cut},
    {vbKeyDelete, Mods::Other, KeyAction::DeleteKey},
    {vbKeyReturn, Mods::Ctrl, KeyAction::CtrlEnter},
    {vbKeyTab, Mods::ExactCtrl, KeyAction::CtrlTab},
    {vbKey9, Mods::Ctrl, KeyAction::SelectParens},
    {vbKey0, Mods::Ctrl, KeyAction::SelectParens},
    {vbKeySubtract, Mods::Ctrl, KeyAction::FontSmaller},
    {vbKeyMinus, Mods::Ctrl, KeyAction::FontSmaller},
    {vbKeyAdd, Mods::Ctrl, KeyAction::FontLarger},
    {vbKeyEquals, Mods::Ctrl, KeyAction::Assign},
    {vbKeyZ, Mods::Ctrl, KeyAction::Undo},
    {vbKeyF7, Mods::Ctrl, KeyAction::QuickSearchLabels},
    {vbKeyF7, Mods::Other, KeyAction::Find},
    {vbKeyF3, Mods::Ctrl, KeyAction::QuickViewOrFind},
    {vbKeyF3, Mods::Other, KeyAction::FindNext},
    {vbKeyF, Mods::Ctrl, KeyAction::Find},
    {vbKeyY, Mods::Alt, KeyAction::DeleteLines},
    {vbKeyY, Mods::Ctrl, KeyAction::Redo},
    {vbKeyX, Mods::Ctrl, KeyAction::CutLine},
    {vbKeyC, Mods::Ctrl, KeyAction::Copy},
    {vbKeyA, Mods::Ctrl, KeyAction::SelectAll},
    {vbKeySlash, Mods::Ctrl, KeyAction::QuickInfo},
    {vbKeyV, Mods::Ctrl, KeyAction::PasteOrScript},
    {vbKeyLeft, Mods::Any, KeyAction::Left},
    {vbKeyRight, Mods::Any, KeyAction::Right},
    {vbKeyUp, Mods::Any, KeyAction::Up},
    {vbKeyDown, Mods::Any, KeyAction::Down},
    {vbKeyPageDown, Mods::Any, KeyAction::PageDown},
    {vbKeyPageUp, Mods::Any, KeyAction::PageUp},
    {vbKeyHome, Mods::Any, KeyAction::Home},
    {vbKeyEnd, Mods::Any, KeyAction::End},
    {vbKeyF2, Mods::Ctrl, KeyAction::GotoBookmarks},
    {vbKeyF2, Mods::Alt, KeyAction::CreateBookmark},
    {vbKeyF2, Mods::Other, KeyAction::None},
};

bool meets(Mods m, int shift, bool html)
{
    switch (m) {
    case Mods::Any:
    case Mods::Other: return true;
    case Mods::Ctrl: return (shift & vbCtrlMask) != 0;
    case Mods::ExactCtrl: return shift == vbCtrlMask;
    case Mods::Alt: return (shift & vbAltMask) != 0;
    case Mods::Shift: return (shift & vbShiftMask) != 0;
    case Mods::AnyOf: return (shift & (vbShiftMask | vbCtrlMask | vbAltMask)) != 0;
    case Mods::CtrlHtml: return html && (shift & vbCtrlMask) != 0;
    }
    return false;
}

} // namespace

KeyAction MatchKey(int keyCode, int shift, bool html)
{
    for (const Row &r : leading)
        if (r.key == keyCode && meets(r.mods, shift, html))
            return r.action;
    bool listed = false;
    for (const Row &r : table) {
        if (r.key != keyCode)
            continue;
        listed = true;
        if (meets(r.mods, shift, html))
            return r.action;
    }
    // Letters and digits without their modifier are typed by KeyPress; unlisted keys go to the host.
    return listed ? KeyAction::None : KeyAction::Host;
}

} // namespace editor
