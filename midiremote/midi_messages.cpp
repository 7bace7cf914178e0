/*
 * Builds the control changes the remote sends itself and hands each one to the output port's Send,
 * which drops it while the port is closed.
 */
#include "midiremote/midi_messages.h"

#include "midiremote/controller_map.h"
#include "midiremote/midi_ports.h"

namespace {

constexpr BYTE kNrpnMsb = 99;
constexpr BYTE kNrpnLsb = 98;
constexpr BYTE kDataEntryLsb = 38;
constexpr BYTE kDataEntryMsb = 6;
constexpr BYTE kNrpnBank = 120;

} // namespace

BYTE ControlChangeStatus(int outChannel)
{
    // Out channel 2 gives 0xB2; only the low four bits count, so 17 gives 0xB1.
    return static_cast<BYTE>(0xB0 | (outChannel & 0x0F));
}

void SendControlEcho(CMidiOutPort& out, int outChannel, int controller, int value)
{
    if (!IsLearnedController(controller)) return;
    out.Send(ControlChangeStatus(outChannel), static_cast<BYTE>(controller),
             static_cast<BYTE>(ClampControlValue(value)));
}

void SendNrpnSequence(CMidiOutPort& out, int outChannel, BYTE parameter, int data)
{
    const BYTE status = ControlChangeStatus(outChannel);
    // Keeps 14 bits: data 1000 sends 104 on controller 38 and 7 on controller 6.
    data &= 0x3FFF;
    out.Send(status, kNrpnMsb, kNrpnBank);
    out.Send(status, kNrpnLsb, parameter);
    out.Send(status, kDataEntryLsb, static_cast<BYTE>(data % 128));
    out.Send(status, kDataEntryMsb, static_cast<BYTE>(data / 128));
}
