/*
 * Implements the hardware and mixer entry points of the card library on the shared card state.
 * Reads go through CardReadState or CardReadFor, and the one write goes through CardChangeFor with
 * a lambda that edits the state. Every C entry point passes its result through CardLogged. Values
 * are checked here before any change is attempted.
 */
#include "platform/card/cardhrm.h"

#include "platform/card/card_access.h"
#include "platform/card/card_report.h"
#include "platform/card/card_store.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// Reports 1 only when the state could be read and the card is present. A failed read is reported
// and then counts as no card. handles[0] is written only when count is at least 1 and handles is
// not null, and it gets 0 when there is no instance.
DWORD Instances(DWORD count, DWORD* handles, DWORD handle)
{
    std::string error;
    auto state = CardReadState(&error);
    if (!state) CardReportError(error);
    DWORD instances = state && state->present ? 1 : 0;
    if (count >= 1 && handles) handles[0] = instances ? handle : 0;
    return instances;
}

// The value of a numeric control; nullopt for a control that has none.
std::optional<DWORD> ControlValue(const CardState& state, DWORD control)
{
    // CARD_CONTROL_SERIAL has a text value and no number, so it falls to nullopt here.
    // DisplayString handles it before calling this.
    switch (control) {
    case CARD_CONTROL_ANALOG_GAINS:
        return state.analogGains;
    case CARD_CONTROL_DIGITAL_SOURCE_0:
        return state.digitalSource[0];
    case CARD_CONTROL_DIGITAL_SOURCE_1:
        return state.digitalSource[1];
    case CARD_CONTROL_FX_ROUTING:
        return state.fxRouting;
    case CARD_CONTROL_FRONT_UNIT:
        return state.frontUnit ? 1 : 0;
    case CARD_CONTROL_MULTI_OUT:
        return state.multiOut ? 1 : 0;
    default:
        return std::nullopt;
    }
}

// Checks a value for a settable control; CARD_OK or the reason.
DWORD CheckSetting(DWORD control, DWORD value)
{
    switch (control) {
    case CARD_CONTROL_ANALOG_GAINS:
        // Two gain bytes fit in 16 bits, e.g. 0x0305 sets input 1 to 3 and input 0 to 5.
        return value <= 0xFFFF ? CARD_OK : CARD_ERR_BAD_ARGUMENT;
    case CARD_CONTROL_DIGITAL_SOURCE_0:
    case CARD_CONTROL_DIGITAL_SOURCE_1:
        return CardIsValidDigitalSource(value) ? CARD_OK : CARD_ERR_BAD_ARGUMENT;
    case CARD_CONTROL_FX_ROUTING:
        return value <= 1 ? CARD_OK : CARD_ERR_BAD_ARGUMENT;
    case CARD_CONTROL_FRONT_UNIT:
    case CARD_CONTROL_MULTI_OUT:
    case CARD_CONTROL_SERIAL:
        return CARD_ERR_READ_ONLY;
    default:
        return CARD_ERR_BAD_CONTROL;
    }
}

DWORD SetControl(DWORD mixer, DWORD control, DWORD value)
{
    if (mixer != CARD_MIXER_HANDLE) return CARD_ERR_BAD_HANDLE;
    // Only the four settable controls with valid values get past this check. That is why the
    // default branch below can stand for CARD_CONTROL_FX_ROUTING.
    if (DWORD check = CheckSetting(control, value); check != CARD_OK) return check;
    return CardChangeFor(mixer, CARD_MIXER_HANDLE, [control, value](CardState& state) {
        switch (control) {
        case CARD_CONTROL_ANALOG_GAINS:
            state.analogGains = value;
            break;
        case CARD_CONTROL_DIGITAL_SOURCE_0:
            state.digitalSource[0] = value;
            break;
        case CARD_CONTROL_DIGITAL_SOURCE_1:
            state.digitalSource[1] = value;
            break;
        default:
            state.fxRouting = value;
            break;
        }
        return CARD_OK;
    });
}

DWORD DisplayString(DWORD mixer, DWORD control, DWORD size, char* buffer)
{
    if (!buffer || size == 0) return CARD_ERR_BAD_ARGUMENT;
    // Emptied first, so a failed read or an unknown control leaves an empty string rather than
    // stale text.
    buffer[0] = '\0';
    DWORD code = CARD_OK;
    auto state = CardReadFor(mixer, CARD_MIXER_HANDLE, &code);
    if (!state) return code;
    std::string text;
    if (control == CARD_CONTROL_SERIAL) {
        text = state->serial;
    } else if (auto value = ControlValue(*state, control)) {
        text = std::to_string(*value);
    } else {
        return CARD_ERR_BAD_CONTROL;
    }
    // Truncates silently and still returns CARD_OK. For example, the text "12" with size 2 copies
    // just "1" and the NUL.
    size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return CARD_OK;
}

} // namespace

extern "C" {

DWORD hrmGetHardwareInstances(DWORD count, DWORD* handles)
{
    return CardLogged("hrmGetHardwareInstances", {count}, Instances(count, handles, CARD_HARDWARE_HANDLE));
}

DWORD mxrGetHardwareInstances(DWORD count, DWORD* handles)
{
    return CardLogged("mxrGetHardwareInstances", {count}, Instances(count, handles, CARD_MIXER_HANDLE));
}

DWORD mxrSetControlValue(DWORD mixer, DWORD control, DWORD value)
{
    return CardLogged("mxrSetControlValue", {mixer, control, value}, SetControl(mixer, control, value));
}

DWORD mxrGetControlValue(DWORD mixer, DWORD control)
{
    DWORD code = CARD_OK;
    auto state = CardReadFor(mixer, CARD_MIXER_HANDLE, &code);
    // The value itself is the return, so a bad handle, a failed read or a control with no number
    // (the serial included) all yield 0, the same as a real 0.
    DWORD value = state ? ControlValue(*state, control).value_or(0) : 0;
    return CardLogged("mxrGetControlValue", {mixer, control}, value);
}

DWORD mxrGetControlDisplayString(DWORD mixer, DWORD control, DWORD size, char* buffer)
{
    return CardLogged("mxrGetControlDisplayString", {mixer, control, size},
                      DisplayString(mixer, control, size, buffer));
}

} // extern "C"
