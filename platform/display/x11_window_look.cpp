// How the backend's X windows present themselves: to the window manager
// (type, owner, decorations, protocols, drop target), by title and icon, and
// with the program's cursor.

#include "platform/display/x11_state.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_surface.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/input/cursor.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/windows/ui_internal.h"
#include "platform/win/windows/window_geometry.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace display_detail {
namespace {

// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status; the
// flags say which of the fields count.
constexpr long kMotifFunctions = 1, kMotifDecorations = 2;
// What the window manager may do with a window (the functions field).
constexpr long kMotifResize = 1 << 1, kMotifMove = 1 << 2, kMotifMinimize = 1 << 3, kMotifMaximize = 1 << 4,
               kMotifClose = 1 << 5;
// The value written into XdndAware: the drag-and-drop protocol version the window accepts.
constexpr long kXdndVersion = 5;

// The X font shape standing for a standard cursor.
unsigned int FontShapeOf(UINT standard)
{
    // Any cursor id not listed gives 0, and CursorFor then builds the cursor from the cursor's own
    // bitmaps.
    switch (standard) {
    case IDC_ARROW:
        return XC_left_ptr;
    case IDC_IBEAM:
        return XC_xterm;
    case IDC_WAIT:
    case IDC_APPSTARTING:
        return XC_watch;
    case IDC_CROSS:
        return XC_crosshair;
    case IDC_UPARROW:
        return XC_sb_up_arrow;
    case IDC_SIZENWSE:
        return XC_bottom_right_corner;
    case IDC_SIZENESW:
        return XC_bottom_left_corner;
    case IDC_SIZEWE:
        return XC_sb_h_double_arrow;
    case IDC_SIZENS:
        return XC_sb_v_double_arrow;
    case IDC_SIZEALL:
        return XC_fleur;
    case IDC_NO:
        return XC_X_cursor;
    case IDC_HAND:
        return XC_hand2;
    case IDC_HELP:
        return XC_question_arrow;
    }
    return 0;
}

// Reads an icon's or cursor's images: its colour pixels and whether each is
// opaque (its mask bit clear).
bool ReadIcon(HICON icon, BitmapPixels* color, std::vector<bool>* opaque, ICONINFO* info)
{
    // GetIconInfo hands back bitmaps that the caller must delete; both are deleted right after
    // they are read. The hotspot in `info` stays usable afterwards.
    if (!icon || !GetIconInfo(icon, info)) return false;
    *color = ReadBitmapPixels(info->hbmColor);
    BitmapPixels mask = ReadBitmapPixels(info->hbmMask);
    DeleteObject(info->hbmColor);
    DeleteObject(info->hbmMask);
    // Fails when there are no colour pixels or when the mask's size differs from the colour
    // image's.
    if (color->pixels.empty() || mask.width != color->width || mask.height != color->height) return false;
    opaque->clear();
    for (std::uint32_t m : mask.pixels)
        opaque->push_back((m & 0xFFFFFF) == 0);
    return true;
}

// WM_CLASS: the program's file name as its instance name, and the same
// capitalised as its class name ("mixdesk", "Mixdesk").
struct ProgramClass {
    std::string instance, name;
    ProgramClass()
    {
        std::error_code error;
        // When the link cannot be read, `error` is set and the path is empty, so the fallback name
        // is used. Either way `instance` is never empty, which keeps `name[0]` in range.
        instance = std::filesystem::read_symlink("/proc/self/exe", error).filename().string();
        if (instance.empty()) instance = "zarn";
        name = instance;
        // Only the first character is changed to upper case.
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    }
};

} // namespace

void SetProgramClass(Display* display, Window xwindow)
{
    // Built on the first call only; later calls reuse it, and its strings outlive every hint made
    // from them.
    static const ProgramClass programClass;
    XClassHint hint{const_cast<char*>(programClass.instance.c_str()),
                    const_cast<char*>(programClass.name.c_str())};
    XSetClassHint(display, xwindow, &hint);
}

