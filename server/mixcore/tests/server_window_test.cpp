// The engine server's hidden window in-process on the simulated card: the
// tray icon and its menu, the programs the menu starts, the splash setting,
// the bank-engine record, the splash picture, and what the window's end
// leaves behind.

#include "server/mixcore/bank_engine.h"
#include "server/mixcore/mixcore_ids.h"
#include "server/mixcore/server_settings.h"
#include "server/mixcore/server_window.h"
#include "server/mixcore/start_card_watch.h"
#include "server/mixcore/tests/server_process_support.h"
#include "server/object/varimix_type_library.h"
#include "varimix/izarnvarimix.h"

#include "engine/mixcore.h"

#include "platform/card/card_store.h"
#include "platform/com/module.h"
#include "platform/gdi/gdi.h"
#include "platform/os/places.h"
#include "platform/registry/registry.h"
#include "platform/resources/module_resources.h"
#include "platform/resources/resources.h"
#include "platform/testing/file_text.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/menus/menu.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/win.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>

// Drives the engine server's hidden window in-process against a simulated card and a faked shell,
// menu and message-box layer, and checks the bank-engine record, the splash and icon pixels, the
// embedded type library and the start-time card watch. The fixture makes the card present and
// enabled, clears the tray flag, initialises Varimix and creates the window. Tests then send
// WM_TIMER ticks and tray callbacks and pump the queue until the effects land. Program launches
// are seen through an argument recorder that appends one bracketed line per start to a runtime
// file, which RecordedArgs reads back. ThisModule hands out one function-local ComModule, built on
// first call and shared by every caller.
ComModule& ThisModule()
{
    static ComModule module;
    return module;
}

namespace {

using namespace mixcore;
using mixcore_tests::SetCard;

// Looks up the module that holds this function's own code, so IDB_SPLASH and IDI_MIXCORE are
// loaded from the test binary itself.
HINSTANCE ProgramModule()
{
    return ModuleHandleOfAddress(reinterpret_cast<const void*>(&ProgramModule));
}

// Drains, without waiting, every message queued for this thread's windows, so the work a send or a
// destroy posts has run before the next assertion.
void PumpMessages()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

// The lines the argument recorder wrote, once `count` are there.
std::string RecordedArgs(int count)
{
    // The recorder runs as its own process, so the file grows behind the test's back; the check
    // goes to Eventually, and the text from its last read is returned. Runtime() must hold a
    // value, since it is dereferenced. For example, count 2 wants "[-mixer][two
    // words][C:\x\]\n[banks]\n".
    const auto path = *places::Runtime() / "recorded_args";
    std::string text;
    mixcore_tests::Eventually([&] {
        text = testing_support::ReadFileText(path);
        return std::count(text.begin(), text.end(), '\n') >= count;
    });
    return text;
}

// Stored as a program path so that a launch leaves recorded arguments instead of starting a real
// program.
std::string Recorder()
{
    return (places::InstallDir() / "mixcore_arg_recorder").string();
}

class ServerWindowTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        SetCard(true, true);
        // ServerWindow() is state that outlives each test; a tray flag left set by an earlier test
        // would keep the first tick here from adding an icon.
        ServerWindow().trayIconAdded = false;
        // The card is set present and enabled before Varimix starts, and the splash is switched on
        // before the window exists, so every test begins from the same setting.
        ASSERT_EQ(ZarnInitializeVarimix(), 1);
        ServerWindow().showSplash = 1;
        window_ = CreateServerWindow(ProgramModule());
        ASSERT_NE(window_, nullptr);
    }
    void TearDown() override
    {
        // Guarded because a test may already have destroyed the window; the pump then delivers
        // what destruction posted, including WM_QUIT, so none of it reaches the next test.
        if (IsWindow(window_)) DestroyWindow(window_);
        PumpMessages();
        ZarnUninitializeVarimix();
        win_shell::Reset();
    }
    // Sent, not posted, so the tick is handled before this returns; it adds the tray icon and,
    // while showSplash is 1, shows the splash.
    void FireTrayTimer() { SendMessage(window_, WM_TIMER, kTrayTimer, 0); }
    HWND window_ = nullptr;
};

