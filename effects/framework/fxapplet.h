#pragma once
// CFxApplet: the framework base of every applet class of Algolib.
//
// The framework does the locking, the host binding, program loading, the
// binding of ports and parameters to the loaded program, start, stop, unload
// and teardown (IFxApplet, fxinterfaces.h). A concrete class supplies only its
// program, its six texts, its ports, its parameters and, where it needs them,
// the four hooks. Its tables are written as code:
//
//     // Program: derive through the class's program record (fxprogram_applet.h).
//     class CReverbApplet : public CFxProgramApplet<&ReverbProgram> {
//     protected:
//         void InitInfo() override
//         {
//             SetInfoTexts(u"Zarn Reverb", u"Halora", kFxMakerCopyright, kFxAlgorithmAuthors);  // version "1.0", extra ""
//         }
//         void InitPorts() override
//         {
//             AddStereoPorts();  // or AddPort(direction, name, number, patch index [, channels = 1])
//         }
//         void InitParams() override
//         {
//             AddParam<CDecayTimeParam>();                  // creation = enumeration order
//             AddParam<CEarlyReflectionLevelParam>();
//         }
//         HRESULT OnPostLoad() override { ... }             // hooks: only where needed
//     };
//
// and it is served through Algolib's object map with
// CreateComObject<CReverbApplet> (effects/algolib/algolib_module.cpp;
// instances support aggregation; the interface map is IFxApplet only).
// Descriptions of the parameters read right from Initialize on (each Init
// runs once at creation); values reach the DSP only once the applet is loaded.
//
// Tests: effects/framework/testing gives FxAppletTestBed<CReverbApplet> (the
// applet on a fresh in-memory host, with the host's read-outs and fault
// injection), CheckParamTable (one row per parameter, one call) and helpers
// over the interfaces (fxtest_util.h, recording_sink.h). Link zarn_fxtesting.
// AddParam returns the parameter object, which the applet may keep (without a
// reference: the framework owns it) to set output-only values or to read
// its siblings' values.
//
// Teardown: when the applet's last reference goes, the framework detaches
// every parameter and disconnects every port, then destroys them whatever
// references others still hold (ForceFinalRelease), and drops its
// enumerators' arrays. Whoever took port or parameter pointers from the
// applet must release them before releasing the applet. A class that
// defines its own FinalRelease must call CFxApplet::FinalRelease() first.
//
// Threading: each applet has one recursive lock (the object's lock), held by
// Initialize, Load, Unload, Start and Stop for their whole work except the
// final host call of Start and Stop. GetInfo, EnumPorts and EnumParams take
// no lock. Lock order: applet, parameter, port, peer port.

#include "effects/framework/fxinterfaces.h"
#include "effects/framework/fxparam_kinds.h"
#include "effects/framework/fxport.h"
#include "platform/com/enumerator.h"
#include "platform/com/object.h"

#include <vector>

class ZARN_MODULE_LOCAL CFxApplet : public IFxApplet, public ComObjectRoot {
public:
    using Interfaces = ComInterfaces<IFxApplet>;

    HRESULT GetInfo(FxAppletInfo* info) override;
    HRESULT EnumParams(IEnumFxParams** out) override;
    HRESULT EnumPorts(IEnumFxPorts** out) override;
    HRESULT Initialize(IFxHost* host) override;
    HRESULT Load() override;
    HRESULT Unload() override;
    HRESULT Start() override;
    HRESULT Stop() override;

    // Read-outs for the applet's own code and for tests.
    std::size_t PortCount() const { return ports_.size(); }
    std::size_t ParamCount() const { return params_.size(); }
    CFxPort* Port(std::size_t index) const { return index < ports_.size() ? ports_[index] : nullptr; }
    CFxParam* Param(std::size_t index) const { return index < params_.size() ? params_[index] : nullptr; }
    // The first port of a direction with a number, or null.
    CFxPort* FindPort(FxPortDirection direction, WORD number) const;
    bool IsInitialized() const;
    IFxHost* Host() const;
    IFxProgram* Program() const;
    FxProgramHandle ProgramHandle() const;

