#pragma once
// The X11 backend's state, shared by its parts: the windows it shows
// (x11_backend.cpp), their stacking, minimized state and keyboard focus
// (x11_window_states.cpp), how they look to the window manager and the
// cursor (x11_window_look.cpp), files dropped on them (x11_dnd.cpp) and the
// tray (x11_tray.cpp). The backend's own thread owns the connection; the fields
// under "shared" are guarded by `mutex`.

#include "platform/display/x11_backend.h"
#include "platform/win/core/window_types.h"

#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace display_detail {

struct Atoms {
    Atom protocols, deleteWindow, takeFocus;
    Atom netWmName, utf8String, netWmIcon, netWmWindowType, motifHints;
    Atom typeNormal, typeDialog, typeMenu, typeDropdown, typeTooltip, typeDnd, typeUtility;
    Atom xdndAware, xdndEnter, xdndPosition, xdndStatus, xdndLeave, xdndDrop, xdndFinished;
    Atom xdndSelection, xdndTypeList, xdndActionCopy, uriList, dropProperty;
    Atom trayOpcode, xembedInfo;
    Atom wmState, wmChangeState, wmSelection;
    Atom netWmState, maximizedVert, maximizedHorz, modalState, netWmUserTime;
};

// The size limits a window gives the window manager (WM_NORMAL_HINTS) and
// what it may do with it (_MOTIF_WM_HINTS' functions), as last set.
struct SizeLimits {
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0; // all 0: none given
    long functions = 0;
    bool operator==(const SizeLimits&) const = default;
};

// A place and size the program asked of the X server that no notice has
// answered yet. A window manager carries requests out in its own time, so
// its notices of an earlier one may come after the program asked for the
// next: those are answers, not moves of its own.
struct AskedPlace {
    RECT rect{};
    bool resized = false; // the size changed (the only part a frame's real notice tells)
};

struct Shown {
    Window xwindow = 0;
    RECT rect{};             // the place last asked of the X server
    bool mapped = false;     // asked to show (not minimized)
    bool iconic = false;     // minimized: iconified by the window manager, or unmapped without one
    bool viewable = false;   // mapped on the screen, as the X server last said
    bool reparented = false; // in a window manager's frame
    bool overrideRedirect = false;
    unsigned long configureSerial = 0; // the request that last moved or sized it
    std::deque<AskedPlace> asked;      // oldest first
    RECT known{};                      // the place the last notice taken in gave it
    std::string title;
    HICON icon = nullptr;
    // Whom it stands for, as the window manager was last told: the window it
    // is transient for (the root for the whole group), the leader of its
    // group (0: none), and whether it is a modal dialog (_NET_WM_STATE_MODAL).
    Window transientFor = 0, group = 0;
    bool modal = false;
    bool hinted = false;        // WM_HINTS set once at least
    bool mappedQuietly = false; // mapped with _NET_WM_USER_TIME 0 (the program in the background)
    SizeLimits limits{};        // as the window manager was last told
    // WM_GETMINMAXINFO asked of the program for a sizing border, and at which
    // size of the window: its answer changes with what the window shows, as
    // its size does (asked again for each new size).
    bool limitsAsked = false;
    SIZE limitsAskedAt{};
    // Maximized by the window manager (its _NET_WM_STATE), as last seen.
    bool managerMaximized = false;
    // The place the window had before the window manager's last move or
    // size of it: where a maximize of the window manager's came from.
    RECT beforeManagerMove{};
    bool managerMoved = false; // since the window manager's state last changed
    // Its context of the display's input method (x11_typing.h), made when first
    // asked for; null without one.
    XIC inputContext = nullptr;
    bool inputContextAsked = false;
};

// A drag from another program over one of our windows.
struct DndSession {
    Window source = 0;
    long version = 0;
    bool offersFiles = false;
    POINT at{};
    bool accepting = false;
    HWND target = nullptr; // the top-level window the drag is over
};

// An icon of the tray as shown: a small window of its own.
struct ShownTrayIcon {
    Window xwindow = 0;
    HWND owner = nullptr;
    UINT id = 0;
    HICON icon = nullptr;
    bool docked = false;
    Time lastPress = 0; // for telling a double click
    unsigned lastButton = 0;
};