TEST_F(ServerWindowTest, TrayMenuStartsTheConfiguredProgramsAndTogglesTheSplashSetting)
{
    // Where the mixer and the bank manager write their paths: the machine's mixer key.
    ASSERT_EQ(RegSetString(HKEY_LOCAL_MACHINE, kMixerKey, kMixerPathValue,
                           "\"" + Recorder() + "\" -mixer \"two words\" C:\\x\\"),
              ERROR_SUCCESS);
    // Unquoted, so the program is the text up to the blank and "banks" is its one argument.
    ASSERT_EQ(RegSetString(HKEY_LOCAL_MACHINE, kMixerKey, kBankManagerPathValue, Recorder() + " banks"),
              ERROR_SUCCESS);
    // The tick is what adds the icon; until then the faked shell holds none.
    FireTrayTimer();
    std::vector<win_shell::TrayIcon> icons = win_shell::TrayIcons();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].id, kTrayIconId);
    EXPECT_EQ(icons[0].callbackMessage, kTrayCallback);
    EXPECT_EQ(icons[0].tip, kTrayTip);
    EXPECT_EQ(icons[0].icon, ServerWindow().trayIcon);

    ASSERT_TRUE(win_shell::ActOnTrayIcon(window_, kTrayIconId, WM_LBUTTONDBLCLK));
    PumpMessages();
    std::string recorded = "[-mixer][two words][C:\\x\\]\n";
    EXPECT_EQ(RecordedArgs(1), recorded);

    // One row per pass: the command picked from the tray menu, whether the splash item was checked
    // when the menu showed, the recorder line expected, and the stored setting afterwards. SetUp
    // turned the splash on, so the first two menus show it checked. The first splash pick stores
    // 0, which leaves the third menu unchecked, and that pick stores 1.
    struct Choice {
        UINT command;
        bool checkedBefore;
        const char* recorded;
        std::optional<DWORD> settingAfter; // nothing: never written
    } choices[] = {
        {ID_TRAY_START_BANK_MANAGER, true, "[banks]\n", std::nullopt},
        {ID_TRAY_SPLASH_AT_START, true, "", 0},
        {ID_TRAY_SPLASH_AT_START, false, "", 1},
    };
    int lines = 1;
    for (const Choice& c : choices) {
        SCOPED_TRACE(c.command);
        // Arms the faked menu tracking to pick this command as soon as the right click opens the
        // menu.
        win_script::ChooseMenuCommand(c.command);
        ASSERT_TRUE(win_shell::ActOnTrayIcon(window_, kTrayIconId, WM_RBUTTONDOWN));
        PumpMessages();
        const win_script::TrackedMenu menu = win_script::TrackedMenus().back();
        // Four items, with the splash toggle last at index 3.
        ASSERT_EQ(menu.items.size(), 4u);
        EXPECT_EQ(menu.items[3].id, UINT(ID_TRAY_SPLASH_AT_START));
        EXPECT_EQ((menu.items[3].state & MF_CHECKED) != 0, c.checkedBefore);
        EXPECT_EQ(menu.chosen, c.command);
        // An empty string means no launch, so the expected line count does not advance.
        if (*c.recorded) {
            recorded += c.recorded;
            EXPECT_EQ(RecordedArgs(++lines), recorded);
        }
        EXPECT_EQ(ReadSplashSetting(), c.settingAfter);
    }
}

// The bare path holds a blank, yet it must start whole as one program, not be cut at the blank.
TEST_F(ServerWindowTest, AStoredProgramPathWithABlankInItsFolderStarts)
{
    // As the suite writes it at registration: the bare path, in an install
    // folder whose name holds a blank.
    const auto folder = *places::Runtime() / "Zarn Suite";
    std::filesystem::create_directories(folder);
    const auto program = folder / "bankdesk";
    // A link to the recorder keeps the blank in the path while still recording the launch.
    std::filesystem::create_symlink(Recorder(), program);
    ASSERT_EQ(RegSetString(HKEY_LOCAL_MACHINE, kMixerKey, kBankManagerPathValue, program.string()), ERROR_SUCCESS);
    std::string why;
    EXPECT_NE(StartConfiguredProgram(Program::BankManager, &why), std::nullopt) << why;
    // The recorder was given no arguments, so it writes an empty line.
    EXPECT_EQ(RecordedArgs(1), "\n");
}

