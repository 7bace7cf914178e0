#pragma once
// A program of the install folder on a real X display, as a user starts it:
// a private Xvfb (with a window manager where asked), the program started
// with DISPLAY naming it (this process's own environment untouched), and a
// connection of the test's own to the display for looking at the screen and
// for XTest input. The tests of the programs on X share it; everything ends
// with the object: the test's connection closes, a program still running is
// killed, the window manager and the server stop.
//
//     display_tests::ProgramOnX mixer;
//     std::string why;
//     switch (mixer.Start("mixdesk", {}, &why)) { ... NoXServer: GTEST_SKIP() ... }
//     ASSERT_TRUE(mixer.WaitFor([&] { return mixer.FindTopLevel(TitleBegins("Zarn Mixer")).has_value(); }));
//     ...
//     EXPECT_EQ(mixer.End(), 0);

#include "platform/base/geometry.h"
#include "platform/display/testing/private_x_server.h"
#include "platform/display/testing/window_manager.h"
#include "platform/win/testing/peer_process.h"

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct _XDisplay; // Xlib's Display, without Xlib's macros in this header

namespace display_tests {

// A mapped top-level window of the screen as the test's connection sees it;
// under a window manager, the program's window in its frame.
struct TopLevel {
    unsigned long window = 0; // the X window (Xlib's Window)
    std::string name;         // _NET_WM_NAME (UTF-8), else WM_NAME; empty when it has neither
    int x = 0, y = 0;         // its place on the screen
    unsigned width = 0, height = 0;
};

// Tests of TopLevel: a window named `title`, one whose name begins with it.
std::function<bool(const TopLevel&)> TitleIs(std::string title);
std::function<bool(const TopLevel&)> TitleBegins(std::string title);
// A test of TopLevel: a window of that size.
std::function<bool(const TopLevel&)> SizeIs(unsigned width, unsigned height);

class ProgramOnX {
  public:
    enum class Started {
        Running,   // the program runs on the display
        NoXServer, // no Xvfb (or no window manager asked for) could be had here: the test skips
        Failed,    // the display or the program did not start: the test fails
    };
    // Whether the display has a window manager (openbox) before the program starts.
    enum class Manager { Without, Openbox };

    ProgramOnX();
    // With a screen of that size instead of the small one.
    ProgramOnX(int screenWidth, int screenHeight);
    ~ProgramOnX();
    ProgramOnX(const ProgramOnX&) = delete;
    ProgramOnX& operator=(const ProgramOnX&) = delete;

    // Starts the private X server, then <install folder>/<program> with
    // `args` on it, and opens the test's connection. Anything but Running
    // says why in *why.
    Started Start(const std::string& program, const std::vector<std::string>& args, std::string* why,
                  Manager manager = Manager::Without);
    // Starts another program of the install folder on the same display, as
    // a user starts a second one; null when it could not be started.
    std::unique_ptr<win_testing::PeerProcess> StartAnother(const std::string& program,
                                                           const std::vector<std::string>& args) const;

    // The test's connection to the display; null before Start.
    _XDisplay* X() const { return x_; }
    // The display's name (":N").
    const std::string& DisplayName() const { return server_.Name(); }
    win_testing::PeerProcess& Program() { return *program_; }

    // The mapped top-level windows of the screen, bottom to top (a window
    // manager's frames by the program's windows in them).
    std::vector<TopLevel> TopLevels() const;
    // The topmost one that `matches`; nullopt when none does.
    std::optional<TopLevel> FindTopLevel(const std::function<bool(const TopLevel&)>& matches) const;

    // The type a window gives the window manager (the name of its
    // _NET_WM_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG" say); empty for none
    // or a window gone.
    std::string WindowTypeOf(unsigned long window) const;

