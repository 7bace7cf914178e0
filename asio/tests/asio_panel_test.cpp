// The control panel of the installed driver, opened by a host through
// controlPanel and used by a scripted person: the latency choices, what a
// change writes and sends, what no change leaves alone, help and the launch
// of the mixer.

#include "asio/asio_install.h"
#include "asio/asio_latency.h"
#include "asio/asiodrv_ids.h"
#include "asio/iasio.h"
#include "asio/mixdesk_launch.h"
#include "asio/tests/recording_host.h"
#include "platform/card/card_device_testing.h"
#include "platform/com/com.h"
#include "platform/gdi/gdi.h"
#include "platform/os/places.h"
#include "platform/registry/registry.h"
#include "platform/testing/file_text.h"
#include "platform/testing/patience.h"
#include "platform/testing/temp_places.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/testing/text_clearance.h"
#include "platform/win/windows/window_geometry.h"

#include <gmock/gmock.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace {

// Opens the installed driver's control panel through IASIO::controlPanel, with keyboard and mouse
// steps queued beforehand by win_script. controlPanel runs these steps against the dialog it shows
// and returns once the dialog closes. Each test then inspects the registry, the requests logged by
// the simulated card, and the calls the recording host received. The checks cover stored and sent
// latencies, the preferred buffer size, reset messages, help and error boxes, layout, pictures,
// and launching the mixer program. kHostClass names the window class used for the owner window
// passed to init.
constexpr char kHostClass[] = "AsioTestHost";

// Gives the screen centre of a control, used as the point for synthetic clicks.
POINT CenterOf(HWND control)
{
    RECT r{};
    GetWindowRect(control, &r);
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// A person picks entry `index` of the latency list with the keyboard: the
// list opened by a click, then (once the click has given it the focus, as
// keys go where the focus is when they are typed) Home, Down to the entry
// and Enter. Two steps of the script.
void ChooseLatency(size_t index)
{
    win_script::ActInDialog(
        [](HWND dialog) { win_input::Click(CenterOf(GetDlgItem(dialog, IDC_ASIOCP_LATENCY))); });
    win_script::ActInDialog([index](HWND) {
        win_input::PressAndReleaseKey(VK_HOME);
        for (size_t i = 0; i < index; ++i)
            win_input::PressAndReleaseKey(VK_DOWN);
        win_input::PressAndReleaseKey(VK_RETURN);
    });
}

// Clicks the centre of a dialog button, as a person would, rather than sending it a message.
void Press(HWND dialog, int button)
{
    win_input::Click(CenterOf(GetDlgItem(dialog, button)));
}

// Reads one entry of the latency list; 16 characters are ample for the short millisecond texts.
std::string ListText(HWND dialog, size_t index)
{
    char text[16] = {};
    SendDlgItemMessage(dialog, IDC_ASIOCP_LATENCY, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text));
    return text;
}

// With no selection, CB_GETCURSEL returns CB_ERR, which this cast turns into a very large size_t.
size_t Selection(HWND dialog)
{
    return static_cast<size_t>(SendDlgItemMessage(dialog, IDC_ASIOCP_LATENCY, CB_GETCURSEL, 0, 0));
}

