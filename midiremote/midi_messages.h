#pragma once
// The messages the remote control builds itself and sends on its output
// port: the echo of a control moved on screen and the NRPN sequence of the
// two NRPN sliders. Every message is a control change on the out channel
// (0..15, the "Out Chn" value minus 1). Window thread.

#include "platform/base/types.h"

class CMidiOutPort;

// 0xB0 | (outChannel & 0x0F).
BYTE ControlChangeStatus(int outChannel);

// One control change (controller, value); nothing when the controller is
// not a learned number 0..127. The value is clamped to 0..127.
void SendControlEcho(CMidiOutPort& out, int outChannel, int controller, int value);

// Controllers 99 (NRPN MSB) = 120, 98 (NRPN LSB) = parameter, 38 (data LSB)
// = data mod 128, 6 (data MSB) = data div 128, in this order; data 0..16383.
void SendNrpnSequence(CMidiOutPort& out, int outChannel, BYTE parameter, int data);
