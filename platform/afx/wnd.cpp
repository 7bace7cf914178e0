/*
 * Binds window objects to window handles and routes window messages through them. AfxWndProc is
 * the procedure of the classes registered here. It finds the object linked to the handle, or at a
 * new window's first message links the object that CreateEx is making (t_creating). It then calls
 * WindowProc, which tries OnWndMsg (commands, notifications, the message map and reflection to
 * controls) before the default procedure. At WM_NCDESTROY the object is detached and PostNcDestroy
 * runs. Objects the framework adopted stay in a process-wide table until ReleaseFrameworkOwnership
 * deletes them.
 */
#include "platform/afx/wnd.h"

#include "platform/afx/cmd_ui.h"
#include "platform/afx/dc.h"
#include "platform/afx/frame_wnd.h"
#include "platform/afx/handle_map.h"
#include "platform/afx/image_list.h"
#include "platform/afx/menu.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd_tooltips.h"
#include "platform/gdi/gdi_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdio>

#include <map>
#include <mutex>
#include <set>

namespace {

// The message each nesting level of AfxWndProc is handling, for Default().
struct CurrentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// Kept per thread, because each thread runs its own message loop. AfxWndProc saves and restores it
// around each call, so after a nested SendMessage returns, Default sees the outer message again.
thread_local CurrentMessage t_current{};

// The object whose window CreateEx is making; linked at the window's first message.
thread_local CWnd* t_creating = nullptr;

// Objects the framework made and keeps until their window is gone.
struct OwnedObjects {
    std::mutex mutex;
    std::map<CWnd*, std::unique_ptr<CWnd>> objects;
};
OwnedObjects& Owned()
{
    // Never destroyed: a program whose loop quit with windows still standing
    // leaves their objects to the process's end, when the window tables they
    // would take themselves out of may be gone already.
    static OwnedObjects* owned = new OwnedObjects;
    return *owned;
}

} // namespace

// Gives AfxWndProc access to hwnd_, so it can link a window whose first message arrives during
// CreateEx to the object being created.
class AfxCreationHook {
  public:
    static void Link(CWnd* object, HWND hwnd)
    {
        object->hwnd_ = hwnd;
        afx_detail::LinkObject(hwnd, object);
    }
};

LRESULT AfxWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    CWnd* object = afx_detail::PermanentObject(hwnd);
    if (!object) {
        // With no object and no creation pending, the window gets the system's default handling.
        if (!t_creating) return DefWindowProc(hwnd, msg, wParam, lParam);
        object = t_creating;
        // Cleared at first use, so only the first unlinked window that reaches here during
        // CreateEx takes the object.
        t_creating = nullptr;
        AfxCreationHook::Link(object, hwnd);
    }
    // Saved and restored around the call, so that after a nested message handled inside this one,
    // Default again reruns the message of this level.
    CurrentMessage saved = t_current;
    t_current = {hwnd, msg, wParam, lParam};
    LRESULT result = object->WindowProc(msg, wParam, lParam);
    t_current = saved;
    // Finished only if the handle still maps to this object, so an object that detached itself
    // while handling the message is left alone.
    if (msg == WM_NCDESTROY && afx_detail::PermanentObject(hwnd) == object) object->FinishNcDestroy();
    return result;
}

const CRuntimeClass* CWnd::Class()
{
    static const CRuntimeClass cls("CWnd", &CCmdTarget::Class, CreatorOf<CWnd>);
    return &cls;
}

const MessageMap& CWnd::ThisMessageMap()
{
    static const MessageMap map(&CCmdTarget::ThisMessageMap, {});
    return map;
}

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    // A temporary object only wraps a handle it does not own, so its window is left standing.
    if (hwnd_ && !temporary_) {
        HWND hwnd = hwnd_;
        // The window outlives no object: it goes now, without reaching this
        // half-destroyed object again, through its own procedure (a
        // subclassed control frees its state as it goes).
        UnsubclassWindow();
        ::DestroyWindow(hwnd);
    }
}

