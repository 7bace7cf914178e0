/*
 * Helpers for the codec panel tests, built on the platform's simulated card, registry, shell,
 * dialog script and input injector. Each fixture SetUp resets the simulated window system, the
 * dialog script and the shell, opens the card device and clears its request log, so CodecWrites
 * later sees only what the test caused. CodecWrites rebuilds register writes by pairing each
 * address-port write with the next data-port write. The input helpers act through injected clicks
 * and keys rather than direct messages, and Settle drains the queue as the dialog's loop would, so
 * a check can follow an action at once.
 */
#include "codecpanel/tests/codec_panel_test_support.h"

#include "codecpanel/codec_access.h"
#include "codecpanel/codecpanel_ids.h"
#include "platform/afx/wnd.h"
#include "platform/card/card_device_testing.h"
#include "platform/card/card_store.h"
#include "platform/card/tests/card_test_tool.h"
#include "platform/registry/registry.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/testing/win_testing.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace codecpanel_tests {

namespace {

// Builds a little-endian word from two bytes: {0x34, 0x12} at 0 gives 0x1234. at + 1 must lie
// within bytes.
WORD Word(const std::vector<BYTE>& bytes, size_t at)
{
    return static_cast<WORD>(bytes[at] | bytes[at + 1] << 8);
}

} // namespace

std::ostream& operator<<(std::ostream& out, const CodecWrite& write)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%02X=0x%04X", write.reg, write.value);
    return out << text;
}

std::vector<CodecWrite> CodecWrites()
{
    std::vector<CodecWrite> writes;
    int pendingRegister = -1;
    for (const CardDeviceRequest& r : CardDeviceRequests()) {
        // Only port-write requests of exactly the request structure's size are read; every other
        // request is skipped.
        if (r.in.size() != sizeof(CardPortRequest) || Word(r.in, 2) != CARD_PORT_WRITE) continue;
        const WORD port = Word(r.in, 16);
        const WORD value = Word(r.in, 18);
        // An address write only arms the register; a second address write before any data write
        // replaces it, so the last one wins.
        if (port == CARD_PORT_CODEC_ADDRESS) {
            pendingRegister = value;
        } else if (port == CARD_PORT_CODEC_DATA && pendingRegister >= 0) {
            writes.push_back({static_cast<BYTE>(pendingRegister), value});
            pendingRegister = -1;
        }
    }
    return writes;
}

WORD CodecRegister(BYTE reg)
{
    std::string error;
    auto state = CardReadState(&error);
    EXPECT_TRUE(state) << error;
    // reg is a byte address and codec holds one word per two bytes, so 0x02 reads element 1. A
    // failed read is reported and gives 0.
    return state ? state->codec[reg / 2] : 0;
}

void RunCardCommand(const char* command)
{
    CardToolRun run = RunCardTool({command});
    // A failed ASSERT in a void helper returns only from this helper; the calling test keeps
    // running unless it checks for fatal failures.
    ASSERT_EQ(run.exitCode, 0) << command << ": " << run.err;
}