TEST_F(ServerWindowTest, WithoutAStoredPathNothingStarts)
{
    // Three cases start nothing: no stored value at all, a value under HKEY_CURRENT_USER only, and
    // a machine value that names no existing program.
    EXPECT_EQ(StartConfiguredProgram(Program::Mixer), std::nullopt);
    // A path under the user's own key is not the one the programs write.
    ASSERT_EQ(RegSetString(HKEY_CURRENT_USER, kMixerKey, kMixerPathValue, Recorder() + " -user"),
              ERROR_SUCCESS);
    EXPECT_EQ(StartConfiguredProgram(Program::Mixer), std::nullopt);
    ASSERT_EQ(RegSetString(HKEY_LOCAL_MACHINE, kMixerKey, kMixerPathValue, "/nonexistent/mixdesk -x"),
              ERROR_SUCCESS);
    EXPECT_EQ(StartConfiguredProgram(Program::Mixer), std::nullopt);
    // No bank manager path was ever stored in this test.
    EXPECT_EQ(StartConfiguredProgram(Program::BankManager), std::nullopt);
}

// A tray launch that finds no program to start says so in a box, with the
// registration that stores the programs' paths.
TEST_F(ServerWindowTest, ATrayLaunchWithoutAStoredPathSaysSo)
{
    // With the splash off, the message box is the only window a launch brings up.
    ServerWindow().showSplash = 0;
    FireTrayTimer();
    const struct {
        UINT command;
        const char* says;
    } launches[] = {
        {ID_TRAY_START_MIXER,
         "The Mixer cannot be started: no program is registered as \"Zarn Mixer Path\"."},
        {ID_TRAY_START_BANK_MANAGER,
         "The Sound Bank Manager cannot be started: no program is registered as \"Zarn SF Manager Path\"."},
    };
    for (const auto& launch : launches) {
        SCOPED_TRACE(launch.command);
        // Cleared each pass, so the box list holds only this launch's box.
        win_script::Reset();
        win_script::ChooseMenuCommand(launch.command);
        ASSERT_TRUE(win_shell::ActOnTrayIcon(window_, kTrayIconId, WM_RBUTTONDOWN));
        PumpMessages();
        const auto boxes = win_script::MessageBoxesAsked();
        ASSERT_EQ(boxes.size(), 1u);
        // rfind at position 0 is a starts-with test.
        EXPECT_EQ(boxes[0].text.rfind(launch.says, 0), 0u) << boxes[0].text;
        // The text must also name the registration command, the server program in the install
        // folder run with -RegServer.
        EXPECT_NE(boxes[0].text.find("'" + (places::InstallDir() / "mixcore").string() + " -RegServer'"),
                  std::string::npos)
            << boxes[0].text;
        EXPECT_EQ(boxes[0].caption, kTrayTip);
        EXPECT_EQ(boxes[0].owner, window_);
    }
}

// A shell that refuses the icon (no notification area) is asked again at
// the next tick; once it takes the icon, a stray tick adds none more.
TEST_F(ServerWindowTest, TheTrayIconIsAskedForUntilTheShellTakesIt)
{
    ServerWindow().showSplash = 0;
    win_shell::RefuseTray(true);
    FireTrayTimer();
    EXPECT_TRUE(win_shell::TrayIcons().empty());
    win_shell::RefuseTray(false);
    FireTrayTimer();
    // The second tick comes after the shell took the icon and must not add another one, so the
    // count stays at 1.
    FireTrayTimer();
    EXPECT_EQ(win_shell::TrayIcons().size(), 1u);
}

// The server registers the bank engine at every start; Bankhost keeps one
// record of it however often that is: the library's and the entry's names,
// each NUL-padded to 20 bytes.
TEST(BankEngineRegistration, EveryStartRegistersTheEnginesOneRecord)
{
    // The file is compared byte for byte with the record the server builds.
    const BankEngineRecord expected = MakeBankEngineRecord();
    const auto devices = *places::Runtime() / "bankhost.devices";
    for (int start = 0; start < 2; ++start)
        ASSERT_TRUE(RegisterBankEngine()) << "start " << start;
    const std::string record = testing_support::ReadFileText(devices);
    // Two names of 20 bytes each make 40, so a second start rewrote the one record rather than
    // adding another.
    ASSERT_EQ(record.size(), 40u);
    EXPECT_EQ(std::memcmp(record.data(), &expected, 40), 0);
    EXPECT_EQ(std::string(record.data(), 20), std::string("Bankengine.DLL\0\0\0\0\0\0", 20));
    EXPECT_EQ(std::string(record.data() + 20, 20), std::string("VirUrevManager\0\0\0\0\0\0", 20));
}

