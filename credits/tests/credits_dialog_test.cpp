// The credits dialog made from the library's own resources, with the
// recording engine fake: its states (no video here, credits, file versions,
// closed), the soundtrack, the exchange of the user's mixer, one dialog per
// session, and its picture at several scroll positions.

#include "credits/creditroll_ids.h"
#include "credits/credits_dialog.h"
#include "credits/credits_session.h"
#include "credits/credits_shared.h"
#include "platform/media/virtual_midi.h"
#include "platform/os/module.h"
#include "platform/os/places.h"
#include "platform/resources/icons.h"
#include "platform/testing/file_text.h"
#include "platform/testing/patience.h"
#include "platform/testing/program_run.h"
#include "platform/testing/temp_places.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/test_clock.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/testing/text_clearance.h"
#include "platform/win/testing/win_testing.h"
#include "platform/win/windows/window_geometry.h"
#include "server/testing/recording_varimix.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using varimix_testing::CRecordingVarimix;

namespace {

// The scroll timer asks for 4 ms; timers run no faster than this, and the
// text moves one pixel per timer message whatever its period.
constexpr UINT kTick = USER_TIMER_MINIMUM;

// Dispatches at most 1000 queued messages per call, so a window that keeps posting cannot hold the
// test in an endless loop.
void PumpCredits()
{
    MSG msg;
    for (int round = 0; round < 1000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++round) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

std::vector<std::string> Only(const std::vector<std::string>& calls, const std::string& prefix)
{
    std::vector<std::string> picked;
    for (const std::string& call : calls)
        if (call.rfind(prefix, 0) == 0) picked.push_back(call);
    return picked;
}

class CreditsDialog : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Each test starts from a fresh window system, with the credits library loaded and an
        // empty media folder for the soundtrack.
        win_testing::ResetWindowSystem();
        module_ = LoadLibrary("Creditroll.DLL");
        ASSERT_NE(module_, nullptr);
        media_ = testing_support::CurrentPlaces().root() / "media";
        fs::create_directories(media_);
    }
    void TearDown() override
    {
        // The dialog is closed and its messages drained before the library is freed, since the
        // dialog's code is in that library.
        CloseCredits();
        PumpCredits();
        if (module_) FreeLibrary(module_);
        win_testing::ResetWindowSystem();
    }

    // Without this copy the media folder holds no soundtrack, and the dialog opens with no MIDI
    // device.
    void WithSoundtrack() { fs::copy_file(fs::path(ZARN_BIN_DIR) / "Tesselcrd.mid", media_ / "Tesselcrd.mid"); }

    CCreditsDlg* Open(ComPtr<IZarnVarimix> engine)
    {
        // OpenCredits returns 1 when it made a new dialog; the pump then lets the dialog finish
        // starting before it is fetched.
        EXPECT_EQ(OpenCredits(module_, media_, std::move(engine)), 1);
        PumpCredits();
        return OpenCreditsDialog();
    }
    // The engine is shared with the dialog, so fake_ still records and answers the calls the
    // dialog makes.
    ComPtr<IZarnVarimix> Engine() { return ComPtr<IZarnVarimix>::Share(fake_.Get()); }

    std::vector<fs::path> TempFiles() const
    {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(places::TempDir()))
            files.push_back(entry.path());
        return files;
    }

    HMODULE module_ = nullptr;
    fs::path media_;
    ComPtr<CRecordingVarimix> fake_ = CRecordingVarimix::Create();
    TestClock clock_;
};

