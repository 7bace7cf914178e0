#pragma once
// CFxProgramApplet: the per-class intermediate between CFxApplet and a
// concrete applet, which only supplies GetProgram and GetProgramSize from the
// class's stored program record (effects/<applet>/<applet>_program.h):
//
//     class CWireApplet : public CFxProgramApplet<&WireProgram> { ... };

#include "effects/framework/fxapplet.h"
#include "effects/program/fx_program_record.h"

template <FxProgramView (*Record)()>
class ZARN_MODULE_LOCAL CFxProgramApplet : public CFxApplet {
protected:
    const BYTE* GetProgram() override { return Record().image; }
    DWORD GetProgramSize() override { return Record().hostSize; }
};