UINT ClassStyleOf(HWND hwnd)
{
    char name[256] = {};
    WNDCLASS wc{};
    // Returns 0 when either the class name or the class's information cannot be read.
    if (!GetClassName(hwnd, name, sizeof name) || !GetClassInfo(nullptr, name, &wc)) return 0;
    return wc.style;
}

// Returns _NET_WM_ICON's layout: width, height, then one ARGB value per pixel, with alpha 0xFF for
// opaque pixels and 0 for transparent ones. A 16×16 icon gives 2 + 256 = 258 values; an unreadable
// icon gives none.
std::vector<unsigned long> IconCardinals(HICON icon)
{
    BitmapPixels color;
    std::vector<bool> opaque;
    ICONINFO info{};
    if (!ReadIcon(icon, &color, &opaque, &info)) return {};
    std::vector<unsigned long> out{static_cast<unsigned long>(color.width),
                                   static_cast<unsigned long>(color.height)};
    for (std::size_t i = 0; i < color.pixels.size(); ++i)
        out.push_back(opaque[i] ? (0xFF000000ul | (color.pixels[i] & 0xFFFFFF)) : 0);
    return out;
}

void X11Backend::State::InternAtoms()
{
    struct Name {
        Atom* atom;
        const char* name;
    };
    const Name names[] = {
        {&atoms.protocols, "WM_PROTOCOLS"},
        {&atoms.deleteWindow, "WM_DELETE_WINDOW"},
        {&atoms.takeFocus, "WM_TAKE_FOCUS"},
        {&atoms.netWmName, "_NET_WM_NAME"},
        {&atoms.utf8String, "UTF8_STRING"},
        {&atoms.netWmIcon, "_NET_WM_ICON"},
        {&atoms.netWmWindowType, "_NET_WM_WINDOW_TYPE"},
        {&atoms.motifHints, "_MOTIF_WM_HINTS"},
        {&atoms.typeNormal, "_NET_WM_WINDOW_TYPE_NORMAL"},
        {&atoms.typeDialog, "_NET_WM_WINDOW_TYPE_DIALOG"},
        {&atoms.typeMenu, "_NET_WM_WINDOW_TYPE_POPUP_MENU"},
        {&atoms.typeDropdown, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"},
        {&atoms.typeTooltip, "_NET_WM_WINDOW_TYPE_TOOLTIP"},
        {&atoms.typeDnd, "_NET_WM_WINDOW_TYPE_DND"},
        {&atoms.typeUtility, "_NET_WM_WINDOW_TYPE_UTILITY"},
        {&atoms.xdndAware, "XdndAware"},
        {&atoms.xdndEnter, "XdndEnter"},
        {&atoms.xdndPosition, "XdndPosition"},
        {&atoms.xdndStatus, "XdndStatus"},
        {&atoms.xdndLeave, "XdndLeave"},
        {&atoms.xdndDrop, "XdndDrop"},
        {&atoms.xdndFinished, "XdndFinished"},
        {&atoms.xdndSelection, "XdndSelection"},
        {&atoms.xdndTypeList, "XdndTypeList"},
        {&atoms.xdndActionCopy, "XdndActionCopy"},
        {&atoms.uriList, "text/uri-list"},
        {&atoms.dropProperty, "ZARN_DROPPED_FILES"},
        {&atoms.trayOpcode, "_NET_SYSTEM_TRAY_OPCODE"},
        {&atoms.xembedInfo, "_XEMBED_INFO"},
        {&atoms.wmState, "WM_STATE"},
        {&atoms.wmChangeState, "WM_CHANGE_STATE"},
        {&atoms.netWmState, "_NET_WM_STATE"},
        {&atoms.maximizedVert, "_NET_WM_STATE_MAXIMIZED_VERT"},
        {&atoms.maximizedHorz, "_NET_WM_STATE_MAXIMIZED_HORZ"},
        {&atoms.modalState, "_NET_WM_STATE_MODAL"},
        {&atoms.netWmUserTime, "_NET_WM_USER_TIME"},
    };
    // Owned by the screen's window manager while one runs.
    std::string wmSelection = "WM_S" + std::to_string(screen);
    // All asked in one round trip to the X server: one by one they were one
    // each, which a program's start on a busy machine waited for in turn.
    std::vector<char*> asked;
    for (const auto& n : names)
        asked.push_back(const_cast<char*>(n.name));
    // The screen's WM_S selection name is asked last, so it is the last value returned.
    asked.push_back(wmSelection.data());
    std::vector<Atom> got(asked.size(), None);
    // Passing False for only_if_exists creates any atom the server does not yet know, so every
    // slot receives an atom.
    XInternAtoms(display, asked.data(), static_cast<int>(asked.size()), False, got.data());
    for (std::size_t i = 0; i < std::size(names); ++i)
        *names[i].atom = got[i];
    atoms.wmSelection = got.back();
}

bool X11Backend::State::WantsOverrideRedirect(HWND hwnd) const
{
    const auto style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    const auto ex = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_EXSTYLE));
    // WS_CAPTION is two bits, and a window counts as captioned only with both set. A non-popup
    // window, or a popup with a full caption, is always managed by the window manager.
    if (!(style & WS_POPUP) || (style & WS_CAPTION) == WS_CAPTION) return false;
    // A dialog is worked in, with or without a caption (an About box): the
    // window manager stacks it among the program's other windows and gives
    // it the keyboard.
    char cls[16] = {};
    GetClassName(hwnd, cls, sizeof cls);
    if (std::string_view(cls) == WC_DIALOG) return false;
    // A captionless popup that belongs to another window, stays on top or is
    // a tool window: a menu, a drop-down list, a tool tip, a splash.
    return GetWindow(hwnd, GW_OWNER) || (ex & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW));
}

