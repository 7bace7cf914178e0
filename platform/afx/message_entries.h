#pragma once
// The typed makers of message-map entries (see message_map.h). Each one
// takes a member function of the class whose map it goes into, with the
// parameters the message carries already taken apart.

#include "platform/afx/message_map.h"
#include "platform/win/controls/notify_types.h"
#include "platform/win/core/window_types.h"
#include "platform/win/input/input_types.h"
#include "platform/win/menus/menu.h"
#include "platform/win/shell/shell.h"

class CCmdUI;
class CWnd;

namespace on {
namespace detail {

template <class T, class Call> MessageEntry Message(UINT message, Call call)
{
    MessageEntry entry;
    entry.message = message;
    entry.onMessage = [call](CCmdTarget& target, UINT, WPARAM w, LPARAM l) -> LRESULT {
        return call(static_cast<T&>(target), w, l);
    };
    return entry;
}

template <class T, class Call> MessageEntry Command(int code, UINT first, UINT last, Call call)
{
    MessageEntry entry;
    entry.code = code;
    entry.firstId = first;
    entry.lastId = last;
    entry.onCommand = [call](CCmdTarget& target, UINT id, void* extra) -> BOOL {
        return call(static_cast<T&>(target), id, extra);
    };
    return entry;
}

inline POINT PointOf(LPARAM l)
{
    return POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
}

template <class T> MessageEntry Mouse(UINT message, void (T::*f)(UINT, POINT))
{
    return Message<T>(message, [f](T& t, WPARAM w, LPARAM l) -> LRESULT {
        (t.*f)(static_cast<UINT>(w), PointOf(l));
        return 0;
    });
}

template <class T> MessageEntry Key(UINT message, void (T::*f)(UINT, UINT, UINT))
{
    return Message<T>(message, [f](T& t, WPARAM w, LPARAM l) -> LRESULT {
        (t.*f)(static_cast<UINT>(w), LOWORD(static_cast<DWORD>(l)), HIWORD(static_cast<DWORD>(l)));
        return 0;
    });
}

template <class T> MessageEntry Plain(UINT message, void (T::*f)())
{
    return Message<T>(message, [f](T& t, WPARAM, LPARAM) -> LRESULT {
        (t.*f)();
        return 0;
    });
}

} // namespace detail

// Any message, its arguments as they come: LRESULT OnX(WPARAM, LPARAM).
template <class T> MessageEntry Message(UINT message, LRESULT (T::*f)(WPARAM, LPARAM))
{
    return detail::Message<T>(message, [f](T& t, WPARAM w, LPARAM l) { return (t.*f)(w, l); });
}

// Answers -1 to refuse the creation.
template <class T> MessageEntry Create(int (T::*f)(CREATESTRUCT*))
{
    return detail::Message<T>(WM_CREATE, [f](T& t, WPARAM, LPARAM l) -> LRESULT {
        return (t.*f)(reinterpret_cast<CREATESTRUCT*>(l));
    });
}

template <class T> MessageEntry Destroy(void (T::*f)())
{
    return detail::Plain<T>(WM_DESTROY, f);
}
template <class T> MessageEntry Paint(void (T::*f)())
{
    return detail::Plain<T>(WM_PAINT, f);
}
template <class T> MessageEntry Close(void (T::*f)())
{
    return detail::Plain<T>(WM_CLOSE, f);
}

// Answers nonzero when the background is erased.
template <class T> MessageEntry EraseBkgnd(BOOL (T::*f)(HDC))
{
    return detail::Message<T>(
        WM_ERASEBKGND, [f](T& t, WPARAM w, LPARAM) -> LRESULT { return (t.*f)(reinterpret_cast<HDC>(w)); });
}

// WM_CTLCOLORMSGBOX..WM_CTLCOLORSTATIC: OnCtlColor(DC, the control asking
// (the dialog itself for CTLCOLOR_DLG), its CTLCOLOR_ kind) answers the
// background brush, or nullptr for the default colours.
template <class T> MessageEntry CtlColor(HBRUSH (T::*f)(HDC, CWnd*, UINT))
{
    MessageEntry entry;
    entry.message = WM_CTLCOLORMSGBOX;
    entry.lastMessage = WM_CTLCOLORSTATIC;
    entry.onMessage = [f](CCmdTarget& target, UINT message, WPARAM w, LPARAM l) -> LRESULT {
        T& t = static_cast<T&>(target);
        auto* control = T::FromHandle(reinterpret_cast<HWND>(l));
        HBRUSH brush = (t.*f)(reinterpret_cast<HDC>(w), control, message - WM_CTLCOLORMSGBOX);
        return reinterpret_cast<LRESULT>(brush);
    };
    return entry;
}

template <class T> MessageEntry Timer(void (T::*f)(UINT_PTR))
{
    return detail::Message<T>(WM_TIMER, [f](T& t, WPARAM w, LPARAM) -> LRESULT {
        (t.*f)(static_cast<UINT_PTR>(w));
        return 0;
    });
}

// OnSize(kind, width, height); OnMove(x, y) of the client area.
template <class T> MessageEntry Size(void (T::*f)(UINT, int, int))
{
    return detail::Message<T>(WM_SIZE, [f](T& t, WPARAM w, LPARAM l) -> LRESULT {
        (t.*f)(static_cast<UINT>(w), GET_X_LPARAM(l), GET_Y_LPARAM(l));
        return 0;
    });
}
template <class T> MessageEntry Move(void (T::*f)(int, int))
{
    return detail::Message<T>(WM_MOVE, [f](T& t, WPARAM, LPARAM l) -> LRESULT {
        (t.*f)(GET_X_LPARAM(l), GET_Y_LPARAM(l));
        return 0;
    });
}

// Mouse messages: OnX(key flags, point in client coordinates).
template <class T> MessageEntry MouseMove(void (T::*f)(UINT, POINT))
{
    return detail::Mouse<T>(WM_MOUSEMOVE, f);
}
template <class T> MessageEntry LButtonDown(void (T::*f)(UINT, POINT))
{
    return detail::Mouse<T>(WM_LBUTTONDOWN, f);
}
template <class T> MessageEntry LButtonUp(void (T::*f)(UINT, POINT))
{
    return detail::Mouse<T>(WM_LBUTTONUP, f);
}
template <class T> MessageEntry LButtonDblClk(void (T::*f)(UINT, POINT))
{
    return detail::Mouse<T>(WM_LBUTTONDBLCLK, f);
}
template <class T> MessageEntry RButtonDown(void (T::*f)(UINT, POINT))
{
    return detail::Mouse<T>(WM_RBUTTONDOWN, f);
}
template <class T> MessageEntry RButtonUp(void (T::*f)(UINT, POINT))
{
    return detail::Mouse<T>(WM_RBUTTONUP, f);
}
template <class T> MessageEntry RButtonDblClk(void (T::*f)(UINT, POINT))
{
    return detail::Mouse<T>(WM_RBUTTONDBLCLK, f);
}
template <class T> MessageEntry MButtonDown(void (T::*f)(UINT, POINT))
{
    return detail::Mouse<T>(WM_MBUTTONDOWN, f);
}
template <class T> MessageEntry MButtonUp(void (T::*f)(UINT, POINT))
{
    return detail::Mouse<T>(WM_MBUTTONUP, f);
}

// OnMouseWheel(key flags, delta, screen point) answers whether it scrolled.
template <class T> MessageEntry MouseWheel(BOOL (T::*f)(UINT, short, POINT))
{
    return detail::Message<T>(WM_MOUSEWHEEL, [f](T& t, WPARAM w, LPARAM l) -> LRESULT {
        return (t.*f)(LOWORD(static_cast<DWORD>(w)), static_cast<short>(HIWORD(static_cast<DWORD>(w))),
                      detail::PointOf(l));
    });
}

// Keys: OnX(virtual key or character, repeat count, flags: the high word of lParam).
template <class T> MessageEntry KeyDown(void (T::*f)(UINT, UINT, UINT))
{
    return detail::Key<T>(WM_KEYDOWN, f);
}
template <class T> MessageEntry KeyUp(void (T::*f)(UINT, UINT, UINT))
{
    return detail::Key<T>(WM_KEYUP, f);
}
template <class T> MessageEntry Char(void (T::*f)(UINT, UINT, UINT))
{
    return detail::Key<T>(WM_CHAR, f);
}
template <class T> MessageEntry SysKeyDown(void (T::*f)(UINT, UINT, UINT))
{
    return detail::Key<T>(WM_SYSKEYDOWN, f);
}
template <class T> MessageEntry SysKeyUp(void (T::*f)(UINT, UINT, UINT))
{
    return detail::Key<T>(WM_SYSKEYUP, f);
}
template <class T> MessageEntry SysChar(void (T::*f)(UINT, UINT, UINT))
{
    return detail::Key<T>(WM_SYSCHAR, f);
}

// OnSetFocus(window losing it), OnKillFocus(window getting it).
template <class T> MessageEntry SetFocus(void (T::*f)(HWND))
{
    return detail::Message<T>(WM_SETFOCUS, [f](T& t, WPARAM w, LPARAM) -> LRESULT {
        (t.*f)(HwndFromValue(static_cast<DWORD>(w)));
        return 0;
    });
}
template <class T> MessageEntry KillFocus(void (T::*f)(HWND))
{
    return detail::Message<T>(WM_KILLFOCUS, [f](T& t, WPARAM w, LPARAM) -> LRESULT {
        (t.*f)(HwndFromValue(static_cast<DWORD>(w)));
        return 0;
    });
}

// OnInitMenuPopup(popup, its position, whether it is the system menu).
template <class T> MessageEntry InitMenuPopup(void (T::*f)(HMENU, UINT, BOOL))
{
    return detail::Message<T>(WM_INITMENUPOPUP, [f](T& t, WPARAM w, LPARAM l) -> LRESULT {
        (t.*f)(reinterpret_cast<HMENU>(w), LOWORD(static_cast<DWORD>(l)), HIWORD(static_cast<DWORD>(l)));
        return 0;
    });
}

// OnMeasureItem / OnDrawItem(control id, 0 for menus; the item's record).
template <class T> MessageEntry MeasureItem(void (T::*f)(int, MEASUREITEMSTRUCT*))
{
    return detail::Message<T>(WM_MEASUREITEM, [f](T& t, WPARAM w, LPARAM l) -> LRESULT {
        (t.*f)(static_cast<int>(w), reinterpret_cast<MEASUREITEMSTRUCT*>(l));
        return TRUE;
    });
}
template <class T> MessageEntry DrawItem(void (T::*f)(int, DRAWITEMSTRUCT*))
{
    return detail::Message<T>(WM_DRAWITEM, [f](T& t, WPARAM w, LPARAM l) -> LRESULT {
        (t.*f)(static_cast<int>(w), reinterpret_cast<DRAWITEMSTRUCT*>(l));
        return TRUE;
    });
}

// OnMenuChar(character, menu kind flags, menu) answers MAKELONG(position, MNC_...).
template <class T> MessageEntry MenuChar(LRESULT (T::*f)(UINT, UINT, HMENU))
{
    return detail::Message<T>(WM_MENUCHAR, [f](T& t, WPARAM w, LPARAM l) -> LRESULT {
        return (t.*f)(LOWORD(static_cast<DWORD>(w)), HIWORD(static_cast<DWORD>(w)),
                      reinterpret_cast<HMENU>(l));
    });
}

// OnMoving(edge, the window rectangle it is moving to, which it may change).
template <class T> MessageEntry Moving(void (T::*f)(UINT, RECT*))
{
    return detail::Message<T>(WM_MOVING, [f](T& t, WPARAM w, LPARAM l) -> LRESULT {
        (t.*f)(static_cast<UINT>(w), reinterpret_cast<RECT*>(l));
        return TRUE;
    });
}

// OnSettingChange(SPI_ flag, section name or nullptr).
template <class T> MessageEntry SettingChange(void (T::*f)(UINT, const char*))
{
    return detail::Message<T>(WM_SETTINGCHANGE, [f](T& t, WPARAM w, LPARAM l) -> LRESULT {
        (t.*f)(static_cast<UINT>(w), reinterpret_cast<const char*>(l));
        return 0;
    });
}

// OnMenuSelect(item id or popup position, MF_ flags, menu); flags 0xFFFF
// with no menu: the menu closed.
template <class T> MessageEntry MenuSelect(void (T::*f)(UINT, UINT, HMENU))
{
    return detail::Message<T>(WM_MENUSELECT, [f](T& t, WPARAM w, LPARAM l) -> LRESULT {
        (t.*f)(LOWORD(static_cast<DWORD>(w)), HIWORD(static_cast<DWORD>(w)), reinterpret_cast<HMENU>(l));
        return 0;
    });
}

template <class T> MessageEntry SysCommand(void (T::*f)(UINT, LPARAM))
{
    return detail::Message<T>(WM_SYSCOMMAND, [f](T& t, WPARAM w, LPARAM l) -> LRESULT {
        (t.*f)(static_cast<UINT>(w), l);
        return 0;
    });
}

template <class T> MessageEntry DropFiles(void (T::*f)(HDROP))
{
    return detail::Message<T>(WM_DROPFILES, [f](T& t, WPARAM w, LPARAM) -> LRESULT {
        (t.*f)(reinterpret_cast<HDROP>(w));
        return 0;
    });
}

// OnActivateApp(active, the thread of the other application).
template <class T> MessageEntry ActivateApp(void (T::*f)(BOOL, DWORD))
{
    return detail::Message<T>(WM_ACTIVATEAPP, [f](T& t, WPARAM w, LPARAM l) -> LRESULT {
        (t.*f)(static_cast<BOOL>(w), static_cast<DWORD>(l));
        return 0;
    });
}

// OnActivate(WA_ state, the other window, minimized).
template <class T> MessageEntry Activate(void (T::*f)(UINT, HWND, BOOL))
{
    return detail::Message<T>(WM_ACTIVATE, [f](T& t, WPARAM w, LPARAM l) -> LRESULT {
        (t.*f)(LOWORD(static_cast<DWORD>(w)), HwndFromValue(static_cast<DWORD>(l)),
               HIWORD(static_cast<DWORD>(w)));
        return 0;
    });
}

template <class T> MessageEntry ShowWindow(void (T::*f)(BOOL, UINT))
{
    return detail::Message<T>(WM_SHOWWINDOW, [f](T& t, WPARAM w, LPARAM l) -> LRESULT {
        (t.*f)(static_cast<BOOL>(w), static_cast<UINT>(l));
        return 0;
    });
}

// OnContextMenu(window clicked, screen point).
template <class T> MessageEntry ContextMenu(void (T::*f)(HWND, POINT))
{
    return detail::Message<T>(WM_CONTEXTMENU, [f](T& t, WPARAM w, LPARAM l) -> LRESULT {
        (t.*f)(HwndFromValue(static_cast<DWORD>(w)), detail::PointOf(l));
        return 0;
    });
}

// Commands (menus, accelerators, buttons): OnX().
template <class T> MessageEntry Command(UINT id, void (T::*f)())
{
    return detail::Command<T>(CN_COMMAND, id, id, [f](T& t, UINT, void*) -> BOOL {
        (t.*f)();
        return TRUE;
    });
}
// OnX(id) for a range of ids.
template <class T> MessageEntry CommandRange(UINT first, UINT last, void (T::*f)(UINT))
{
    return detail::Command<T>(CN_COMMAND, first, last, [f](T& t, UINT id, void*) -> BOOL {
        (t.*f)(id);
        return TRUE;
    });
}
// OnX(id) answers whether it handled the command; when not, routing goes on.
template <class T> MessageEntry CommandEx(UINT id, BOOL (T::*f)(UINT))
{
    return detail::Command<T>(CN_COMMAND, id, id,
                              [f](T& t, UINT command, void*) -> BOOL { return (t.*f)(command); });
}

// A control's notification (BN_CLICKED, EN_CHANGE...) in its parent: OnX().
template <class T> MessageEntry Control(WORD code, UINT id, void (T::*f)())
{
    return detail::Command<T>(code, id, id, [f](T& t, UINT, void*) -> BOOL {
        (t.*f)();
        return TRUE;
    });
}
template <class T> MessageEntry ControlRange(WORD code, UINT first, UINT last, void (T::*f)(UINT))
{
    return detail::Command<T>(code, first, last, [f](T& t, UINT id, void*) -> BOOL {
        (t.*f)(id);
        return TRUE;
    });
}

// WM_NOTIFY of controls `first`..`last` (or of control `id`) with
// notification `code`: OnX(header, result).
template <class T> MessageEntry NotifyRange(UINT code, UINT first, UINT last, void (T::*f)(NMHDR*, LRESULT*))
{
    return detail::Command<T>(NotifyCommandCode(code), first, last, [f](T& t, UINT, void* extra) -> BOOL {
        auto* notify = static_cast<NotifyCall*>(extra);
        (t.*f)(notify->header, notify->result);
        return TRUE;
    });
}
template <class T> MessageEntry Notify(UINT code, UINT id, void (T::*f)(NMHDR*, LRESULT*))
{
    return NotifyRange(code, id, id, f);
}
// The same where the handler decides: OnX(id, header, result) answers
// whether it handled the notification; when not, routing goes on. The id is
// the sending control's (the tooltips of EnableToolTips and of bars have 0).
template <class T>
MessageEntry NotifyExRange(UINT code, UINT first, UINT last, BOOL (T::*f)(UINT, NMHDR*, LRESULT*))
{
    return detail::Command<T>(NotifyCommandCode(code), first, last, [f](T& t, UINT id, void* extra) -> BOOL {
        auto* notify = static_cast<NotifyCall*>(extra);
        return (t.*f)(id, notify->header, notify->result);
    });
}
template <class T> MessageEntry NotifyEx(UINT code, UINT id, BOOL (T::*f)(UINT, NMHDR*, LRESULT*))
{
    return NotifyExRange(code, id, id, f);
}

// WM_HSCROLL / WM_VSCROLL: OnX(SB_ code, position, the scroll bar or trackbar; nullptr for the window's own).
template <class T> MessageEntry HScroll(void (T::*f)(UINT, UINT, HWND))
{
    return detail::Message<T>(WM_HSCROLL, [f](T& t, WPARAM w, LPARAM l) -> LRESULT {
        (t.*f)(LOWORD(static_cast<DWORD>(w)), HIWORD(static_cast<DWORD>(w)),
               HwndFromValue(static_cast<DWORD>(l)));
        return 0;
    });
}
template <class T> MessageEntry VScroll(void (T::*f)(UINT, UINT, HWND))
{
    return detail::Message<T>(WM_VSCROLL, [f](T& t, WPARAM w, LPARAM l) -> LRESULT {
        (t.*f)(LOWORD(static_cast<DWORD>(w)), HIWORD(static_cast<DWORD>(w)),
               HwndFromValue(static_cast<DWORD>(l)));
        return 0;
    });
}

// Reflected to the control itself (see message_map.h): OnX() for its own
// WM_COMMAND notification `code`.
template <class T> MessageEntry ControlReflect(WORD code, void (T::*f)())
{
    return detail::Command<T>(ReflectedControlCode(code), 0, 0xFFFFFFFFu, [f](T& t, UINT, void*) -> BOOL {
        (t.*f)();
        return TRUE;
    });
}
// OnX(header, result) for its own WM_NOTIFY `code`.
template <class T> MessageEntry NotifyReflect(UINT code, void (T::*f)(NMHDR*, LRESULT*))
{
    return detail::Command<T>(ReflectedNotifyCode(code), 0, 0xFFFFFFFFu,
                              [f](T& t, UINT, void* extra) -> BOOL {
                                  auto* notify = static_cast<NotifyCall*>(extra);
                                  (t.*f)(notify->header, notify->result);
                                  return TRUE;
                              });
}
// OnCtlColor(DC, CTLCOLOR_ kind) for the colour question its parent was
// asked about it: the brush, or nullptr to leave it to the parent's default.
template <class T> MessageEntry CtlColorReflect(HBRUSH (T::*f)(HDC, UINT))
{
    MessageEntry entry;
    entry.message = WM_REFLECT_BASE + WM_CTLCOLORMSGBOX;
    entry.lastMessage = WM_REFLECT_BASE + WM_CTLCOLORSTATIC;
    entry.onMessage = [f](CCmdTarget& target, UINT message, WPARAM w, LPARAM) -> LRESULT {
        return reinterpret_cast<LRESULT>((static_cast<T&>(target).*f)(
            reinterpret_cast<HDC>(w), message - WM_REFLECT_BASE - WM_CTLCOLORMSGBOX));
    };
    return entry;
}

// The state of a command's menu items and buttons: OnUpdateX(CCmdUI*).
template <class T> MessageEntry UpdateCommandUI(UINT id, void (T::*f)(CCmdUI*))
{
    return detail::Command<T>(CN_UPDATE_COMMAND_UI, id, id, [f](T& t, UINT, void* extra) -> BOOL {
        (t.*f)(static_cast<CCmdUI*>(extra));
        return TRUE;
    });
}
template <class T> MessageEntry UpdateCommandUIRange(UINT first, UINT last, void (T::*f)(CCmdUI*))
{
    return detail::Command<T>(CN_UPDATE_COMMAND_UI, first, last, [f](T& t, UINT, void* extra) -> BOOL {
        (t.*f)(static_cast<CCmdUI*>(extra));
        return TRUE;
    });
}

} // namespace on