class AsioPanelTest : public ::testing::Test {
  protected:
    // Each test starts from a fresh script, a hand-moved card clock and a newly installed driver.
    void SetUp() override
    {
        win_script::Reset(); // boxes asked by a test before this one
        CardAsioUseManualClock();
        ASSERT_EQ(CoInitialize(nullptr), S_OK);
        ASSERT_EQ(InstallAsioDriver(places::InstallDir() / kAsioDriverLibrary), ERROR_SUCCESS);
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = kHostClass;
        // The return of RegisterClass is not checked: a class left registered by an earlier test
        // still serves CreateWindowEx.
        RegisterClass(&wc);
        host_ = CreateWindowEx(0, kHostClass, "ASIO host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 600,
                               400, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(host_, nullptr);
    }
    void TearDown() override
    {
        // The driver is released before CoUninitialize so the object goes while COM is still
        // initialised on this thread.
        driver_ = nullptr;
        DestroyWindow(host_);
        CoUninitialize();
    }

    // The driver as a host creates and opens it.
    void Open()
    {
        // The CLSID is also passed as the interface ID, so the object is received through the
        // IASIO pointer.
        ASSERT_EQ(CoCreateInstance(CLSID_AsioQor, nullptr, CLSCTX_INPROC_SERVER, CLSID_AsioQor,
                                   driver_.ReceiveVoid()),
                  S_OK);
        ASSERT_EQ(driver_->init(host_), ASIOTrue);
    }

    void CreateBuffers()
    {
        // One output buffer on channel 0 at 256 samples; this is enough for the driver to hold the
        // host's callbacks.
        ASIOBufferInfo info{ASIOFalse, 0, {}};
        ASIOCallbacks callbacks = RecordingHost::Callbacks();
        ASSERT_EQ(driver_->createBuffers(&info, 1, 256, &callbacks), ASE_OK);
    }

    std::optional<DWORD> StoredLatency() const
    {
        return RegGetDword(HKEY_LOCAL_MACHINE, kAsioDriverKey, kAsioLatencyValue);
    }

    // The latencies sent to the card since the log was cleared.
    static std::vector<DWORD> SentLatencies()
    {
        // Keeps only requests whose input is exactly one AsioDriverRequest and whose function is
        // SET_LATENCY, returning their param0 values in the order they were sent.
        std::vector<DWORD> sent;
        for (const CardDeviceRequest& r : CardDeviceRequests()) {
            AsioDriverRequest request;
            if (r.in.size() != sizeof request) continue;
            std::memcpy(&request, r.in.data(), sizeof request);
            if (request.function == ASIOFN_SET_LATENCY) sent.push_back(request.param0);
        }
        return sent;
    }

    // Only the preferred size is returned; a failing call still yields 0 after the EXPECT records
    // the failure.
    LONG PreferredBufferSize()
    {
        LONG min = 0, max = 0, preferred = 0, granularity = 0;
        EXPECT_EQ(driver_->getBufferSize(&min, &max, &preferred, &granularity), ASE_OK);
        return preferred;
    }

    HWND host_ = nullptr;
    ComPtr<IASIO> driver_;
    RecordingHost recorder_;
};

TEST_F(AsioPanelTest, EachChoiceIsStoredThenSentAndTheHostIsAskedToReset)
{
    Open();
    struct Case {
        size_t index;
        DWORD ms;
        LONG preferred; // samples at 48000 Hz, whole steps of 16
        bool buffers;   // the host has created its buffers (and told its callbacks)
    } cases[] = {{0, 8, 384, false}, {3, 15, 720, true}, {10, 60, 2880, true}, {8, 40, 1920, true}};
    size_t resets = 0;
    bool created = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        // Buffers are created once, before the first case that needs them, and then kept for the
        // remaining cases.
        if (c.buffers && !created) {
            CreateBuffers();
            created = true;
        }
        // Clearing the log first makes SentLatencies show only what this choice sent.
        CardDeviceClearRequests();
        HWND seen = nullptr;
        ChooseLatency(c.index);
        win_script::ActInDialog([&](HWND dialog) {
            seen = dialog;
            EXPECT_EQ(Selection(dialog), c.index);
            Press(dialog, IDC_ASIOCP_OK);
        });
        // controlPanel blocks here until the scripted OK closes the dialog.
        EXPECT_EQ(driver_->controlPanel(), ASE_OK);
        EXPECT_NE(seen, nullptr);
        EXPECT_FALSE(IsWindow(seen));
        EXPECT_EQ(StoredLatency(), c.ms);
        EXPECT_EQ(SentLatencies(), std::vector<DWORD>{c.ms});
        EXPECT_EQ(PreferredBufferSize(), c.preferred);
        if (c.buffers) ++resets;
        // Only changes made after the buffers exist add a call, so the expected list grows by one
        // per such case: 0, 1, 2, 3.
        EXPECT_EQ(recorder_.Calls(), std::vector<std::string>(resets, "asioMessage 3 0"));
    }

    // The setting reaches the registry even when the card does not answer.
    CardDeviceFault fault;
    fault.failCall = true;
    fault.asioFunction = ASIOFN_SET_LATENCY;
    CardDeviceInjectFault(CardDriverIoctl::ASIO, fault);
    // Entry 4 of the list is 20 ms, which the registry must hold even though the card refused the
    // request.
    ChooseLatency(4);
    win_script::ActInDialog([](HWND dialog) { Press(dialog, IDC_ASIOCP_OK); });
    EXPECT_EQ(driver_->controlPanel(), ASE_OK);
    EXPECT_EQ(StoredLatency(), 20u);
}