// Picks the window type in order, first match wins: a tool window that also has an owner becomes a
// utility window, not a dialog. An override-redirect window gets only its type and class; the rest
// is skipped.
void X11Backend::State::Describe(HWND hwnd, Window xwindow, bool overrideRedirect)
{
    char cls[64] = {};
    GetClassName(hwnd, cls, sizeof cls);
    const std::string_view name(cls);
    const auto ex = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_EXSTYLE));
    HWND owner = GetWindow(hwnd, GW_OWNER);
    Atom type = atoms.typeNormal;
    // The window's class name alone decides the menu, drop-down and tooltip types. A ListBox
    // becomes a drop-down only when it is override-redirect.
    if (name == "#32768")
        type = atoms.typeMenu;
    else if (name == "ListBox" && overrideRedirect)
        type = atoms.typeDropdown;
    else if (name == "tooltips_class32")
        type = atoms.typeTooltip;
    else if (ex & WS_EX_TRANSPARENT)
        type = atoms.typeDnd;
    else if (ex & WS_EX_TOOLWINDOW)
        type = atoms.typeUtility;
    else if (owner)
        type = atoms.typeDialog;
    XChangeProperty(display, xwindow, atoms.netWmWindowType, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&type), 1);
    SetProgramClass(display, xwindow);
    if (overrideRedirect) return;
    Atom protocols[] = {atoms.deleteWindow};
    // Only the delete protocol is announced, so closing goes through WM_DELETE_WINDOW.
    XSetWMProtocols(display, xwindow, protocols, 1);
    // Files may be dropped on it (whether a window there takes them is asked as the drag moves).
    const long version = kXdndVersion;
    XChangeProperty(display, xwindow, atoms.xdndAware, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&version), 1);
}