// Work the backend hands to the program's thread (through its message-only
// window), so that no window procedure or drop target runs on the backend's
// thread.
struct ForProgram {
    bool connectionLost = false;
    std::unordered_map<HWND, RECT> moves;
    // Minimized or restored by the window manager: SC_MINIMIZE or SC_RESTORE.
    std::unordered_map<HWND, WPARAM> systemCommands;
    // The place a window maximized by the window manager had before: the one
    // the program restores it to.
    std::unordered_map<HWND, RECT> maximizedFrom;
    // Windows with a sizing border whose WM_GETMINMAXINFO the backend needs.
    std::set<HWND> limitsWanted;
    std::vector<std::pair<POINT, std::vector<std::string>>> drops;
    enum class Foreground { Unchanged, Lost, Gained } foreground = Foreground::Unchanged;
    HWND gainedAt = nullptr;
    // How many activations of the program the backend had taken in when the
    // X focus changed: a program that has activated a window since made the
    // newer choice.
    std::uint64_t activationsWhenSeen = 0;
};

struct X11Backend::State {
    ::Display* display = nullptr;
    int screen = 0;
    Window root = 0;
    Atoms atoms{};
    unsigned int altMask = Mod1Mask; // the modifier Alt sets in an event's state
    XIM inputMethod = nullptr;       // what keys type (x11_typing.h); null: none opened
    int wake[2] = {-1, -1};
    std::thread thread;
    // Set by Xlib's handler of a lost connection, on whichever of the
    // thread's calls met it; the connection is not used again.
    std::atomic<bool> connectionLost{false};
    std::function<void()> whenLost; // the program's thread's own

    // Shared with the threads that report changes.
    std::mutex mutex;
    std::condition_variable synced;
    std::set<HWND> changed;
    bool cursorChanged = false, captureChanged = false, trayChanged = false, activeChanged = false,
         stackingChanged = false;
    // The X focus is to go to the program's active window again (it landed
    // on a window that handed the activation on).
    bool focusToActive = false;
    std::uint64_t activations = 0; // the program's changes of its active window
    // System commands the program has carried out (see ForProgram).
    std::vector<HWND> commandsCarriedOut;
    int bellsToRing = 0;
    std::uint64_t requested = 0, done = 0;
    bool stopping = false;
    bool held = false;                                 // by a test: the thread takes nothing in meanwhile
    bool lost = false;                                 // the thread has given the lost connection up
    std::unordered_map<HWND, unsigned long> published; // hwnd -> X window, for tests
    std::map<std::pair<HWND, UINT>, unsigned long> publishedTray;
    ForProgram forProgram;
    // What the windows with a sizing border answered to WM_GETMINMAXINFO.
    std::unordered_map<HWND, MINMAXINFO> trackLimits;
    HWND link = nullptr;
    unsigned int cursorShape = 0; // the X font shape shown, for tests (0: a bitmap cursor or none)

    // The thread's own.
    std::unordered_map<HWND, Shown> shown;
    std::unordered_map<Window, HWND> byXWindow;
    std::map<unsigned int, Cursor> fontCursors;
    Cursor programCursor = 0; // made from the program's own cursor bitmaps
    Cursor blankCursor = 0;
    Cursor cursor = 0; // what every window shows now
    bool grabbing = false;
    bool grabbingKeys = false; // the keyboard too, for a menu open while another client has it
    Window keysAskedFor = 0;   // the menu for which the X focus was last looked at
    HWND lastActive = nullptr;
    bool inBackground = false;          // the program, as the last activation round found it
    std::uint64_t activationsTaken = 0; // of `activations`, when the backend last took them in
    HWND focusWanted = nullptr;         // active, to get the X focus once it is on the screen
    unsigned long focusSerial = 0;      // the request that marks the program's last choice of the focus
    Window focusGiven = 0;              // the X window the program's choice last gave the focus to
    // Another client's window that had the X focus when the program last took
    // it, to give it back when the program's window leaves the screen with it
    // (0: none had it); and whether a window of ours left with the focus.
    Window focusTakenFrom = 0;
    bool focusLeftWithWindow = false;
    std::vector<HWND> stacked;      // the order last given to the X server, top first
    std::set<HWND> awaitingCommand; // handed a system command not yet carried out
    DndSession dnd;
    std::vector<ShownTrayIcon> tray;