    // The window's WM_CLASS: its instance name and its class name; empty
    // names for none or a window gone.
    std::pair<std::string, std::string> ClassOf(unsigned long window) const;
    // The window a dialog stands for (WM_TRANSIENT_FOR); 0 for none.
    unsigned long TransientFor(unsigned long window) const;
    // The leader of the window's group (WM_HINTS); 0 for none.
    unsigned long GroupOf(unsigned long window) const;
    // Whether `upper` stands above `lower` on the screen (both mapped
    // top-level windows, or the program's windows in their frames).
    bool StandsAbove(unsigned long upper, unsigned long lower) const;
    // The topmost window the screen shows at a point; nullopt for none.
    std::optional<TopLevel> TopLevelAt(int x, int y) const;
    // A point of the screen (a little inside an edge) where it shows the
    // window, not another above it; nullopt when it shows none of it.
    std::optional<POINT> PointShowing(unsigned long window) const;
    // The names of the atoms a window's property lists (_NET_WM_STATE,
    // _NET_WM_ALLOWED_ACTIONS...); empty for none or a window gone.
    std::vector<std::string> AtomsOf(unsigned long window, const char* property) const;
    // Asks the window manager for a change of a window's _NET_WM_STATE as a
    // pager or a window menu does: `add` or remove the states named.
    void AskForState(unsigned long window, bool add, const std::vector<const char*>& states) const;
    // Whether the X focus is on the window, which then takes the keys typed.
    bool HasTheKeyboard(unsigned long window) const;
    // Whether a window's caption shows in the active caption's colour along
    // the row of its boxes, left of them (a pixel of the title or the icon
    // may show another): `firstBox` is the middle of its leftmost box from
    // the window's top-right corner.
    bool CaptionShowsActive(const TopLevel& window, POINT firstBox) const;
    // A person's click of the first button at a point of the screen, and a
    // key typed with `held` (keysyms) held down around it, through XTest.
    void Click(int x, int y) const;
    void Type(std::initializer_list<unsigned long> held, unsigned long key) const;
    // The window manager's Alt+Tab as a person types it: Alt held and Tab
    // pressed; once the window manager has taken the Tab in (its cycle begun
    // while both are down), both let go, Alt first. Let go before that, the
    // keys are gone by the time it grabs the keyboard for its cycle, and it
    // may switch no window at all. True once it has handled it all; false
    // when it did not answer.
    bool AltTabOfTheWindowManager() const;
    // How often the display's bell rang (any client's XBell) since Start, as
    // far as WaitFor has seen it.
    int BellsRung() const { return bells_; }
    // Follows the X focus on these windows from now on: FocusTakers() lists,
    // in order, each time one of them took it, as far as WaitFor has seen it
    // (news the X server gave before a bell it told of, say).
    void FollowFocus(std::initializer_list<unsigned long> windows);
    const std::vector<unsigned long>& FocusTakers() const { return focusTakers_; }

    // Asks `done` again whenever the screen's top-level windows change (a
    // window made, mapped, moved, renamed or gone), and at least every 50 ms
    // for what does not show on the screen, until it holds: true. False when
    // `limit` passed first, which only a broken or stuck program lets happen.
    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::minutes(1));

    // Writes the whole screen as the display shows it to a PNG file, for a
    // person to look at: false when it cannot.
    bool WriteScreenPng(const std::string& path) const;

    // Ends the program as Ctrl-C or `kill` does (SIGTERM) and waits for it:
    // its exit status, as PeerProcess::Wait answers it.
    int End();
    // Ends the X server as at the end of the user's session, the test's own
    // connection closed first; the programs on it are left running.
    void EndXServer();

  private:
    PrivateXServer server_;
    WindowManager manager_;
    std::unique_ptr<win_testing::PeerProcess> program_;
    _XDisplay* x_ = nullptr;
    int bellEvent_ = -1; // the X keyboard extension's event type, -1 without it
    int bells_ = 0;
    std::vector<unsigned long> focusTakers_;
};

// The displays a test of a program on X runs on, both: for
// INSTANTIATE_TEST_SUITE_P's values, with ManagerTestName naming each
// instance ("WithoutOne", "UnderOpenbox").
inline constexpr ProgramOnX::Manager kEitherManager[] = {ProgramOnX::Manager::Without,
                                                         ProgramOnX::Manager::Openbox};
std::string ManagerTestName(ProgramOnX::Manager manager);

// The middle of a dialog's close box (a message box's only caption box)
// from its top-right corner, for ProgramOnX::CaptionShowsActive.
POINT DialogCloseBox();

// What a test of a program on X does first: Start, then waits for the
// program's first top-level window that `matches`. When no X server can be
// had the test is skipped (GTEST_SKIP: the caller returns on IsSkipped());
// a program or window that does not come fails it. The window, else nullopt.
std::optional<TopLevel> StartAndWaitForWindow(ProgramOnX& program, const std::string& name,
                                              const std::vector<std::string>& args,
                                              const std::function<bool(const TopLevel&)>& matches,
                                              ProgramOnX::Manager manager = ProgramOnX::Manager::Without);

} // namespace display_tests