TEST_F(AsioPanelTest, AStoredSevenIsSentAsItIsShownAsTenAndOkWithoutAChangeWritesNothing)
{
    // 7 is not one of the eleven choices, so the stored value cannot match any list entry exactly.
    ASSERT_EQ(RegSetDword(HKEY_LOCAL_MACHINE, kAsioDriverKey, kAsioLatencyValue, 7), ERROR_SUCCESS);
    CardDeviceClearRequests();
    Open();
    // Open sends the stored value unchanged, even though the panel shows it differently.
    EXPECT_EQ(SentLatencies(), std::vector<DWORD>{7});
    CreateBuffers();
    // The hive's text and write time are captured so the test can prove that OK without a change
    // leaves the file untouched.
    const std::filesystem::path hive = testing_support::CurrentPlaces().home() / "registry" / "machine.hive";
    const std::string before = testing_support::ReadFileText(hive);
    ASSERT_FALSE(before.empty());
    const auto changed = std::filesystem::last_write_time(hive);
    CardDeviceClearRequests();
    std::vector<std::string> list;
    win_script::ActInDialog([&](HWND dialog) {
        for (size_t i = 0; i < kAsioLatencyChoices.size(); ++i)
            list.push_back(ListText(dialog, i));
        EXPECT_EQ(SendDlgItemMessage(dialog, IDC_ASIOCP_LATENCY, CB_GETCOUNT, 0, 0), 11);
        // Entry 2 is "10", the shown form of the stored 7.
        EXPECT_EQ(Selection(dialog), 2u);
        Press(dialog, IDC_ASIOCP_OK);
    });
    EXPECT_EQ(driver_->controlPanel(), ASE_OK);
    EXPECT_EQ(list,
              (std::vector<std::string>{"8", "9", "10", "15", "20", "25", "30", "35", "40", "50", "60"}));
    // The registry keeps 7; it is not replaced by the 10 that was shown.
    EXPECT_EQ(StoredLatency(), 7u);
    EXPECT_EQ(testing_support::ReadFileText(hive), before);
    EXPECT_EQ(std::filesystem::last_write_time(hive), changed);
    EXPECT_TRUE(SentLatencies().empty());
    EXPECT_TRUE(recorder_.Calls().empty());
}

TEST_F(AsioPanelTest, CancelAndAnEmptySelectionChangeNothing)
{
    Open();
    CreateBuffers();
    CardDeviceClearRequests();
    // Entry 9 is 50 ms; pressing Cancel after choosing it must discard the choice.
    ChooseLatency(9);
    win_script::ActInDialog([](HWND dialog) { Press(dialog, IDC_ASIOCP_CANCEL); });
    EXPECT_EQ(driver_->controlPanel(), ASE_OK);
    // The list left without a selection (CB_ERR): OK keeps the latency.
    win_script::ActInDialog([](HWND dialog) {
        // Passing -1 clears the selection, leaving the list with nothing selected.
        SendDlgItemMessage(dialog, IDC_ASIOCP_LATENCY, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        ASSERT_EQ(SendDlgItemMessage(dialog, IDC_ASIOCP_LATENCY, CB_GETCURSEL, 0, 0), CB_ERR);
        Press(dialog, IDC_ASIOCP_OK);
    });
    EXPECT_EQ(driver_->controlPanel(), ASE_OK);
    // Neither Cancel nor an OK with an empty list writes a value, sends a request or calls the
    // host.
    EXPECT_EQ(StoredLatency(), std::nullopt);
    EXPECT_TRUE(SentLatencies().empty());
    EXPECT_TRUE(recorder_.Calls().empty());
    // Whatever was pressed, the panel opens on the object's latency (40 ms).
    win_script::ActInDialog([](HWND dialog) {
        // Entry 8 is 40 ms, the latency the object uses when nothing is stored.
        EXPECT_EQ(Selection(dialog), 8u);
        Press(dialog, IDC_ASIOCP_CANCEL);
    });
    EXPECT_EQ(driver_->controlPanel(), ASE_OK);
}

TEST_F(AsioPanelTest, ALatencyStoredAsTextCountsAsNone)
{
    // A string value under the latency name is ignored, so Open falls back to sending 40.
    ASSERT_EQ(RegSetString(HKEY_LOCAL_MACHINE, kAsioDriverKey, kAsioLatencyValue, "15"), ERROR_SUCCESS);
    CardDeviceClearRequests();
    Open();
    EXPECT_EQ(SentLatencies(), std::vector<DWORD>{40});
    win_script::ActInDialog([](HWND dialog) {
        EXPECT_EQ(Selection(dialog), 8u);
        Press(dialog, IDC_ASIOCP_CANCEL);
    });
    EXPECT_EQ(driver_->controlPanel(), ASE_OK);
}

TEST_F(AsioPanelTest, HelpExplainsAndTheDialogStaysOpen)
{
    Open();
    HWND panel = nullptr;
    win_script::ActInDialog([&](HWND dialog) {
        panel = dialog;
        // Pressing Help shows a message box owned by the panel; a second scripted step is needed
        // afterwards to close the dialog with Cancel.
        Press(dialog, IDC_ASIOCP_HELP);
    });
    win_script::ActInDialog([](HWND dialog) { Press(dialog, IDC_ASIOCP_CANCEL); });
    EXPECT_EQ(driver_->controlPanel(), ASE_OK);
    // Exactly one box is expected: the help box, not an error box.
    auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].owner, panel);
    EXPECT_EQ(boxes[0].caption, "Qor Zarn ASIO Help");
    EXPECT_EQ(boxes[0].type, UINT(MB_OK));
    EXPECT_EQ(boxes[0].text.rfind("This dialog box sets the Qor Zarn ASIO driver audio latency", 0), 0u);
    EXPECT_NE(boxes[0].text.find("select points in the Zarn Effects Engine as ASIO inputs."),
              std::string::npos);
}