// Answers the permanent object when one is linked, else a temporary wrapper. DeleteTempMap drops
// those wrappers (CWinApp::OnIdle calls it), so a caller must not keep such a pointer past idle
// time.
CWnd* CWnd::FromHandle(HWND hwnd)
{
    if (!hwnd || !IsWindow(hwnd)) return nullptr;
    if (CWnd* object = afx_detail::PermanentObject(hwnd)) return object;
    return afx_detail::TemporaryObject(hwnd);
}

// Never makes a temporary: a window with no linked object gives nullptr, which lets the reflection
// paths skip such controls.
CWnd* CWnd::FromHandlePermanent(HWND hwnd)
{
    return hwnd ? afx_detail::PermanentObject(hwnd) : nullptr;
}

// Drops the temporary wrappers of windows, device contexts, menus and image lists together, so
// every pointer those FromHandle calls answered becomes invalid.
void CWnd::DeleteTempMap()
{
    afx_detail::DropTemporaryObjects();
    CDC::DeleteTempMap();
    CMenu::DeleteTempMap();
    CImageList::DeleteTempMap();
}

// Fails when this object already has a window, when the handle is not a window, or when LinkObject
// refuses. hwnd_ is set only after the link succeeds, so a failed Attach leaves the object
// unattached.
BOOL CWnd::Attach(HWND hwnd)
{
    if (hwnd_ || !hwnd || !IsWindow(hwnd)) return FALSE;
    if (!afx_detail::LinkObject(hwnd, this)) return FALSE;
    hwnd_ = hwnd;
    return TRUE;
}

// Sets the handle without an entry in the permanent table. temporary_ keeps the destructor and
// Detach from destroying or unlinking a window this object does not own.
void CWnd::AttachTemporary(HWND hwnd)
{
    hwnd_ = hwnd;
    temporary_ = true;
}

// Leaves the window standing and answers its handle; only a permanent link is removed from the
// table.
HWND CWnd::Detach()
{
    HWND hwnd = hwnd_;
    if (hwnd && !temporary_) afx_detail::UnlinkObject(hwnd);
    hwnd_ = nullptr;
    return hwnd;
}

// Links the object first, then puts AfxWndProc in as the window's procedure. The old procedure is
// kept in superProc_, so DefWindowProc passes unhandled messages to the control's own code.
BOOL CWnd::SubclassWindow(HWND hwnd)
{
    if (!Attach(hwnd)) return FALSE;
    auto previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc)));
    // A window of a framework class already comes here: its default is the system's.
    superProc_ = previous == &AfxWndProc ? nullptr : previous;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    if (!parent) return FALSE;
    HWND control = ::GetDlgItem(parent->GetSafeHwnd(), static_cast<int>(id));
    return control ? SubclassWindow(control) : FALSE;
}

// Puts the saved procedure back before detaching, so the control's own code gets later messages. A
// framework-class window keeps AfxWndProc, which then finds no object and uses the system default.
HWND CWnd::UnsubclassWindow()
{
    if (!hwnd_) return nullptr;
    if (superProc_) ::SetWindowLongPtr(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(superProc_));
    superProc_ = nullptr;
    return Detach();
}

// Fills CREATESTRUCT in its member order, from the create parameter to the extended style. The
// rectangle becomes a position and a size: left 10, top 20, right 110, bottom 70 gives x 10, y 20,
// cx 100, cy 50.
CREATESTRUCT CWnd::CreateStructFor(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                                   const RECT& rect, CWnd* parent, UINT_PTR idOrMenu, void* param)
{
    return CREATESTRUCT{param,
                        AfxGetInstanceHandle(),
                        reinterpret_cast<HMENU>(idOrMenu),
                        parent ? parent->GetSafeHwnd() : nullptr,
                        rect.bottom - rect.top,
                        rect.right - rect.left,
                        rect.top,
                        rect.left,
                        static_cast<LONG>(style),
                        windowName,
                        className,
                        exStyle};
}