// Input is always True. The group hint is set only for a nonzero group, and the state hint only
// for a nonzero initialState, so passing 0 leaves the initial state unset.
void X11Backend::State::SetWmHints(const Shown& s, int initialState)
{
    XWMHints hints{};
    hints.flags = InputHint;
    hints.input = True;
    if (s.group) {
        hints.flags |= WindowGroupHint;
        hints.window_group = s.group;
    }
    if (initialState) {
        hints.flags |= StateHint;
        hints.initial_state = initialState;
    }
    XSetWMHints(display, s.xwindow, &hints);
}

// Finds the window's group (the top of its owner chain) and what it is transient for (its owner's
// top-level window). It writes each only when it differs from what `s` records. An owner that has
// no X window yet gives 0.
void X11Backend::State::DescribeOwner(HWND hwnd, Shown& s)
{
    if (s.overrideRedirect) return;
    const auto xwindowOf = [&](HWND h) -> Window {
        auto it = shown.find(h);
        return it == shown.end() ? 0 : it->second.xwindow;
    };
    HWND owner = GetWindow(hwnd, GW_OWNER);
    if (owner) owner = GetAncestor(owner, GA_ROOT);
    HWND first = hwnd;
    // Walks the owner chain to its top: when A owns B and B owns C, `first` for C is A.
    for (HWND o = owner; o; o = GetWindow(o, GW_OWNER))
        first = o;
    const Window group = xwindowOf(first);
    const bool modal = owner && win_detail::IsModal(hwnd);
    Window transientFor = xwindowOf(owner);
    // A modal window owned directly by the chain's top is made transient for the root instead,
    // which marks it as transient for its whole group.
    if (modal && owner == first && group) transientFor = root;
    // `hinted` makes sure the hints are written the first time, even when the group is 0.
    if (group != s.group || !s.hinted) {
        s.group = group;
        s.hinted = true;
        SetWmHints(s, 0);
    }
    if (transientFor != s.transientFor) {
        s.transientFor = transientFor;
        if (transientFor)
            XSetTransientForHint(display, s.xwindow, transientFor);
        else
            XDeleteProperty(display, s.xwindow, XA_WM_TRANSIENT_FOR);
    }
    if (modal == s.modal) return;
    s.modal = modal;
    // Once the window manager has mapped the window, its state changes only through a
    // _NET_WM_STATE message to the root window.
    if (s.mapped && ManagerRuns()) {
        // A window the window manager has taken in changes its state through it.
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = s.xwindow;
        e.xclient.message_type = atoms.netWmState;
        e.xclient.format = 32;
        e.xclient.data.l[0] = modal ? 1 : 0; // add, remove
        e.xclient.data.l[1] = static_cast<long>(atoms.modalState);
        e.xclient.data.l[3] = 1; // from the program itself
        XSendEvent(display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
        return;
    }
    // When unmapped or without a window manager, the property is edited directly. The modal state
    // is removed and then added back only if needed, so it never appears twice and the other
    // states are kept.
    std::vector<Atom> states = AtomsOfWindow(display, s.xwindow, atoms.netWmState);
    std::erase(states, atoms.modalState);
    if (modal) states.push_back(atoms.modalState);
    XChangeProperty(display, s.xwindow, atoms.netWmState, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));
}

