#pragma once
// CFxParam: the framework base of every applet parameter, and the five kinds
// an applet's parameter classes derive from (fxparam_kinds.h).
//
// A parameter is a small COM object (IFxParam with its dispatch stub, and a
// connection-point container with one IPropertyNotifySink point) created by
// its applet's InitParams. The applet sets its program interface when it
// loads and attaches it (Init describes the parameter, Reset writes the
// default to the DSP); a put clamps the value, writes it to the DSP and
// notifies the advised sinks. The applet detaches it at Unload and forces its
// final release when the applet itself goes.
//
// Writing a parameter class (one class per parameter, even where bodies are
// shared):
//
//     class CDecayTimeParam : public CContinuousParam {
//         HRESULT Init() override
//         {
//             Describe(u"Decay Time", 1.5, 30, 0.1, 8);   // name, min, max, step, default
//             return S_OK;
//         }
//         HRESULT WriteToDsp(double seconds) override
//         {
//             return Program()->WriteRegister(0x801D, DecayWord(seconds));
//         }
//         WString ValueToText(double seconds) override { return WideFormat(u"%g seconds", seconds); }
//     };
//
// WriteToDsp is called only with the value already clamped, only while the
// owner has a program (Program() is never null there), and under the
// parameter's lock. A parameter that needs its applet's state casts its owner:
// Owner<CMixerApplet>().
//
// Init runs when the applet creates the parameter and again at every attach;
// it only describes (Describe in fxparam_kinds.h) and must not touch the DSP.
//
// Threading: the parameter lock (the object's recursive lock) guards the
// value, the attached flag and the sinks; Attach and Detach run under the
// owner applet's lock, which is always taken first. The program interface and
// the output-only flag are atomics read without the lock, so that a put takes
// the parameter lock once.

#include "effects/framework/fxinterfaces.h"
#include "platform/com/connection.h"
#include "platform/com/object.h"

#include <atomic>
#include <span>

class CFxApplet;

class ZARN_MODULE_LOCAL CFxParam : public DispatchStub<IFxParam>, public CPropertyNotifyContainer, public ComObjectRoot {
public:
    using Interfaces = ComInterfaces<IFxParam, IDispatch, IConnectionPointContainer>;

    // IFxParam parts common to every kind.
    HRESULT get_Name(BSTR* name) override;
    HRESULT get_Help(BSTR* help) override;
    HRESULT get_OutputOnly(LONG* outputOnly) override;

    // Describes the parameter (Init) without touching the DSP, so that name,
    // range and default read right from the applet's Initialize on; the
    // value is the default until the first attach.
    void Prepare();
    // Sets the description (Init) and writes the default (Reset); the flag is
    // set when Reset succeeds. S_FALSE when already attached (nothing written).
    HRESULT Attach();
    // OnDetach, then clears the flag when it succeeds. S_FALSE when not attached.
    HRESULT Detach();
    bool IsAttached() const;

    // OnChanged(dispid) on every advised sink, in advise order, under the lock.
    void NotifyChanged(DISPID dispid);

    // Set by the owner applet (no reference is held either way).
    void SetOwner(CFxApplet* owner) { owner_ = owner; }
    void SetProgram(IFxProgram* program);
    IFxProgram* Program() const;

    const WCHAR* Name() const { return name_; }
    LONG OutputOnly() const;
    // For applets that switch a parameter between writable and output-only
    // (the mixer's strip parameters).
    void SetOutputOnly(LONG outputOnly);

    // A new BSTR of at most kFxTextLength - 1 units of text, as the fixed
    // 128-unit text buffers of the applets hold. E_POINTER, E_OUTOFMEMORY.
    static HRESULT TextToBstr(WStringView text, BSTR* out);

protected:
    CFxParam();
    ~CFxParam() override = default;

    // Describes the parameter: name, help, output-only flag and the range of
    // its kind. Result not examined. Every parameter class supplies it.
    virtual HRESULT Init() = 0;
    // Writes the default to the DSP unless output-only, and sets the value to
    // the default, without a change event.
    virtual HRESULT Reset() = 0;
    // A parameter's own step when it is detached. S_OK by default.
    virtual HRESULT OnDetach() { return S_OK; }
    // The change event of an accepted put, called under the parameter lock:
    // OnChanged(DISPID_UNKNOWN) on every advised sink.
    virtual HRESULT FireChanged();

    void SetName(const WCHAR* name) { name_ = name; }
    void SetHelp(const WCHAR* help) { help_ = help; }

    template <class Applet>
    Applet& Owner() const
    {
        return static_cast<Applet&>(*owner_);
    }

    // The text every parameter without a text of its own shows.
    static constexpr const WCHAR* kUnimplementedText = u"Unimplemented";
    static constexpr const WCHAR* kNoHelpText = u"No help";

private:
    bool attached_ = false;
    std::atomic<IFxProgram*> program_{nullptr};
    CFxApplet* owner_ = nullptr;
    const WCHAR* name_ = u"";
    const WCHAR* help_ = kNoHelpText;
    std::atomic<LONG> outputOnly_{0};
};