TEST_F(AsioPanelTest, WhenTheDialogCannotBeMadeTheHostIsTold)
{
    // A window created and destroyed at once leaves a handle that no longer names a window, so the
    // panel cannot be made with it as owner.
    HWND gone = CreateWindowEx(0, kHostClass, "gone", WS_OVERLAPPEDWINDOW, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
    DestroyWindow(gone);
    ASSERT_EQ(
        CoCreateInstance(CLSID_AsioQor, nullptr, CLSCTX_INPROC_SERVER, CLSID_AsioQor, driver_.ReceiveVoid()),
        S_OK);
    ASSERT_EQ(driver_->init(gone), ASIOTrue);
    // Failure to make the dialog is shown in a message box, yet controlPanel still returns ASE_OK
    // and leaves the registry unwritten.
    EXPECT_EQ(driver_->controlPanel(), ASE_OK);
    auto boxes = win_script::MessageBoxesAsked();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Qor Zarn ASIO: Error launching control panel.");
    EXPECT_EQ(boxes[0].caption, "Qor Zarn ASIO");
    EXPECT_EQ(StoredLatency(), std::nullopt);
}

TEST_F(AsioPanelTest, ShowsTheLibrarysPicturesAtTheirSizes)
{
    Open();
    std::vector<SIZE> pictures;
    win_script::ActInDialog([&](HWND dialog) {
        // Walks the dialog's children and records the size of every bitmap one of them shows.
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            auto bitmap = reinterpret_cast<HBITMAP>(SendMessage(child, STM_GETIMAGE, IMAGE_BITMAP, 0));
            if (!bitmap) continue;
            BITMAP bm{};
            GetObjectW(bitmap, sizeof bm, &bm);
            pictures.push_back(SIZE{bm.bmWidth, bm.bmHeight});
        }
        // The whole dialog must be wider than 340 pixels, the width of the wider picture.
        EXPECT_GT(WindowPicture(dialog).width, 340);
        // When ZARN_SCREENSHOTS names a folder, a picture of the panel is saved there.
        if (const char* folder = std::getenv("ZARN_SCREENSHOTS"))
            WriteWindowPng(dialog, (std::filesystem::path(folder) / "asio_control_panel.png").string());
        Press(dialog, IDC_ASIOCP_CANCEL);
    });
    EXPECT_EQ(driver_->controlPanel(), ASE_OK);
    // Two pictures are expected, in child order: 131 × 37 first, then 340 × 39.
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].cx, 131);
    EXPECT_EQ(pictures[0].cy, 37);
    EXPECT_EQ(pictures[1].cx, 340);
    EXPECT_EQ(pictures[1].cy, 39);
}