TEST_F(CreditsDialog, WithoutAVideoTheCreditsRollAtOnceAndTheSoundtrackLoops)
{
    VirtualMidiOutput synth("Credits synth");
    WithSoundtrack();
    CCreditsDlg* dialog = Open(Engine());
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->Ready());
    EXPECT_EQ(dialog->VideoDevice(), 0); // no video device here
    EXPECT_GT(dialog->MidiDevice(), 0);
    EXPECT_EQ(dialog->GetViewMode(), CCreditsDlg::ViewNone);
    ASSERT_NE(dialog->CreditsWindow(), nullptr);
    EXPECT_TRUE(dialog->CreditsWindow()->Scrolling());
    EXPECT_TRUE(dialog->CreditsWindow()->IsWindowVisible());
    ASSERT_NE(dialog->FileVersionsWindow(), nullptr);
    EXPECT_FALSE(dialog->FileVersionsWindow()->IsWindowVisible());
    EXPECT_FALSE(dialog->FileVersionsWindow()->Scrolling());
    ASSERT_NE(dialog->LeftLinksWindow(), nullptr);
    EXPECT_FALSE(dialog->LeftLinksWindow()->Scrolling());
    EXPECT_TRUE(synth.WaitForCount(1, testing_support::kPatience)) << "the soundtrack plays";
    const auto cursor = LoadCursorGroup(module_, IDC_CREDITS_LINK_CURSOR);
    ASSERT_TRUE(cursor.has_value()) << "the link cursor";
    EXPECT_TRUE(cursor->cursor);

    // The roll enters from below and moves one pixel a timer message.
    CScrollTextWnd* roll = dialog->CreditsWindow();
    // Forcing a paint measures the line height. Without it the first tick would only invalidate,
    // and the offset would lag one tick behind.
    roll->UpdateWindow(); // painted once: its lines are measured
    RECT area{};
    roll->GetClientRect(&area);
    // The roll starts with minus the client height as its offset, so the text enters from the
    // bottom edge.
    EXPECT_EQ(roll->ScrollOffset(), -area.bottom);
    for (int tick = 0; tick < 3; ++tick) {
        clock_.Advance(kTick);
        PumpCredits();
    }
    // Three timer messages move the offset by exactly three pixels, one each.
    EXPECT_EQ(roll->ScrollOffset(), -area.bottom + 3);
}

TEST_F(CreditsDialog, InfoShowsTheFileVersionsAndCreditsTheRollAgain)
{
    CCreditsDlg* dialog = Open(Engine());
    ASSERT_NE(dialog, nullptr);
    // The Info command swaps the panels: the versions window shows and scrolls, while the credits
    // window hides and stops.
    dialog->SendMessage(WM_COMMAND, IDC_CREDITS_INFO);
    PumpCredits();
    EXPECT_EQ(dialog->GetViewMode(), CCreditsDlg::ViewFileVersions);
    EXPECT_TRUE(dialog->FileVersionsWindow()->IsWindowVisible());
    EXPECT_TRUE(dialog->FileVersionsWindow()->Scrolling());
    EXPECT_FALSE(dialog->CreditsWindow()->IsWindowVisible());
    EXPECT_FALSE(dialog->CreditsWindow()->Scrolling());
    bool listsTheLibrary = false;
    for (const CreditLine& line : dialog->FileVersionsWindow()->Lines())
        listsTheLibrary = listsTheLibrary || line.text == "File Name  :  Creditroll.DLL";
    EXPECT_TRUE(listsTheLibrary);

    for (int tick = 0; tick < 5; ++tick) {
        clock_.Advance(kTick);
        PumpCredits();
    }
    dialog->SendMessage(WM_COMMAND, IDC_CREDITS_CREDITS);
    PumpCredits();
    EXPECT_EQ(dialog->GetViewMode(), CCreditsDlg::ViewCredits);
    EXPECT_TRUE(dialog->CreditsWindow()->IsWindowVisible());
    EXPECT_FALSE(dialog->FileVersionsWindow()->IsWindowVisible());
    RECT area{};
    dialog->CreditsWindow()->GetClientRect(&area);
    // Switching back resets the credits offset to below the window, however far the versions had
    // rolled.
    EXPECT_EQ(dialog->CreditsWindow()->ScrollOffset(), -area.bottom) << "the roll starts again from below";
}