    void Run();
    // After the connection was lost: wakes Sync's waiters and tells the program.
    void GiveUpConnection();
    void Bring(HWND hwnd);
    void PutPicture(HWND hwnd, const Shown& s);
    void Forget(HWND hwnd);
    void Handle(XEvent& event);
    XIC InputContextOf(Shown& s);
    // `active`: the program's active window as the round took it in.
    void Desktop(bool cursor, bool capture, bool tray, bool activeNews, HWND active, bool stacking);
    void GrabKeysForMenu();
    void HandToProgram(); // wakes the program's thread for the work in forProgram
    void WakeUp()
    {
        char byte = 1;
        [[maybe_unused]] auto n = write(wake[1], &byte, 1);
    }

    // x11_window_states.cpp
    bool ManagerRuns();
    void Iconified(HWND hwnd, Shown& s); // by the window manager
    bool AnswersAsked(Shown& s, const RECT& place, bool sizeOnly);
    // Shows, iconifies or hides the X window as the window is (visible, minimized).
    void BringState(HWND hwnd, Shown& s, bool visible, bool minimized);
    // Gives the X server the program's stacking order; `raise` brings the
    // program's windows in front of the others (an activation).
    void Restack(bool raise);
    // Gives the X focus to the active window once it is on the screen.
    void GiveFocus();
    // Marks the program's choice of the focus (a window given it, or taken
    // off the screen with it) by a request, focusSerial: what the X server
    // said of the focus before it is old news.
    void MarkFocusChoice();
    // The X window of the active window while it waits to show before it
    // gets the X focus; 0 when there is none.
    Window FocusOnItsWay();
    // Called before a window of ours leaves the screen (hidden, minimized or
    // destroyed): notes whether it takes the X focus with it, and answers that.
    bool NoteLeaving(Window xwindow);
    // Without a window manager nobody else gives the focus on: when a window of
    // ours left with it and the program has no window of its own to give it
    // to, it goes back to the other client's window that had it.
    void GiveFocusBack();
    // Map, unmap, reparent and WM_STATE news of one of our windows.
    void HandleState(const XEvent& event, HWND hwnd);
    // The window manager maximized or restored the window (_NET_WM_STATE):
    // the program follows, as a click on the caption's box would.
    void FollowMaximized(HWND hwnd, Shown& s);
    void HandSystemCommand(HWND hwnd, WPARAM command);
    // The program carried out the command handed for hwnd; what the window
    // manager did meanwhile (iconified the window again) is judged now.
    void CommandCarriedOut(HWND hwnd);

    // x11_window_look.cpp
    void InternAtoms();
    bool WantsOverrideRedirect(HWND hwnd) const;
    void Describe(HWND hwnd, Window xwindow, bool overrideRedirect);
    // Tells the window manager whom the window stands for: the windows of
    // one owner form a group led by the first owner, an owned window is
    // transient for its owner, and a modal dialog is modal to its owner, or
    // to the whole group when its owner is the group's first (it keeps them
    // all out of reach): it stays above every one of them. As it changes.
    void DescribeOwner(HWND hwnd, Shown& s);
    // WM_HINTS: the keyboard taken, the group, and the state the window
    // manager gives the window when it maps it (0: none told).
    void SetWmHints(const Shown& s, int initialState);
    // Tells the window manager the window's size limits and what it may do
    // with the window, from its style and WM_GETMINMAXINFO, for a window at
    // `rect`: a window without a sizing border keeps its size, one without a
    // maximise box is not maximized. Before the window is given that size.
    void DescribeLimits(HWND hwnd, Shown& s, const RECT& rect);
    void ShowTitleAndIcon(HWND hwnd, Shown& s);
    void UpdateCursor();
    Cursor CursorFor(HCURSOR cursor, int showCount);

    // x11_dnd.cpp
    void HandleDnd(const XClientMessageEvent& message);
    void HandleDropData(const XSelectionEvent& event);

    // x11_tray.cpp
    void BringTray();
    bool HandleTray(const XEvent& event);
    void ForgetTray();
};

// The atoms a window's property of atoms lists (_NET_WM_STATE); none for none.
std::vector<Atom> AtomsOfWindow(::Display* display, Window window, Atom property);

// The class style (CS_) of a window's class.
UINT ClassStyleOf(HWND hwnd);

// ARGB pixels of an icon for _NET_WM_ICON: width, height, then the rows.
std::vector<unsigned long> IconCardinals(HICON icon);

// Gives an X window of the program (a window's, a tray icon's) the
// program's WM_CLASS, by which window managers, task bars and trays name
// and group the program's windows.
void SetProgramClass(Display* display, Window xwindow);

} // namespace display_detail
