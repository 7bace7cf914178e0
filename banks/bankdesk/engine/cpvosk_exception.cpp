/*
 * Maps each exception code to a Banktext message id through a flat table, builds the user's text
 * from that id (or a generic numbered text when a code has none), and shows it in an error box.
 * ReportError turns the main dialog's ReleaseMIDIDriver preference off while the box holds focus
 * and then puts back the value it found. A process-wide flag lets code 999 reach the user only
 * once per run.
 */
#include "banks/bankdesk/engine/cpvosk_exception.h"

#include "banks/bankdesk/engine/bankdesk_owner.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/resource_strings.h"
#include "platform/afx/wnd.h"
#include "platform/afx/win_app.h"
#include "platform/base/format.h"
#include "platform/win/dialogs/dialogs.h"

#include <atomic>

namespace {

// One table row: a result code and the string id of its message. Several codes may share one id.
struct CodeText {
    int code;
    UINT text;
};

// The engine's codes (101-803, 32771-32780) and the bank manager's own.
constexpr CodeText kCodeTexts[] = {
    {101, IDS_ERROR_DRIVERS_NOT_INSTALLED},
    {112, IDS_ERROR_DRIVERS_NOT_INSTALLED},
    {113, IDS_ERROR_DRIVERS_NOT_INSTALLED},
    {107, IDS_ERROR_UNRECOGNIZED_FORMAT},
    {108, IDS_ERROR_UNRECOGNIZED_FORMAT},
    {111, IDS_FILE_ACCESS_ERROR},
    {115, IDS_ERROR_ROM_SAMPLES},
    {201, IDS_ERROR_ZARN_UNAVAILABLE},
    {202, IDS_ERROR_ZARN_UNAVAILABLE_2},
    {203, IDS_ERROR_INSUFFICIENT_RESOURCES},
    {204, IDS_ERROR_INSUFFICIENT_SYSTEM_MEMORY},
    {32771, IDS_ERROR_INSUFFICIENT_SYSTEM_MEMORY_2},
    {205, IDS_ERROR_INSUFFICIENT_CARD_MEMORY},
    {32778, IDS_ERROR_INSUFFICIENT_CARD_MEMORY_2},
    {206, IDS_ERROR_EFFECT_TYPE_CHANGE},
    {803, IDS_ERROR_EFFECTS_SETUP},
    {32777, IDS_ERROR_INVALID_SAMPLE},
    {32780, IDS_ERROR_INVALID_PRESET},
    {BDE_SNAPSHOT_PARTLY_LOADED, IDS_SNAPSHOT_PARTLY_LOADED},
    {BDE_BAD_SNAPSHOT, IDS_INVALID_SNAPSHOT},
    {BDE_NO_FACTORY_8M_BANK, IDS_VIRUREV8_MISSING},
    {BDE_NO_FACTORY_2M_BANK, IDS_VIRUREV_MISSING},
    {BDE_MIDI_DEVICE_UNAVAILABLE, IDS_MIDI_DEVICE_UNAVAILABLE},
    {BDE_ENGINE_MISSING, IDS_DRIVERS_NOT_INSTALLED},
    {BDE_SOUNDFONT_OFF_THE_LISTS, IDS_SOUNDFONT_OFF_THE_LISTS},
    {BDE_PATH_TOO_LONG, IDS_PATH_TOO_LONG},
};

// Whether code 999 was shown in this run of the program.
std::atomic<bool> g_midiDeviceErrorShown{false};

} // namespace

// The scan is linear and the first matching row wins. BDE_NOT_A_SOUND_FILE is 107, so it gets the
// engine's unrecognized-format text. A code with no row, such as 300, answers 0.
UINT CCPVoskException::MessageTextId(int code)
{
    for (const CodeText& entry : kCodeTexts)
        if (entry.code == code) return entry.text;
    return 0;
}

std::string CCPVoskException::GetErrorMessage() const
{
    if (const UINT id = MessageTextId(code_)) return LoadResString(id);
    // An unmapped code such as 300 is put into the generic numbered text.
    return Format(LoadResString(IDS_ERROR_CODE).c_str(), code_);
}

void CCPVoskException::ReportError(const std::string& file) const
{
    // exchange(true) tests and sets the flag in one step. The first 999 sees false and shows its
    // box; every later 999 returns here.
    if (code_ == BDE_MIDI_DEVICE_UNAVAILABLE && g_midiDeviceErrorShown.exchange(true)) return;
    CWnd* main = AfxGetMainWnd();
    // The cast is null when there is no main window yet or it is not the bank manager's dialog. In
    // that case the preference is left untouched.
    auto* owner = dynamic_cast<IBankdeskOwner*>(main);
    // The box takes the focus from the application: that must release nothing.
    const BOOL release = owner ? owner->SetReleaseMidiDriver(FALSE) : FALSE;
    // A named file comes first, then a blank line, then the message.
    const std::string text = file.empty() ? GetErrorMessage() : file + "\n\n" + GetErrorMessage();
    MessageBox(main ? main->GetSafeHwnd() : nullptr, text.c_str(), kBankdeskCaption, MB_OK | MB_ICONERROR);
    // The value read earlier is restored rather than TRUE, so a preference the user had off stays
    // off.
    if (owner) owner->SetReleaseMidiDriver(release);
}