TEST_F(ServerWindowTest, SplashShowsOnlyWhileTheSettingIsOn)
{
    // The setting is 0 on the first pass and 1 on the second. The tray timer shows the splash only
    // when the setting is 1. The splash timer then closes it, and window() returns null in both
    // cases.
    for (DWORD setting : {0u, 1u}) {
        SCOPED_TRACE(setting);
        ServerWindow().showSplash = setting;
        FireTrayTimer();
        EXPECT_EQ(ServerWindow().splashShown, setting == 1);
        EXPECT_EQ(IsWindow(ServerWindow().splash.window()) != FALSE, setting == 1);
        SendMessage(window_, WM_TIMER, kSplashTimer, 0);
        EXPECT_FALSE(ServerWindow().splashShown);
        EXPECT_EQ(ServerWindow().splash.window(), nullptr);
        // Brings the shell and the tray flag back to their state after SetUp, so the next pass's
        // tick acts as a first one.
        win_shell::Reset();
        ServerWindow().trayIconAdded = false;
    }
}

TEST_F(ServerWindowTest, SplashPictureHasItsTwoLinesInTheirRows)
{
    SplashWindow& splash = ServerWindow().splash;
    ASSERT_TRUE(splash.Show(ProgramModule(), IDB_SPLASH));
    ASSERT_TRUE(splash.loaded());
    EXPECT_EQ(splash.width(), 360);
    EXPECT_EQ(splash.height(), 300);
    EXPECT_EQ(splash.line(1), "Initialising the effects engine...");
    EXPECT_EQ(splash.line(2), "Qor Zarn Varimix engine server, version 1.0");
    HDC screen = GetDC(nullptr);
    // Draw hands back a bitmap that the test owns and deletes once its pixels are read.
    HBITMAP picture = splash.Draw(screen);
    ReleaseDC(nullptr, screen);
    ASSERT_NE(picture, nullptr);
    if (const char* shots = std::getenv("ZARN_SCREENSHOTS"))
        WriteBitmapPng(picture, (std::filesystem::path(shots) / "mixcore_splash.png").string());
    // The two lines are dark text on the light bands of the picture (rows
    // 0-15 and 281-298): dark pixels there are text, and each line has some.
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, picture);
    // Rows run from top up to but not including bottom, across all 360 columns. A pixel whose red
    // part is below 0x80 counts as dark.
    auto darkPixels = [&](int top, int bottom) {
        int dark = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 0; x < 360; ++x)
                dark += GetRValue(GetPixel(memory, x, y)) < 0x80;
        return dark;
    };
    // Rows 0-14 and 282-297 hold the lines; rows 15-281 in between hold the picture, where more
    // than 1000 dark pixels show it was drawn.
    const int inLine1 = darkPixels(0, 15), inLine2 = darkPixels(282, 298), between = darkPixels(15, 282);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(picture);
    EXPECT_GT(inLine1, 50);
    EXPECT_GT(inLine2, 50);
    EXPECT_GT(between, 1000) << "the picture itself is there";
    splash.Close();
}