// Every text of the panel's controls whole inside its control, under no
// other and across no frame, and no control covering another.
TEST_F(AsioPanelTest, ItsTextsAreWholeAndItsControlsApart)
{
    Open();
    std::vector<std::string> faults;
    win_script::ActInDialog([&](HWND dialog) {
        // LayoutFaults returns one text per problem found, so an empty list means every check
        // passed.
        faults = win_testing::LayoutFaults(dialog);
        Press(dialog, IDC_ASIOCP_CANCEL);
    });
    EXPECT_EQ(driver_->controlPanel(), ASE_OK);
    EXPECT_THAT(faults, ::testing::IsEmpty());
}

std::string RecordedArgs()
{
    // The recorder program writes its arguments to this file; Eventually waits until the file has
    // text, because the program runs in a separate process.
    const auto path = *places::Runtime() / "recorded_args";
    std::string text;
    testing_support::Eventually([&] { return !(text = testing_support::ReadFileText(path)).empty(); });
    return text;
}

TEST_F(AsioPanelTest, LaunchMixdeskStartsTheStoredProgramAndTheDialogStaysOpen)
{
    const std::string recorder = (places::InstallDir() / "mixcore_arg_recorder").string();
    Open();
    // A bare name, a path followed by an argument and a missing file are each refused, and none of
    // them may start the recorder.
    for (const std::string& stored :
         std::vector<std::string>{"mixcore_arg_recorder", recorder + " -x", "/nonexistent/mixdesk"}) {
        SCOPED_TRACE(stored);
        ASSERT_EQ(RegSetString(HKEY_LOCAL_MACHINE, kMixerKey, kMixerPathValue, stored), ERROR_SUCCESS);
        win_script::ActInDialog([](HWND dialog) { Press(dialog, IDC_ASIOCP_LAUNCH_MIXDESK); });
        win_script::ActInDialog([](HWND dialog) { Press(dialog, IDC_ASIOCP_CANCEL); });
        EXPECT_EQ(driver_->controlPanel(), ASE_OK);
    }
    // Still empty after all three presses: nothing was started.
    EXPECT_TRUE(testing_support::ReadFileText(*places::Runtime() / "recorded_args").empty());
    // A quoted absolute path is accepted and run.
    ASSERT_EQ(RegSetString(HKEY_LOCAL_MACHINE, kMixerKey, kMixerPathValue, "\"" + recorder + "\""),
              ERROR_SUCCESS);
    bool stillOpen = false;
    win_script::ActInDialog([](HWND dialog) { Press(dialog, IDC_ASIOCP_LAUNCH_MIXDESK); });
    win_script::ActInDialog([&](HWND dialog) {
        stillOpen = IsWindowVisible(dialog);
        Press(dialog, IDC_ASIOCP_CANCEL);
    });
    EXPECT_EQ(driver_->controlPanel(), ASE_OK);
    EXPECT_TRUE(stillOpen);
    // A lone newline means the recorder was given no arguments after its own name.
    EXPECT_EQ(RecordedArgs(), "\n"); // started with no argument but itself
}

TEST(MixdeskProgram, OnlyAnAbsolutePathToAnExecutableFileIsStarted)
{
    // A plain text file in the test root stands for an existing file that is not a program.
    const std::filesystem::path folder = testing_support::CurrentPlaces().root();
    const std::filesystem::path plain = folder / "plain.txt";
    testing_support::WriteFileText(plain, "not a program");
    const std::string recorder = (places::InstallDir() / "mixcore_arg_recorder").string();
    struct Case {
        std::string stored;
        bool program;
    } cases[] = {
        {recorder, true},
        {"\"" + recorder + "\"", true},
        {"", false},
        {"mixcore_arg_recorder", false},
        {"./mixcore_arg_recorder", false},
        {recorder + " -x", false},
        {"\"" + recorder + "\" -x", false},
        {folder.string(), false},
        {plain.string(), false},
        {"/nonexistent/mixdesk", false},
        {"\"", false},
    };
    // Only a file given by absolute path, bare or quoted, with nothing after it, yields a program.
    // Relative names, arguments, folders, non-executables, missing files, the empty string and a
    // lone quote all yield none.
    for (const Case& c : cases)
        EXPECT_EQ(MixdeskProgramOf(c.stored).has_value(), c.program) << c.stored;
}

} // namespace
