#pragma once
// CWireApplet ("Zarn Wire"): a one-input, one-output program that passes its
// input unchanged. The engine places wires between mixer or effect outputs
// and the physical outputs, so that a path can be rerouted without touching
// the program that feeds it. No parameters.
//
// Ports: input 0 "In", output 0 "Out".

#include "effects/framework/fxprogram_applet.h"
#include "effects/wire/wire_program.h"

class ZARN_MODULE_LOCAL CWireApplet : public CFxProgramApplet<&WireProgram> {
  protected:
    void InitInfo() override;
    void InitPorts() override;
    void InitParams() override {}
};