// The tray's icon (203, at the small size) and the program's (202) drawn
// over a grey ground: three faders with orange knobs; the tray icon's ground
// stays transparent, the program's is its dark blue square.
TEST_F(ServerWindowTest, IconsShowTheirFadersAndTheTrayIconIsTransparentAround)
{
    FireTrayTimer();
    ASSERT_EQ(win_shell::TrayIcons().size(), 1u);
    HICON tray = win_shell::TrayIcons()[0].icon;
    HICON program = LoadIcon(ProgramModule(), IDI_MIXCORE);
    ASSERT_NE(tray, nullptr);
    ASSERT_NE(program, nullptr);
    ICONINFO info;
    // GetIconInfo makes copies of the icon's colour and mask bitmaps, which the caller must
    // delete; that is done just below once the width is read.
    ASSERT_TRUE(GetIconInfo(tray, &info));
    BITMAP size{};
    GetObjectW(info.hbmColor, sizeof size, &size);
    EXPECT_EQ(size.bmWidth, 16);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);

    HDC screen = GetDC(nullptr);
    // A 56 by 32 canvas filled grey. The program icon is drawn at the left edge. The 16-pixel tray
    // icon goes at x 36, y 8, so it covers columns 36-51 and rows 8-23.
    HBITMAP picture = CreateCompatibleBitmap(screen, 56, 32);
    ReleaseDC(nullptr, screen);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(memory, picture);
    const RECT all{0, 0, 56, 32};
    HBRUSH grey = CreateSolidBrush(RGB(0x80, 0x80, 0x80));
    FillRect(memory, &all, grey);
    DeleteObject(grey);
    ASSERT_TRUE(DrawIconEx(memory, 0, 0, program, 0, 0, 0, nullptr, 0));
    ASSERT_TRUE(DrawIconEx(memory, 36, 8, tray, 0, 0, 0, nullptr, 0));
    auto count = [&](int left, int right, COLORREF colour) {
        int n = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = left; x < right; ++x)
                n += GetPixel(memory, x, y) == colour;
        return n;
    };
    const COLORREF knob = RGB(0xFF, 0xA0, 0x20), ground = RGB(0x1C, 0x3A, 0x78),
                   grey80 = RGB(0x80, 0x80, 0x80);
    EXPECT_GT(count(0, 32, knob), 30);
    EXPECT_GT(count(0, 32, ground), 400);
    EXPECT_GT(count(36, 52, knob), 8);
    EXPECT_EQ(GetPixel(memory, 36, 8), grey80) << "the tray icon's corner is transparent";
    // Columns 36-51 over 32 rows make 512 pixels. The 256 above and below the 16 by 16 icon stay
    // grey, so more than 356 grey pixels means over 100 of the icon's own pixels let the ground
    // show through.
    EXPECT_GT(count(36, 52, grey80), 16 * 32 - 256 + 100) << "and so is most of its ground";
    SelectObject(memory, old);
    DeleteDC(memory);
    if (const char* shots = std::getenv("ZARN_SCREENSHOTS"))
        WriteBitmapPng(picture, (std::filesystem::path(shots) / "mixcore_icons.png").string());
    DeleteObject(picture);
    DestroyIcon(program);
}

TEST_F(ServerWindowTest, DestroyingTheWindowUnregistersItsClientRemovesTheIconAndStoresTheSetting)
{
    // Creating the window filled the primary client slot, so it no longer holds the 0xFFFF that a
    // free slot has.
    const WORD client = ServerWindow().primaryClient;
    ASSERT_NE(client, 0xFFFF);
    ServerWindow().showSplash = 0;
    FireTrayTimer();
    ASSERT_EQ(win_shell::TrayIcons().size(), 1u);
    // Ending the window unregisters the client, removes the icon and stores the splash setting,
    // here 0.
    DestroyWindow(window_);
    EXPECT_EQ(ServerWindow().primaryClient, 0xFFFF);
    EXPECT_TRUE(win_shell::TrayIcons().empty());
    EXPECT_EQ(ReadSplashSetting(), std::optional<DWORD>(0));
    MSG msg;
    // The window's end posts WM_QUIT; it is taken off the queue here so that nothing later sees
    // it.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // The primary slot is free again.
    window_ = CreateServerWindow(ProgramModule());
    EXPECT_NE(window_, nullptr);
}