// Fails at once when the object already has a window. PreCreateWindow may change the struct. When
// it refuses, PostNcDestroy still runs, so an override that deletes the object there has done so
// before FALSE returns.
BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    const RECT& rect, CWnd* parent, UINT_PTR idOrMenu, void* param)
{
    if (hwnd_) return FALSE;
    CREATESTRUCT cs = CreateStructFor(exStyle, className, windowName, style, rect, parent, idOrMenu, param);
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // The outer value is restored afterwards, so a window created inside another window's creation
    // messages does not lose the outer object's pending link.
    CWnd* outer = t_creating;
    t_creating = this;
    HWND hwnd =
        ::CreateWindowEx(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                         cs.cx, cs.cy, cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    // If t_creating still holds this object, AfxWndProc never saw the window, because its class
    // has a procedure of its own.
    bool neverLinked = t_creating == this;
    t_creating = outer;
    if (!hwnd) return FALSE; // a self-deleting object is gone already (PostNcDestroy)
    // A class with its own procedure never called ours: subclass it now.
    if (neverLinked && !SubclassWindow(hwnd)) return FALSE;
    return TRUE;
}

// Always makes a child window: WS_CHILD is added, and the id goes where a menu handle would.
BOOL CWnd::Create(const char* className, const char* windowName, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id, void* param)
{
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id, param);
}

// FALSE when there is no window. The object itself survives, and FinishNcDestroy unlinks it as
// WM_NCDESTROY passes.
BOOL CWnd::DestroyWindow()
{
    return hwnd_ ? ::DestroyWindow(hwnd_) : FALSE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // The default class is registered on its first use.
    if (!cs.lpszClass) cs.lpszClass = AfxWndClassName();
    return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // An unhandled message goes to DefWindowProc, which is the subclassed control's own procedure
    // when there is one.
    if (!OnWndMsg(msg, wParam, lParam, &result)) result = DefWindowProc(msg, wParam, lParam);
    return result;
}

// The order of checks matters. WM_COMMAND and WM_NOTIFY never reach the map's message entries, and
// a map entry for a color or scroll message takes it before the control's reflection handler sees
// it.
BOOL CWnd::OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    if (msg == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        *result = 0;
        return TRUE;
    }
    if (msg == WM_NOTIFY) {
        LRESULT answer = 0;
        if (!OnNotify(wParam, lParam, &answer)) return FALSE;
        *result = answer;
        return TRUE;
    }
    if (const MessageEntry* entry = GetMessageMap().FindMessage(msg)) {
        *result = entry->onMessage(*this, msg, wParam, lParam);
        return TRUE;
    }
    // The color request goes back to the control that asked, unless that control is this window. A
    // control that declines leaves the message to DefWindowProc.
    if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
        CWnd* control = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
        return control && control != this && control->OnChildNotify(msg, wParam, lParam, result);
    }
    if (msg == WM_HSCROLL || msg == WM_VSCROLL) {
        // When lParam names no linked control, the message is left to DefWindowProc.
        HWND bar = HwndFromValue(static_cast<DWORD>(lParam));
        CWnd* control = bar ? FromHandlePermanent(bar) : nullptr;
        return control && control->OnChildNotify(msg, wParam, lParam, result);
    }
    if (msg == WM_HELP) {
        *result = OnHelpInfo(lParam);
        return TRUE;
    }
    // Owner-drawn controls with an object of their own still draw themselves.
    if (msg == WM_DRAWITEM || msg == WM_MEASUREITEM) {
        // TRUE is answered for both messages, whatever the overrides do.
        if (msg == WM_DRAWITEM)
            OnDrawItem(static_cast<int>(wParam), reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
        else
            OnMeasureItem(static_cast<int>(wParam), reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        *result = TRUE;
        return TRUE;
    }
    return FALSE;
}

LRESULT CWnd::DefWindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (superProc_) return ::CallWindowProc(superProc_, hwnd_, msg, wParam, lParam);
    return ::DefWindowProc(hwnd_, msg, wParam, lParam);
}

LRESULT CWnd::Default()
{
    // Meaningful only inside a handler that AfxWndProc called, since t_current holds the message
    // of the innermost dispatch.
    return DefWindowProc(t_current.message, t_current.wParam, t_current.lParam);
}

