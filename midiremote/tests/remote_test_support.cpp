/*
 * Shared helpers for the remote dialog tests. SetUp points the engine factory at the recording
 * fake, or at a class-not-registered failure while engineReachable is false, and makes the virtual
 * keyboard and synth. Start creates the dialog modeless. Settle empties the thread's queue,
 * letting the dialog's PreTranslateMessage take its share first. Play feeds one message to the
 * keyboard, waits until the input callback's counter moves, then settles. The slider helpers turn
 * a value v into the trackbar position 127 - v and back.
 */
#include "midiremote/tests/remote_test_support.h"

#include "midiremote/remote_settings.h"

#include "platform/os/places.h"
#include "platform/testing/file_text.h"
#include "platform/testing/patience.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/testing/win_testing.h"
#include "platform/win/windows/window_geometry.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace midiremote_tests {

// Short MIDI message layout: status in the low byte, then data1, then data2; Pack(0x90, 60, 100)
// gives 0x643C90.
DWORD Pack(BYTE status, BYTE data1, BYTE data2)
{
    return DWORD(status) | DWORD(data1) << 8 | DWORD(data2) << 16;
}

// Copies only the message field of each received record, keeping arrival order.
std::vector<DWORD> Messages(const VirtualMidiOutput& device)
{
    std::vector<DWORD> messages;
    for (const MidiEventRecord& record : device.Received())
        messages.push_back(record.message);
    return messages;
}

// The map hands keys over sorted, so they are written in key order. The ASSERT leaves only this
// helper, at the first key whose write fails.
void WriteSettings(const std::string& section, const std::map<std::string, int>& values)
{
    for (const auto& [key, value] : values)
        ASSERT_TRUE(WriteIntSetting(section.c_str(), key.c_str(), value)) << key;
}

// Gives an empty text when the file does not exist, instead of a failed read.
std::string SettingsText()
{
    const auto path = places::WindowsDir() / kRemoteSettingsFile;
    return std::filesystem::exists(path) ? testing_support::ReadFileText(path) : std::string();
}

void RemoteDialogTest::SetUp()
{
    win_testing::ResetWindowSystem();
    win_script::Reset();
    keyboard = std::make_unique<VirtualMidiInput>("Remote keyboard");
    synth = std::make_unique<VirtualMidiOutput>("Remote synth");
    // The lambda reads engineReachable on each connect, so a test may clear it after SetUp and
    // before Start. Share hands out another reference to the same fake, so the test can still
    // inspect what the program called.
    SetVarimixFactory([this](ComPtr<IZarnVarimix>* engine) {
        if (!engineReachable) return REGDB_E_CLASSNOTREG;
        *engine = ComPtr<IZarnVarimix>::Share(fake.Get());
        return S_OK;
    });
}

void RemoteDialogTest::TearDown()
{
    // The window may already be gone after Close, so it is destroyed only while its handle is
    // still live.
    if (dialog && dialog->GetSafeHwnd()) dialog->DestroyWindow();
    dialog.reset();
    // The empty factory puts CoCreateInstance back for whatever runs next.
    SetVarimixFactory({});
    win_script::Reset();
    win_testing::ResetWindowSystem();
}

CRemoteDlg& RemoteDialogTest::Start()
{
    dialog = std::make_unique<CRemoteDlg>();
    // EXPECT rather than ASSERT, so the dialog object is returned even when Create fails.
    EXPECT_TRUE(dialog->Create(dialog->TemplateId()));
    Settle();
    return *dialog;
}

void RemoteDialogTest::Close()
{
    // Settling between WM_CLOSE and DestroyWindow lets the dialog handle the messages its close
    // handling posts.
    dialog->SendMessage(WM_CLOSE);
    Settle();
    dialog->DestroyWindow();
}