// The card's changes while the server starts, before its window hears the
// engine: only a change that leaves the card not enabled ends the server.
// The program's type library (resource TYPELIB 1): the library, the
// interface and its methods in slot order with their parameters, the class.
TEST(TypeLibraryResource, DescribesTheInterfaceSlotBySlot)
{
    // Reads resource TYPELIB 1 from the process's own module and expects exactly the text the
    // library generator produces.
    const auto bytes = ResourceBytes(nullptr, 1, "TYPELIB");
    ASSERT_TRUE(bytes);
    const std::string text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    EXPECT_EQ(text, varimix::VarimixTypeLibrary());
    std::vector<std::string> lines;
    // Splits at each '\n'; any text after the last newline is dropped.
    for (std::size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    // Three header lines (typelib, library, interface), one line per method slot, then the coclass
    // and "end".
    ASSERT_EQ(lines.size(), 3 + varimix::kSlotCount + 2);
    EXPECT_EQ(lines[0], "typelib 1");
    EXPECT_EQ(lines[1], "library ZARNVARIMIXSERVERLib {8319D6CB-A90E-11D1-B853-0000E83B1DFD} 1.0 lcid 1033 "
                        "help \"ZarnVarimixServer 1.0 Type Library\"");
    EXPECT_EQ(lines[2], "interface IZarnVarimix {8319D6D8-A90E-11D1-B853-0000E83B1DFD} custom IUnknown "
                        "help \"IZarnVarimix Interface\"");
    for (std::size_t slot = 0; slot < varimix::kSlotCount; ++slot) {
        const std::string start = "method " + std::to_string(slot) + " " + varimix::kMethodNames[slot] + " ";
        // Each method line starts with "method", its slot number and its name, so the lines stand
        // in slot order.
        EXPECT_EQ(lines[3 + slot].rfind(start, 0), 0u) << lines[3 + slot];
    }
    EXPECT_EQ(lines[3], "method 0 ZarnRegisterVarimixClient getter in:u32 in:u16 out:u16");
    EXPECT_EQ(
        lines[3 + varimix::VarimixSlot::ZarnIsAuxBusConnectedToPhysicalOutput],
        "method 82 ZarnIsAuxBusConnectedToPhysicalOutput predicate in:u16 inout:i32 inout:u16 inout:u16");
    EXPECT_EQ(lines[3 + varimix::VarimixSlot::ZarnLoadMixerSnapShot],
              "method 9 ZarnLoadMixerSnapShot status in:path");
    EXPECT_EQ(lines[3 + varimix::VarimixSlot::ZarnSetEffectParam],
              "method 116 ZarnSetEffectParam void in:u16 in:u16 in:f64");
    EXPECT_EQ(lines[3 + varimix::VarimixSlot::ZarnGetStripUserTag],
              "method 58 ZarnGetStripUserTag void in:u16 in:u16 in:size out:chars[size]");
    EXPECT_EQ(lines[3 + varimix::kSlotCount],
              "coclass ZarnVarimix {8319D6D9-A90E-11D1-B853-0000E83B1DFD} help "
              "\"ZarnVarimix Class\" default IZarnVarimix");
    EXPECT_EQ(lines.back(), "end");
}

TEST(StartCardWatch, TellsACardDisabledOrUnpluggedWhileTheServerStarts)
{
    // An empty optional: the watch reports nothing.
    const std::optional<VarimixCardGone> stays;
    struct Case {
        const char* what;
        bool presentAtStart, enabledAtStart;
        std::vector<std::pair<bool, bool>> changes; // present, enabled
        std::optional<VarimixCardGone> gone;
    } cases[] = {
        {"enabled throughout", true, true, {}, stays},
        {"disabled", true, true, {{true, false}}, VarimixCardGoneDisabled},
        {"unplugged", true, true, {{false, false}}, VarimixCardGoneUnplugged},
        {"disabled and enabled again", true, true, {{true, false}, {true, true}}, stays},
        {"disabled from the start", true, false, {}, stays},
        {"enabled later", true, false, {{true, true}}, stays},
        {"no card", false, false, {{true, false}}, stays},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCard(c.presentAtStart, c.enabledAtStart);
        StartCardWatch watch;
        // The watch is active only when a card was present at start. In the "no card" case, later
        // changes are not reported.
        EXPECT_EQ(watch.active(), c.presentAtStart);
        for (const auto& [present, enabled] : c.changes)
            SetCard(present, enabled);
        // Only a card enabled at start and left disabled or unplugged reports. Enabling it again
        // before the query reports nothing, as does a card that was disabled from the start.
        EXPECT_EQ(watch.GoneMeanwhile(), c.gone);
        // After the query the watch is no longer active, in every case.
        EXPECT_FALSE(watch.active());
    }
}

} // namespace
