#pragma once
// CPortsApplet ("Zarn Ports", "FX I/O Busses"): the DSP's physical and host
// I/O busses as an applet, so that ports of other applets patch to and from
// them exactly as between programs. Its 32 output ports are the signals that
// enter the DSP (sound-engine channels, card and front-unit inputs); its 32
// input ports are the signals that leave it (card and front-unit outputs, the
// host's recording channels). Port number = patch index = bus number.
//
// It carries no program and no parameters: Load opens the host's I/O program
// (a handle without code) instead of loading one, Unload closes it, and Start
// and Stop do nothing because the busses run whenever the handle is open. The
// engine creates exactly one instance, before every other applet, and patches
// the others to it after its Load.
//
// Threading: as every applet (fxapplet.h); Start and Stop take no lock.

#include "effects/framework/fxapplet.h"

inline constexpr CLSID CLSID_PortsApplet = MakeGuid("{E5699B01-9EF3-11D1-B253-00A024D13CE1}");

// Busses per direction.
inline constexpr WORD kIoBusCount = 32;

// The bus names, by bus number: inputs of the applet (signals leaving the
// DSP) and outputs (signals entering it).
extern const WCHAR* const kIoInputBusNames[kIoBusCount];
extern const WCHAR* const kIoOutputBusNames[kIoBusCount];

class ZARN_MODULE_LOCAL CPortsApplet : public CFxApplet {
  public:
    // Opens the I/O program (both arguments 0xFFFFFFFF) and binds the ports to
    // it. E_FAIL without a host; a failing OpenIoProgram is returned with the
    // ports unbound and the program handle unchanged. The host's program
    // interface is taken but not needed: its absence does not fail Load.
    HRESULT Load() override;
    // Breaks every connection of every port, unbinds them and closes the I/O
    // program; returns CloseIoProgram's result. The program interface is
    // released on every path. E_FAIL when nothing was opened.
    HRESULT Unload() override;
    // S_FALSE, without the lock or the host, loaded or not.
    HRESULT Start() override;
    HRESULT Stop() override;

  protected:
    // No program: an empty image of 0 bytes (Load never hands it to the host).
    const BYTE* GetProgram() override { return nullptr; }
    DWORD GetProgramSize() override { return 0; }
    void InitInfo() override;
    void InitPorts() override;
    void InitParams() override {}
};