void RemoteDialogTest::Settle()
{
    MSG msg;
    // PM_REMOVE never waits, so the loop ends as soon as the queue is empty. A message that
    // PreTranslateMessage consumes is not dispatched, as in the dialog's own loop.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (dialog && dialog->GetSafeHwnd() && dialog->PreTranslateMessage(&msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

void RemoteDialogTest::Play(DWORD message)
{
    // The count is taken before feeding, so the wait is for this message. The callback runs on the
    // device's thread, hence polling with Eventually.
    const std::uint64_t before = dialog->State().midiIn.MessagesHandled();
    ASSERT_TRUE(keyboard->Feed(message));
    ASSERT_TRUE(testing_support::Eventually([&] {
        return dialog->State().midiIn.MessagesHandled() > before;
    })) << "the input callback never ran";
    Settle();
}

CSliderPage& RemoteDialogTest::Page(int number) const
{
    CSliderPage* page = dialog->State().Page(number);
    // Throws instead of returning null, so a wrong page number fails the test with that number.
    if (!page) throw std::runtime_error("no page " + std::to_string(number));
    return *page;
}

HWND RemoteDialogTest::PageItem(int number, int id) const
{
    return ::GetDlgItem(Page(number).GetSafeHwnd(), id);
}

void RemoteDialogTest::MoveSlider(int page, size_t column, int v)
{
    HWND slider = PageItem(page, Page(page).Columns()[column].sliderId);
    // The value is shown inverted, so v = 100 becomes position 27. The page learns of the move
    // only through the WM_VSCROLL sent next.
    const int position = 127 - v;
    SendMessage(slider, TBM_SETPOS, TRUE, position);
    SendMessage(Page(page).GetSafeHwnd(), WM_VSCROLL, MAKEWPARAM(TB_THUMBPOSITION, position),
                reinterpret_cast<LPARAM>(slider));
    Settle();
}

int RemoteDialogTest::SliderValueShown(int page, size_t column) const
{
    HWND slider = PageItem(page, Page(page).Columns()[column].sliderId);
    // Range maximum minus position: with maximum 127 and position 27 this reads 100.
    return static_cast<int>(SendMessage(slider, TBM_GETRANGEMAX, 0, 0) - SendMessage(slider, TBM_GETPOS, 0, 0));
}

std::string RemoteDialogTest::ItemText(int page, int id) const
{
    // Text longer than the 63 characters the buffer holds comes back cut short.
    char text[64] = {};
    GetWindowText(PageItem(page, id), text, sizeof text);
    return text;
}

std::string RemoteDialogTest::LabelShown(int page, size_t column) const
{
    return ItemText(page, Page(page).Columns()[column].labelId);
}

void RemoteDialogTest::ClickSpin(HWND owner, int spinId, bool up)
{
    RECT r{};
    ASSERT_TRUE(GetWindowRect(::GetDlgItem(owner, spinId), &r)) << spinId;
    // A quarter of the height in from the top or bottom lands on that arrow. For a rect with top
    // 100 and bottom 140, up clicks y 110 and down clicks y 130. GetWindowRect gives screen
    // coordinates, as the injected click uses.
    const int y = up ? r.top + (r.bottom - r.top) / 4 : r.bottom - (r.bottom - r.top) / 4;
    win_input::Click(POINT{(r.left + r.right) / 2, y});
    Settle();
}

void RemoteDialogTest::ChooseInList(HWND owner, int listId, int index)
{
    HWND list = ::GetDlgItem(owner, listId);
    // Setting the selection this way notifies nobody, so the CBN_SELCHANGE a person's choice would
    // bring is sent by hand.
    SendMessage(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessage(owner, WM_COMMAND, MAKEWPARAM(listId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
    Settle();
}

void RemoteDialogTest::Look(const std::string& name)
{
    // An unset or empty ZARN_SCREENSHOTS falls back to gtest's temporary folder.
    const char* shots = std::getenv("ZARN_SCREENSHOTS");
    const std::filesystem::path folder = shots && *shots ? shots : ::testing::TempDir();
    EXPECT_TRUE(WriteWindowPng(Dialog(), (folder / name).string())) << name;
}

} // namespace midiremote_tests