namespace {

// Learns whether a command is enabled without changing anything.
class CommandStateProbe : public CCmdUI {
  public:
    void Enable(BOOL on) override
    {
        enabled = on != FALSE;
        enableChanged_ = true;
    }
    // Check marks, radio marks and text are ignored, because only the enabled state matters to
    // OnCommand.
    void SetCheck(int) override {}
    void SetRadio(BOOL) override {}
    void SetText(const char*) override {}
    // Stays true when no handler answers the update, so a command without an update handler runs.
    bool enabled = true;
};

} // namespace

// A control's notification is first offered back to the control; if it declines, the notification
// code is routed. A command without a control (a menu or accelerator) is probed with
// CN_UPDATE_COMMAND_UI first, so a command its update handler disables does not run.
BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    UINT id = LOWORD(static_cast<DWORD>(wParam));
    HWND control = HwndFromValue(static_cast<DWORD>(lParam));
    int code = CN_COMMAND;
    if (control) {
        if (CWnd* child = FromHandlePermanent(control)) {
            LRESULT ignored = 0;
            if (child->OnChildNotify(WM_COMMAND, wParam, lParam, &ignored)) return TRUE;
        }
        code = HIWORD(static_cast<DWORD>(wParam));
    } else {
        // Id 0 names no command, so the message is left to the default procedure.
        if (id == 0) return FALSE;
        CommandStateProbe state;
        state.SetItem(id, 0, nullptr);
        OnCmdMsg(id, CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.enabled) return TRUE; // a disabled command does nothing
    }
    return OnCmdMsg(id, code, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header) return FALSE;
    // The sending control gets the first say, through reflection.
    if (CWnd* control = FromHandlePermanent(header->hwndFrom)) {
        if (control->OnChildNotify(WM_NOTIFY, 0, lParam, result)) return TRUE;
    }
    // The map is searched by the sending control's id, as idFrom may name
    // something else (a tooltip's tool: a window handle or a command).
    UINT id = header->hwndFrom && ::IsWindow(header->hwndFrom)
                  ? static_cast<UINT>(::GetDlgCtrlID(header->hwndFrom))
                  : static_cast<UINT>(header->idFrom);
    NotifyCall call{header, result};
    return OnCmdMsg(id, NotifyCommandCode(header->code), &call, nullptr);
}

BOOL CWnd::OnHelpInfo(LPARAM helpInfo)
{
    // A child's request goes to its parent: the default handling passes it on.
    if (GetStyle() & WS_CHILD) return static_cast<BOOL>(DefWindowProc(WM_HELP, 0, helpInfo));
    CWnd* main = AfxGetMainWnd();
    if (!main) return FALSE;
    // ID_HELP is the command that CWinApp's map lists for OnHelp.
    main->SendMessage(WM_COMMAND, ID_HELP, 0);
    return TRUE;
}

// Looks the reflected code up in this control's own map. It answers TRUE only when an entry exists
// and its handler answers TRUE, so an unreflected notification still reaches the parent.
BOOL CWnd::OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const MessageMap& map = GetMessageMap();
    if (msg == WM_COMMAND) {
        UINT id = LOWORD(static_cast<DWORD>(wParam));
        int code = ReflectedControlCode(HIWORD(static_cast<DWORD>(wParam)));
        const MessageEntry* entry = map.FindCommand(id, code);
        return entry && entry->onCommand(*this, id, nullptr);
    }
    if (msg == WM_NOTIFY) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        if (!header) return FALSE;
        auto id = static_cast<UINT>(header->idFrom);
        const MessageEntry* entry = map.FindCommand(id, ReflectedNotifyCode(header->code));
        NotifyCall call{header, result};
        return entry && entry->onCommand(*this, id, &call);
    }
    if (msg >= WM_CTLCOLORMSGBOX && msg <= WM_CTLCOLORSTATIC) {
        const MessageEntry* entry = map.FindMessage(WM_REFLECT_BASE + msg);
        if (!entry) return FALSE;
        LRESULT brush = entry->onMessage(*this, WM_REFLECT_BASE + msg, wParam, lParam);
        // A zero brush means the control declined, and the parent handles the color.
        if (!brush) return FALSE;
        *result = brush;
        return TRUE;
    }
    return FALSE;
}