void X11Backend::State::DescribeLimits(HWND hwnd, Shown& s, const RECT& rect)
{
    if (s.overrideRedirect) return;
    const auto style = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE));
    SizeLimits limits;
    // Move and close are always allowed; minimize and maximize follow the window's style bits.
    limits.functions = kMotifMove | kMotifClose;
    if (style & WS_MINIMIZEBOX) limits.functions |= kMotifMinimize;
    if (style & WS_MAXIMIZEBOX) limits.functions |= kMotifMaximize;
    if (!(style & WS_THICKFRAME)) {
        // Its size is the one it has: only the program changes it.
        limits.minWidth = limits.maxWidth = std::max<int>(rect.right - rect.left, 1);
        limits.minHeight = limits.maxHeight = std::max<int>(rect.bottom - rect.top, 1);
    } else {
        limits.functions |= kMotifResize;
        std::optional<MINMAXINFO> track;
        {
            std::lock_guard lock(mutex);
            // The tracking limits are read under `mutex`, the lock under which the program's side
            // fills `trackLimits`.
            if (auto it = trackLimits.find(hwnd); it != trackLimits.end()) track = it->second;
        }
        if (track) {
            limits.minWidth = std::max<int>(track->ptMinTrackSize.x, 1);
            limits.minHeight = std::max<int>(track->ptMinTrackSize.y, 1);
            // The maximum is kept from falling below the minimum.
            limits.maxWidth = std::max<int>(track->ptMaxTrackSize.x, limits.minWidth);
            limits.maxHeight = std::max<int>(track->ptMaxTrackSize.y, limits.minHeight);
        }
        const SIZE size{rect.right - rect.left, rect.bottom - rect.top};
        // The window is asked again only on the first call or after its size changed since the
        // last request, so repeated calls at one size do not keep asking.
        if (!s.limitsAsked || size.cx != s.limitsAskedAt.cx || size.cy != s.limitsAskedAt.cy) {
            // Only the program's thread may ask the window: the answer comes
            // back as a change (the limits told meanwhile are the last ones).
            s.limitsAsked = true;
            s.limitsAskedAt = size;
            {
                std::lock_guard lock(mutex);
                forProgram.limitsWanted.insert(hwnd);
            }
            HandToProgram();
        }
    }
    // Nothing is written when the limits are unchanged since the last write.
    if (limits == s.limits) return;
    s.limits = limits;
    // Our own frame is drawn into the picture: the window manager adds none.
    const long motif[5] = {kMotifFunctions | kMotifDecorations, limits.functions, 0, 0, 0};
    XChangeProperty(display, s.xwindow, atoms.motifHints, atoms.motifHints, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(motif), 5);
    // Placed where the window says, not where a window manager would choose.
    XSizeHints hints{};
    // User-specified position and size tell the window manager to keep them as given.
    hints.flags = USPosition | USSize;
    hints.x = rect.left, hints.y = rect.top;
    hints.width = rect.right - rect.left, hints.height = rect.bottom - rect.top;
    // A minimum and maximum are set only when a maximum was found above, from a fixed size or from
    // tracking limits.
    if (limits.maxWidth > 0) {
        hints.flags |= PMinSize | PMaxSize;
        hints.min_width = limits.minWidth, hints.min_height = limits.minHeight;
        hints.max_width = limits.maxWidth, hints.max_height = limits.maxHeight;
    }
    XSetWMNormalHints(display, s.xwindow, &hints);
}

void X11Backend::State::ShowTitleAndIcon(HWND hwnd, Shown& s)
{
    char title[512] = {};
    InternalGetWindowText(hwnd, title, sizeof title);
    // An empty title is written again on every call, since the check also passes whenever the
    // stored title is empty. Titles are cut at 511 bytes.
    if (s.title != title || s.title.empty()) {
        s.title = title;
        XStoreName(display, s.xwindow, title); // Latin-1 readers see what they can
        // The same bytes are stored unchanged as a UTF8_STRING for readers of _NET_WM_NAME.
        XChangeProperty(display, s.xwindow, atoms.netWmName, atoms.utf8String, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(title), static_cast<int>(std::strlen(title)));
    }
    if (s.overrideRedirect) return;
    HICON icon = win_detail::ShownIconOf(hwnd, false);
    // Icons are compared by handle, so a new image under the same handle is not sent again.
    if (icon == s.icon) return;
    s.icon = icon;
    // The big icon, then the small one when there is another.
    std::vector<unsigned long> cardinals = IconCardinals(icon);
    HICON small = win_detail::ShownIconOf(hwnd, true);
    if (small != icon) {
        auto more = IconCardinals(small);
        cardinals.insert(cardinals.end(), more.begin(), more.end());
    }
    // When neither icon can be read, the property is removed rather than left stale.
    if (cardinals.empty())
        XDeleteProperty(display, s.xwindow, atoms.netWmIcon);
    else
        XChangeProperty(display, s.xwindow, atoms.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(cardinals.data()),
                        static_cast<int>(cardinals.size()));
}