TEST_F(CreditsDialog, TheMixerIsBorrowedForTheCreditsAndGivenBackAtTheClose)
{
    VirtualMidiOutput synth("Credits synth");
    WithSoundtrack();
    ASSERT_EQ(OpenCredits(module_, media_, Engine()), 1);
    CCreditsDlg* dialog = OpenCreditsDialog();
    ASSERT_NE(dialog, nullptr);
    // As the fake logs it (and keys its replies).
    const std::string window = varimix_testing::detail::FormatNumber(HwndValue(dialog->GetSafeHwnd()));
    // The registration keyed by this window and the value 2 replies with client id 4, and that id
    // comes back in the disable and unregister calls.
    fake_->SetValue("ZarnRegisterVarimixClient", {window, "2"}, 4);
    PumpCredits();
    ASSERT_TRUE(dialog->MixerExchange().Exchanged());
    // Only calls whose names start with the engine's prefix are compared, in the order the dialog
    // made them; loading the credits mixer comes last.
    EXPECT_EQ(
        Only(fake_->Calls(), "Zarn"),
        (std::vector<std::string>{
            "ZarnIsDriveBayConnected()", "ZarnHardwareDetect(3, &)", "ZarnHardwareSerialNumber(1, 260, buf)",
            "ZarnRegisterVarimixClient(" + window + ", 2, &)", "ZarnDisableNotification(4)",
            "ZarnLoadMixerSnapShot(" + (media_ / "Tesselcrd.mxs").string() + ")"}));
    // The calls so far are taken out of the log, so the check after the close compares only what
    // the close calls.
    fake_->TakeCalls();

    dialog->SendMessage(WM_COMMAND, IDOK);
    PumpCredits();
    EXPECT_EQ(OpenCreditsDialog(), nullptr);
    EXPECT_EQ(fake_->Calls(), (std::vector<std::string>{"ZarnUnRegisterVarimixClient(4)"}));
    // An empty temp folder shows that no backup file of the user's mixer was written.
    EXPECT_TRUE(TempFiles().empty()) << "the engine keeps the user's mixer, no file";
}

TEST_F(CreditsDialog, TheMixerStaysWhenThereIsNoSoundtrackOrTheEngineLendsItNot)
{
    // No soundtrack: no exchange.
    ASSERT_NE(Open(Engine()), nullptr);
    // With no soundtrack in the media folder, the MIDI device is -1, and the engine is never asked
    // to register or load a mixer.
    EXPECT_EQ(OpenCreditsDialog()->MidiDevice(), -1);
    CloseCredits();
    PumpCredits();
    EXPECT_EQ(fake_->CountCalls("ZarnRegisterVarimixClient"), 0);
    EXPECT_EQ(fake_->CountCalls("ZarnLoadMixerSnapShot"), 0);

    // An engine that lends the mixer to another already, or that fails the
    // call: the credits mixer is never loaded, nothing is given back.
    VirtualMidiOutput synth("Credits synth");
    WithSoundtrack();
    ASSERT_EQ(OpenCredits(module_, media_, Engine()), 1);
    CCreditsDlg* dialog = OpenCreditsDialog();
    ASSERT_NE(dialog, nullptr);
    // A kNone reply to the registration stands for an engine whose mixer is already lent out, so
    // no exchange happens.
    fake_->SetValue("ZarnRegisterVarimixClient",
                    {varimix_testing::detail::FormatNumber(HwndValue(dialog->GetSafeHwnd())), "2"}, kNone);
    PumpCredits();
    EXPECT_FALSE(dialog->MixerExchange().Exchanged());
    CloseCredits();
    PumpCredits();
    // Here the registration itself fails, which is the second of the two registrations counted
    // below.
    fake_->FailMethod("ZarnRegisterVarimixClient", E_FAIL);
    dialog = Open(Engine());
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->MixerExchange().Exchanged());
    CloseCredits();
    PumpCredits();
    EXPECT_EQ(fake_->CountCalls("ZarnRegisterVarimixClient"), 2);
    EXPECT_EQ(fake_->CountCalls("ZarnLoadMixerSnapShot"), 0);
    EXPECT_EQ(fake_->CountCalls("ZarnUnRegisterVarimixClient"), 0);
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(CreditsDialog, AnEngineGoneBeforeTheCloseAsksNothingOfTheUser)
{
    // The engine wrote the user's mixer it kept as its backup when it ended:
    // nothing is lost, nothing to tell.
    VirtualMidiOutput synth("Credits synth");
    WithSoundtrack();
    CCreditsDlg* dialog = Open(Engine());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->MixerExchange().Exchanged());
    // Every engine call now fails as if disconnected. The close still tries to unregister once,
    // and it asks the user nothing.
    fake_->FailAll(RPC_E_DISCONNECTED);
    CloseCredits();
    PumpCredits();
    EXPECT_EQ(OpenCreditsDialog(), nullptr);
    EXPECT_EQ(fake_->CountCalls("ZarnUnRegisterVarimixClient"), 1);
    EXPECT_TRUE(win_script::MessageBoxesAsked().empty());
    EXPECT_TRUE(TempFiles().empty());
}