void CWnd::PostNcDestroy() {}

// When the main window goes, the application loses it and WM_QUIT 0 is posted, which ends Run.
// Detach comes before PostNcDestroy, so an object that deletes itself there leaves no table entry
// behind.
void CWnd::FinishNcDestroy()
{
    CWinApp* app = AfxGetApp();
    if (app && app->GetMainWnd() == this) {
        app->SetMainWnd(nullptr);
        PostQuitMessage(0);
    }
    Detach();
    superProc_ = nullptr;
    toolTips_.reset();
    PostNcDestroy();
}

// The table owns the object until ReleaseFrameworkOwnership finds it by its address.
void AfxAdoptWindowObject(std::unique_ptr<CWnd> object)
{
    OwnedObjects& owned = Owned();
    std::lock_guard lock(owned.mutex);
    CWnd* key = object.get();
    owned.objects[key] = std::move(object);
}

// The object is moved out under the lock and deleted after it is released. Its destructor may run
// window code that adopts or releases again, which would otherwise block on this mutex. An object
// the table does not hold is left alone.
void CWnd::ReleaseFrameworkOwnership()
{
    std::unique_ptr<CWnd> mine;
    {
        OwnedObjects& owned = Owned();
        std::lock_guard lock(owned.mutex);
        auto found = owned.objects.find(this);
        if (found == owned.objects.end()) return;
        mine = std::move(found->second);
        owned.objects.erase(found);
    }
    // `mine` deletes this object as it goes out of scope.
}

namespace {

// Every class registered here gets AfxWndProc as its procedure, so its windows are linked to
// objects.
ATOM RegisterFrameworkClass(const char* name, UINT style, HCURSOR cursor, HBRUSH background, HICON icon)
{
    WNDCLASS wc;
    wc.style = style;
    wc.lpfnWndProc = &AfxWndProc;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.hIcon = icon;
    wc.lpszClassName = name;
    return RegisterClass(&wc);
}

// The names handed out; they stay valid for the life of the program.
struct FrameworkClasses {
    std::mutex mutex;
    std::set<std::string> names;
};

const char* EnsureClass(std::string name, UINT style, HCURSOR cursor, HBRUSH background, HICON icon)
{
    static FrameworkClasses classes;
    std::lock_guard lock(classes.mutex);
    // Nodes of a std::set never move, so the stored name's c_str stays valid. Inserting a name
    // already present answers the existing string.
    const char* stored = classes.names.insert(std::move(name)).first->c_str();
    // Registered whenever the window system lacks it, also after a reset.
    WNDCLASS existing;
    if (!GetClassInfo(nullptr, stored, &existing))
        RegisterFrameworkClass(stored, style, cursor, background, icon);
    return stored;
}

} // namespace

const char* AfxWndClassName()
{
    return EnsureClass("AfxWnd", CS_DBLCLKS, nullptr, nullptr, nullptr);
}

const char* AfxFrameOrViewClassName()
{
    // COLOR_WINDOW + 1, passed as a brush, is the system-color convention of window classes.
    return EnsureClass("AfxFrameOrView", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, nullptr,
                       reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1)), nullptr);
}

const char* AfxRegisterWndClass(UINT style, HCURSOR cursor, HBRUSH background, HICON icon)
{
    char name[96];
    // The name encodes all four attributes, so equal requests share one class: style 0x3 with null
    // handles gives Afx:3:0:0:0.
    std::snprintf(name, sizeof name, "Afx:%x:%lx:%lx:%lx", style, reinterpret_cast<unsigned long>(cursor),
                  reinterpret_cast<unsigned long>(background), reinterpret_cast<unsigned long>(icon));
    return EnsureClass(name, style, cursor, background, icon);
}