// A hidden count or null shape gives the blank cursor, made once. A standard cursor gives a font
// cursor, kept per shape. Any other shape gives one bitmap cursor, which replaces the previous
// one. Returns 0 when the bitmaps cannot be read. `cursorShape` records the font shape under
// `mutex`, 0 outside the font case.
Cursor X11Backend::State::CursorFor(HCURSOR shape, int showCount)
{
    unsigned int font = 0;
    Cursor made = 0;
    if (showCount < 0 || !shape) {
        if (!blankCursor) {
            char none = 0;
            // A one-pixel bitmap with its bit clear serves as both source and mask, so the cursor
            // shows nothing.
            Pixmap empty = XCreateBitmapFromData(display, root, &none, 1, 1);
            XColor black{};
            blankCursor = XCreatePixmapCursor(display, empty, empty, &black, &black, 0, 0);
            XFreePixmap(display, empty);
        }
        made = blankCursor;
    } else if ((font = FontShapeOf(win_detail::StandardCursorId(shape)))) {
        auto it = fontCursors.find(font);
        if (it == fontCursors.end()) it = fontCursors.emplace(font, XCreateFontCursor(display, font)).first;
        made = it->second;
    } else {
        // The program's own cursor, from its bitmaps: light pixels white, dark ones black.
        BitmapPixels color;
        std::vector<bool> opaque;
        ICONINFO info{};
        if (ReadIcon(shape, &color, &opaque, &info)) {
            // Rows are padded to whole bytes, with bit x % 8 of each byte standing for column x: a
            // width of 20 gives 3 bytes per row.
            const int w = color.width, h = color.height, stride = (w + 7) / 8;
            std::vector<char> source(static_cast<std::size_t>(stride * h)), mask(source.size());
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const std::size_t i = static_cast<std::size_t>(y * w + x);
                    const std::uint32_t p = color.pixels[i];
                    // The sum of the three channels is compared with 3 × 128: grey 0x808080 sums
                    // to 384, which is not above it, so it becomes black.
                    const int light = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
                    const std::size_t byte = static_cast<std::size_t>(y * stride + x / 8);
                    const char bit = static_cast<char>(1 << (x % 8));
                    if (opaque[i]) mask[byte] |= bit;
                    if (light > 3 * 128) source[byte] |= bit;
                }
            Pixmap src = XCreateBitmapFromData(display, root, source.data(), static_cast<unsigned>(w),
                                               static_cast<unsigned>(h));
            Pixmap msk = XCreateBitmapFromData(display, root, mask.data(), static_cast<unsigned>(w),
                                               static_cast<unsigned>(h));
            XColor white{}, black{};
            white.red = white.green = white.blue = 0xFFFF;
            if (programCursor) XFreeCursor(display, programCursor);
            programCursor =
                XCreatePixmapCursor(display, src, msk, &white, &black, info.xHotspot, info.yHotspot);
            // Once the cursor is made from the pixmaps, the pixmaps can be freed.
            XFreePixmap(display, src);
            XFreePixmap(display, msk);
            made = programCursor;
        }
    }
    std::lock_guard lock(mutex);
    cursorShape = font;
    return made;
}

// Sets the current cursor on every shown window. While a pointer grab is active, the grab's cursor
// is the one that shows, so it is changed too.
void X11Backend::State::UpdateCursor()
{
    const auto now = win_detail::CurrentCursor();
    cursor = CursorFor(now.shape, now.showCount);
    for (const auto& [hwnd, s] : shown)
        XDefineCursor(display, s.xwindow, cursor);
    if (grabbing)
        XChangeActivePointerGrab(display, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, cursor,
                                 CurrentTime);
}

} // namespace display_detail
