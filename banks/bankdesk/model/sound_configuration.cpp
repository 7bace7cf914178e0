// CSoundConfiguration: construction, the engine, the reactions to the
// slots' notifications and the report-and-continue requests. The audition
// lists are in audition_lists.cpp.

#include "banks/bankdesk/model/sound_configuration.h"

#include "banks/bankdesk/engine/cpvosk_exception.h"
#include "platform/afx/wait_cursor.h"
#include "platform/afx/wnd.h"

namespace {

std::string TextParam(NotifyParam param)
{
    const char* text = ParamPointer<const char>(param);
    return text ? std::string(text) : std::string();
}

BYTE LowByte(NotifyParam value)
{
    return static_cast<BYTE>(value & 0xFF);
}

// Runs an engine request; a refusal is shown and the caller goes on.
template <class Request> bool Reported(Request request)
{
    try {
        request();
        return true;
    } catch (const CCPVoskException& error) {
        error.ReportError();
        return false;
    }
}

} // namespace

CSoundConfiguration::CSoundConfiguration(IBankdeskOwner* owner, CRegistrySettings& settings)
    : engine_(owner, settings)
{
}

CSoundConfiguration::~CSoundConfiguration() = default;

void CSoundConfiguration::SetSources(CBankNotifier* synthBankSlot, CBankNotifier* variationBankSlot,
                                     CBankNotifier* userPresetSlot, CBankNotifier* controllerState)
{
    sources_[0] = synthBankSlot;
    sources_[1] = variationBankSlot;
    sources_[2] = userPresetSlot;
    sources_[3] = controllerState;
}

void CSoundConfiguration::SubscribeToSources()
{
    if (!owner_) return;
    for (CBankNotifier* source : sources_) {
        if (source) source->AddListener(this);
    }
}

BOOL CSoundConfiguration::OpenEngine()
{
    try {
        openError_ = 0;
        engineOpen_ = engine_.Open();
        return engineOpen_;
    } catch (const CCPVoskException& error) {
        error.ReportError();
        openError_ = error.GetCode();
        engineOpen_ = FALSE;
        return FALSE;
    }
}

void CSoundConfiguration::CloseEngine()
{
    if (!engineOpen_) return;
    Reported([&] { engine_.Close(); });
}

int CSoundConfiguration::OnNotify(UINT code, NotifyParam p1, NotifyParam p2)
{
    if (code == BNC_SEND_MIDI) {
        // On the MIDI input thread: no wait cursor, no box; the sender
        // handles a refusal.
        const auto* data = ParamPointer<const WORD>(p1);
        const auto* status = ParamPointer<const WORD>(p2);
        if (!data || !status) return 0;
        engine_.SendShortMessage(HIBYTE(*status), LOBYTE(*status), LOBYTE(*data), HIBYTE(*data));
        return 0;
    }
    switch (code) {
    case BNC_LOAD_VARIATION_BANK: {
        CWaitCursor wait;
        Reported([&] { engine_.LoadUserBank(LowByte(p1), TextParam(p2)); });
        RefreshAuditionLists();
        SelectAuditionBank(static_cast<int>(p1));
        break;
    }
    case BNC_CLEAR_VARIATION_BANK: {
        CWaitCursor wait;
        Reported([&] {
            if (p2 != 0) engine_.ClearAllUserBanks();
            else engine_.ClearUserBank(LowByte(p1));
        });
        RefreshAuditionLists();
        break;
    }
    case BNC_LOAD_SYNTH_MODE_FILE: {
        CWaitCursor wait;
        // The mode the file was chosen for is the one the synthesizer then
        // plays: loading alone would leave it in the mode it was in.
        Reported([&] {
            engine_.LoadSynthModeBank(static_cast<int>(p1), TextParam(p2));
            engine_.UseSynthMode(LowByte(p1));
            Broadcast(BNC_SYNTH_CHANGED, 0, 0);
        });
        RefreshAuditionLists();
        break;
    }
    case BNC_SELECT_SYNTH_MODE: {
        // A refusal goes back to the synth-bank slot, which asks the user.
        CWaitCursor wait;
        engine_.SelectSynthMode(LowByte(p1));
        Broadcast(BNC_SYNTH_CHANGED, 0, 0);
        RefreshAuditionLists();
        break;
    }
    case BNC_SYNTH_MODE_SHOWN: {
        CWaitCursor wait;
        UpdateDrumButton(static_cast<int>(static_cast<INT_PTR>(p1)));
        RefreshAuditionLists();
        break;
    }
    case BNC_LOAD_USER_PRESET: {
        CWaitCursor wait;
        Reported([&] { engine_.LoadUserPreset(LowByte(p1), TextParam(p2)); });
        RefreshAuditionLists();
        break;
    }
    case BNC_CLEAR_USER_PRESET: {
        CWaitCursor wait;
        Reported([&] {
            if (p1 != 0) engine_.ClearAllUserPresets();
            else engine_.ClearUserPreset(LowByte(p2));
        });
        RefreshAuditionLists();
        break;
    }
    default:
        break; // the model's own announcements, the MIDI and keyboard codes
    }
    return 0;
}

// The drum switch follows the mode's own row: a GM-off mode has no drum
// kits on channel 10, so there is nothing to switch to. No mode shown
// (-1) leaves it enabled.
void CSoundConfiguration::UpdateDrumButton(int mode)
{
    if (!drumButton_ || !drumButton_->GetSafeHwnd()) return;
    drumButton_->EnableWindow(engine_.IsGmOffMode(mode) ? FALSE : TRUE);
}

void CSoundConfiguration::RefreshMemory()
{
    int a = 0;
    int b = 0;
    engine_.GetMemorySizes(a, b);
    Broadcast(BNC_MEMORY_FIGURES, static_cast<NotifyParam>(static_cast<UINT>(a)),
              static_cast<NotifyParam>(static_cast<UINT>(a - b)));
}

BOOL CSoundConfiguration::SetMidiOutput(BOOL open)
{
    BOOL done = FALSE;
    Reported([&] { done = engine_.OpenMidiOut(open); });
    return done;
}

BOOL CSoundConfiguration::LockSynthConfiguration(BOOL lock)
{
    BOOL done = FALSE;
    Reported([&] { done = engine_.LockSynthConfiguration(lock); });
    return done;
}

void CSoundConfiguration::GetSynthModeNames(std::vector<std::string>& names)
{
    Reported([&] { engine_.GetSynthModeNames(names); });
}

void CSoundConfiguration::GetBankFile(std::string& file)
{
    Reported([&] { engine_.GetBankFile(file); });
}

void CSoundConfiguration::GetCurrentSynthBank(std::string& name)
{
    Reported([&] { engine_.GetCurrentSynthBank(name); });
}

void CSoundConfiguration::GetUserBankDescription(BYTE bank, std::string& text)
{
    Reported([&] { engine_.GetUserBankDescription(bank, text); });
}

void CSoundConfiguration::GetBankFileIfOwn(int bank, std::string& text, BOOL check)
{
    Reported([&] { engine_.GetBankFileIfOwn(bank, text, check); });
}

void CSoundConfiguration::GetUserPresetName(int slot, std::string& text)
{
    Reported([&] { engine_.GetUserPresetName(slot, text); });
}

void CSoundConfiguration::GetUserPresetNameOrEmpty(BYTE slot, std::string& text)
{
    Reported([&] { engine_.GetUserPresetNameOrEmpty(slot, text); });
}

void CSoundConfiguration::GetMemorySizes(int& a, int& b)
{
    Reported([&] { engine_.GetMemorySizes(a, b); });
}