TEST_F(CreditsDialog, OneDialogInTheSessionAndAStaleRecordCountsForNothing)
{
    ASSERT_NE(Open(nullptr), nullptr);
    // A second open in the same session returns 0 and brings the open dialog forward instead of
    // making one.
    EXPECT_EQ(OpenCredits(module_, media_, nullptr), 0) << "the open one comes forward instead";
    CloseCredits();
    PumpCredits();
    HWND window = nullptr, owner = nullptr;
    // After a close the record is withdrawn, so nothing is found.
    EXPECT_FALSE(CreditsShared::FindOpenDialog(&window, &owner));

    // A process that died with its dialog open left its record behind.
    CreditsShared::Publish(HwndFromValue(0x7FF00042), nullptr);
    EXPECT_FALSE(CreditsShared::FindOpenDialog(&window, &owner));
    EXPECT_NE(Open(nullptr), nullptr);
}

TEST_F(CreditsDialog, AnotherProgramsAboutBringsTheOpenDialogForward)
{
    CCreditsDlg* dialog = Open(nullptr);
    ASSERT_NE(dialog, nullptr);
    HWND other = CreateWindowEx(0, "Static", "other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                                nullptr, nullptr);
    // Another window takes the foreground first, so the check below shows the dialog was raised by
    // the peer's request.
    SetForegroundWindow(other);
    PumpCredits();
    ASSERT_EQ(GetForegroundWindow(), other);

    // The peer is a separate process that tries to open the credits; it exits 0 because it opened
    // nothing itself.
    const testing_support::ProgramRun peer = testing_support::RunProgram(places::InstallDir() / "credits_peer", {});
    EXPECT_EQ(peer.exitCode, 0) << peer.out << peer.err; // nothing opened there
    // The peer's request is posted across processes: it may reach this queue
    // after the peer has already ended.
    EXPECT_TRUE(testing_support::Eventually([&] {
        PumpCredits();
        return GetForegroundWindow() == dialog->GetSafeHwnd();
    })) << "the open dialog came forward";
    EXPECT_EQ(OpenCreditsDialog(), dialog);
    DestroyWindow(other);
}

TEST_F(CreditsDialog, AClickOnALinkOpensItsTargetAsOneArgument)
{
    // The desktop's opener stands in as a script that writes down its arguments.
    const fs::path opened = testing_support::CurrentPlaces().root() / "opened.txt";
    const fs::path opener = testing_support::CurrentPlaces().root() / "opener";
    {
        std::ofstream script(opener);
        // Written aside and renamed, so the test never reads a file the script is still writing.
        script << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << opened.string() << ".part' && mv '" << opened.string()
               << ".part' '" << opened.string() << "'\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    win_shell::SetOpenerForTesting(opener.string());

    CCreditsDlg* dialog = Open(nullptr);
    ASSERT_NE(dialog, nullptr);
    CScrollTextWnd* links = dialog->LeftLinksWindow();
    ASSERT_NE(links, nullptr);
    links->UpdateWindow();
    const CreditLine& second = links->Lines().at(1); // "Drivers and updates"
    ASSERT_TRUE(second.link);
    POINT at{(second.left + second.right) / 2, (second.top + second.bottom) / 2};
    EXPECT_EQ(links->HitTest(at), 1);
    ::ClientToScreen(*links, &at);
    win_input::Click(at);
    PumpCredits();
    // The opener runs outside this process, so the test waits for the finished file before reading
    // it.
    testing_support::Eventually([&] { return fs::exists(opened); });
    EXPECT_EQ(testing_support::ReadFileText(opened), "https://zarn.example.org/drivers/|");
    win_shell::SetOpenerForTesting("");
}

TEST_F(CreditsDialog, TheScrollingWindowsHaveTipsThatAnswerToolTips)
{
    CCreditsDlg* dialog = Open(nullptr);
    ASSERT_NE(dialog, nullptr);
    CScrollTextWnd* links = dialog->LeftLinksWindow();
    ASSERT_NE(links, nullptr);
    EXPECT_NE(links->GetToolTipWindow(), nullptr) << "tips are enabled when the window is made";
    NMTTDISPINFO info{};
    info.hdr.hwndFrom = links->GetToolTipWindow();
    // Any id in the window's notification range reaches the same handler, and the handler gives
    // the same text for every id.
    info.hdr.idFrom = 7;
    info.hdr.code = TTN_NEEDTEXT;
    ::SendMessage(*links, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(info.szText, "Tool Tips");
}

TEST_F(CreditsDialog, ItsPictureAsTheCreditsRoll)
{
    // A serial number and a connected drive bay make the dialog show its serial line, which is
    // checked in the picture below.
    fake_->SetText("ZarnHardwareSerialNumber", {"1"}, "ZR-0042-1977");
    fake_->SetValue("ZarnIsDriveBayConnected", {}, 1);
    CCreditsDlg* dialog = Open(Engine());
    ASSERT_NE(dialog, nullptr);
    const char* shots = std::getenv("ZARN_SCREENSHOTS");
    // Each shot follows another 120 ticks, or 120 pixels of roll, and the dialog keeps its fixed
    // size at every shot.
    for (int shot = 0; shot < 3; ++shot) {
        for (int tick = 0; tick < 120; ++tick) {
            clock_.Advance(kTick);
            PumpCredits();
        }
        RECT r{};
        dialog->GetWindowRect(&r);
        EXPECT_EQ(r.right - r.left, CCreditsDlg::kWidth);
        EXPECT_EQ(r.bottom - r.top, CCreditsDlg::kHeight);
        // Pictures are written only when ZARN_SCREENSHOTS names a folder.
        if (shots) {
            EXPECT_TRUE(WriteWindowPng(*dialog, std::string(shots) + "/credits_" + std::to_string(shot) + ".png"));
        }
    }
    EXPECT_THAT(win_testing::LayoutFaults(*dialog), ::testing::IsEmpty());
    // Links in their own colour in the panels; the dialog's texts in silver.
    const BitmapPixels picture = WindowPicture(*dialog);
    // Scans a rectangle of the dialog's picture for any pixel exactly equal to the colour.
    auto holds = [&](RECT area, COLORREF colour) {
        for (LONG y = area.top; y < area.bottom; ++y)
            for (LONG x = area.left; x < area.right; ++x)
                if (picture.ColorAt(x, y) == colour) return true;
        return false;
    };
    // Both link panels below the roll must show the link colour, while the roll's area above them
    // must not at this scroll position.
    EXPECT_TRUE(holds({90, 350, 258, 405}, RGB(0, 0x80, 0)));
    EXPECT_TRUE(holds({263, 350, 490, 405}, RGB(0, 0x80, 0)));
    EXPECT_FALSE(holds({90, 150, 490, 340}, RGB(0, 0x80, 0))) << "no link in view in the roll";
    EXPECT_TRUE(holds({134, 60, 300, 76}, RGB(0xC0, 0xC0, 0xC0))) << "the serial line";

    dialog->SendMessage(WM_COMMAND, IDC_CREDITS_INFO);
    for (int tick = 0; tick < 200; ++tick) {
        clock_.Advance(kTick);
        PumpCredits();
    }
    if (shots) {
        EXPECT_TRUE(WriteWindowPng(*dialog, std::string(shots) + "/credits_versions.png"));
    }
}

} // namespace