std::map<std::string, DWORD> StoredValues()
{
    std::map<std::string, DWORD> values;
    HKEY key = nullptr;
    // A missing settings key gives an empty map rather than a failure.
    if (RegOpenKeyEx(HKEY_CURRENT_USER, kPanelSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return values;
    for (DWORD i = 0;; ++i) {
        char name[64];
        // Declared inside the loop because RegEnumValue overwrites both sizes; each call needs
        // them reset to the buffer sizes.
        DWORD nameSize = sizeof name, type = 0, value = 0, size = sizeof value;
        // Enumeration stops at the first index RegEnumValue does not return with success, which
        // includes the end of the values.
        if (RegEnumValue(key, i, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS)
            break;
        EXPECT_EQ(type, DWORD(REG_DWORD)) << name;
        values[name] = value;
    }
    RegCloseKey(key);
    return values;
}

const std::vector<BYTE>& PanelWriteOrder()
{
    // Built once on the first call and kept for the process.
    static const std::vector<BYTE> order = {AC97_MASTER_VOLUME, AC97_LINE_IN_VOLUME, AC97_CD_VOLUME,
                                            AC97_AUX_VOLUME,    AC97_VIDEO_VOLUME,   AC97_PCM_OUT_VOLUME,
                                            AC97_RECORD_SELECT, AC97_RECORD_GAIN,    AC97_MIC_VOLUME};
    return order;
}

void CodecPanelTest::SetUp()
{
    win_testing::ResetWindowSystem();
    win_script::Reset();
    win_shell::Reset();
    ASSERT_TRUE(OpenCardDevice());
    // Cleared after opening so the opening's own requests do not show in CodecWrites.
    CardDeviceClearRequests();
}

void CodecPanelTest::TearDown()
{
    // Every scripted step must have been used by the time the dialog ended.
    EXPECT_EQ(win_script::DialogStepsLeft(), 0u);
    win_script::Reset();
    win_shell::Reset();
    win_testing::ResetWindowSystem();
}

INT_PTR CodecPanelTest::RunPanel(CCodecPanelDlg& dlg, std::vector<std::function<void(HWND)>> steps)
{
    // Steps are queued before DoModal because DoModal blocks until the dialog ends; the script
    // hands them out from inside its modal loop.
    for (auto& step : steps)
        win_script::ActInDialog(std::move(step));
    return dlg.DoModal();
}

CCodecPanelDlg& Panel(HWND dialog)
{
    // Finds only objects attached to the window permanently; a window without a panel object
    // throws instead of returning null.
    auto* panel = dynamic_cast<CCodecPanelDlg*>(CWnd::FromHandlePermanent(dialog));
    if (!panel) throw std::runtime_error("no panel behind the window");
    return *panel;
}

HWND Item(HWND dialog, int id)
{
    return GetDlgItem(dialog, id);
}

void ClickItem(HWND dialog, int id)
{
    RECT r{};
    ASSERT_TRUE(GetWindowRect(Item(dialog, id), &r)) << id;
    // GetWindowRect gives screen coordinates, so the click lands in the control's centre: a rect
    // of 100..140 by 20..40 clicks (120, 30).
    win_input::Click(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

void Settle(HWND dialog)
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // IsDialogMessage does the dialog's keyboard handling (Tab, Enter, Escape) before anything
        // is dispatched.
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

void MoveSlider(HWND dialog, int index, int position)
{
    HWND slider = Item(dialog, IDC_SLIDER_FIRST + index);
    RECT thumb{};
    // The thumb rectangle is in the slider's client coordinates, hence the conversion to screen
    // coordinates before clicking.
    SendMessage(slider, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    POINT centre{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
    ClientToScreen(slider, &centre);
    win_input::Click(centre);
    // Keys go where the focus is when they are pressed: the click first.
    Settle(dialog);
    // Home moves to the slider's minimum and each Down steps one position, so position counts from
    // the minimum: 3 gives Home and three Downs.
    win_input::PressAndReleaseKey(VK_HOME);
    for (int i = 0; i < position; ++i)
        win_input::PressAndReleaseKey(VK_DOWN);
}

int SliderPosition(HWND dialog, int index)
{
    return static_cast<int>(SendMessage(Item(dialog, IDC_SLIDER_FIRST + index), TBM_GETPOS, 0, 0));
}

bool Checked(HWND dialog, int id)
{
    return SendMessage(Item(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void OpenSystemMenu()
{
    // Alt stays down while Space is pressed and released, which makes it Alt+Space rather than two
    // separate keys.
    win_input::PressKey(VK_MENU);
    win_input::PressAndReleaseKey(VK_SPACE);
    win_input::ReleaseKey(VK_MENU);
}

void Look(HWND topLevel, const std::string& name)
{
    const char* shots = std::getenv("ZARN_SCREENSHOTS");
    // An unset or empty variable falls back to the test temporary folder.
    const std::filesystem::path folder = shots && *shots ? shots : ::testing::TempDir();
    EXPECT_TRUE(WriteWindowPng(topLevel, (folder / name).string())) << name;
}

} // namespace codecpanel_tests