    // Tears down ports, parameters, program, host and enumerators (see top).
    void FinalRelease();

protected:
    CFxApplet();
    ~CFxApplet() override;

    // The class's program image and the byte count handed to the host with it.
    virtual const BYTE* GetProgram() = 0;
    virtual DWORD GetProgramSize() = 0;
    // Writes the six texts (SetInfoTexts); called again on every GetInfo.
    virtual void InitInfo() = 0;
    // Creates the ports (AddPort) and the parameters (AddParam), once, from
    // Initialize. The framework builds the enumerators after them.
    virtual void InitPorts() = 0;
    virtual void InitParams() = 0;
    // Hooks; a failure stops Load (before or after loading the program),
    // Start or Stop with its HRESULT. S_OK by default.
    virtual HRESULT OnPreLoad() { return S_OK; }
    virtual HRESULT OnPostLoad() { return S_OK; }
    virtual HRESULT OnStart() { return S_OK; }
    virtual HRESULT OnStop() { return S_OK; }

    void SetInfoTexts(WStringView longName, WStringView shortName, WStringView copyright, WStringView author,
                      WStringView version = u"1.0", WStringView extra = u"");

    // Creates a port owned by this applet (for InitPorts). Null when memory
    // runs out; Initialize then fails with E_OUTOFMEMORY.
    CFxPort* AddPort(FxPortDirection direction, WStringView name, WORD number, WORD patchIndex, WORD channels = 1);
    // The ports of a stereo effect: inputs "Left" 0 and "Right" 1, then
    // outputs "Left" 0 and "Right" 1, each on the patch of its number.
    void AddStereoPorts();

    // Creates a parameter of class P owned by this applet (for InitParams).
    // Null when memory runs out; Initialize then fails with E_OUTOFMEMORY.
    template <class P>
    P* AddParam()
    {
        P* param = nullptr;
        if (FAILED(CreateComInstance(&param))) {
            initFailure_ = E_OUTOFMEMORY;
            return nullptr;
        }
        return AdoptParam(param) ? param : nullptr;
    }

    // For classes that replace Load and Unload (the I/O ports applet): the
    // framework's steps, each under the applet lock the caller holds.
    void SetProgramHandle(FxProgramHandle handle);
    // GetProgramInterface for the current handle into the program field
    // (releasing one held before). A success without an interface is E_POINTER.
    HRESULT AcquireProgramInterface();
    // Releases the program interface, if one is held, and clears the field.
    void ReleaseProgramInterface();
    // Load steps 6 and 7: bind every port to host and handle; give every
    // parameter the program, then attach each (results not examined).
    void BindPortsAndParams();
    // Unload steps 2 and 3: detach every parameter and clear its program;
    // disconnect and unbind every port.
    void UnbindPortsAndParams();

private:
    bool AdoptParam(CFxParam* param);
    HRESULT BuildEnumerators();
    void DestroyPortsAndParams();

    IFxHost* host_ = nullptr;       // one reference, from Initialize
    IFxProgram* program_ = nullptr; // one reference while a program is loaded
    bool initialized_ = false;
    HRESULT initFailure_ = S_OK;    // a creation failure inside InitPorts/InitParams
    std::vector<CFxPort*> ports_;   // one reference each, creation order
    std::vector<IFxPort*> portItems_; // the same ports as the enumerator hands them out
    std::vector<CFxParam*> params_;
    std::vector<IFxParam*> paramItems_;
    CComEnum<IEnumFxPorts, IFxPort*>* portEnum_ = nullptr;    // one reference
    CComEnum<IEnumFxParams, IFxParam*>* paramEnum_ = nullptr; // one reference
    FxAppletInfo info_{};
};
