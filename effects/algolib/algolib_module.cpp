// Algolib: the in-process COM server of the applet classes. Its module holds
// the object map (the classes served so far, with the registration data of
// algolib_classes.h and the descriptions of its string table) and exports the
// four entry points of an in-process server.

#include "effects/algolib/algolib_module.h"

#include "effects/framework/fxregistration.h"
#include "effects/peakmeter/peakmeter_applet.h"
#include "effects/ports/ports_applet.h"
#include "effects/recorddither/recorddither_applet.h"
#include "effects/wire/wire_applet.h"
#include "platform/com/object.h"
#include "platform/resources/resources.h"
#include "effects/mixer/mixer_applet.h"
#include "effects/reverb/reverb_applet.h"
#include "effects/chorus/chorus_applet.h"
#include "effects/flanger/flanger_applet.h"
#include "effects/stereoecho/stereoecho_applet.h"
#include "effects/pitchshifter/pitchshifter_applet.h"
#include "effects/compressor/compressor_applet.h"
#include "effects/shelvingeq/shelvingeq_applet.h"
#include "effects/parametriceq/parametriceq_applet.h"
#include "effects/autowah/autowah_applet.h"
#include "effects/distortion/distortion_applet.h"

#include <initializer_list>

namespace {

// The applet classes this library serves, by CLSID. Each applet class adds
// its line here (and its library to this folder's CMakeLists.txt):
//     {CLSID_WireApplet, &CreateComObject<CWireApplet>},
struct ServedClass {
    CLSID clsid;
    ComCreateFunction create;
};
const std::initializer_list<ServedClass> kServedClasses = {
    {CLSID_MixerApplet, &CreateComObject<CMixerApplet>},
    {CLSID_PortsApplet, &CreateComObject<CPortsApplet>},
    {CLSID_PeakMeterApplet, &CreateComObject<CPeakMeterApplet>},
    {CLSID_WireApplet, &CreateComObject<CWireApplet>},
    {CLSID_RecordDitherApplet, &CreateComObject<CRecordDitherApplet>},
    {CLSID_ReverbApplet, &CreateComObject<CReverbApplet>},
    {CLSID_ChorusApplet, &CreateComObject<CChorusApplet>},
    {CLSID_FlangerApplet, &CreateComObject<CFlangerApplet>},
    {CLSID_StereoEchoApplet, &CreateComObject<CStereoEchoApplet>},
    {CLSID_PitchShifterApplet, &CreateComObject<CPitchShifterApplet>},
    {CLSID_CompressorApplet, &CreateComObject<CCompressorApplet>},
    {CLSID_ShelvingEqApplet, &CreateComObject<CShelvingEqApplet>},
    {CLSID_ParametricEqApplet, &CreateComObject<CParametricEqApplet>},
    {CLSID_AutoWahApplet, &CreateComObject<CAutoWahApplet>},
    {CLSID_DistortionApplet, &CreateComObject<CDistortionApplet>},
};

// An object of this module: its address names the module whose string
// table holds the descriptions.
const char kModuleAnchor = 0;

// The class's description from the string table; empty when it is missing.
std::string Description(const AlgolibClassInfo& info)
{
    auto text = LoadWideString(ModuleHandleOfAddress(&kModuleAnchor), info.descriptionId);
    return text ? WideToUtf8(*text) : std::string();
}

} // namespace

std::vector<ComClassEntry> AlgolibObjectMap()
{
    std::vector<ComClassEntry> map;
    for (const AlgolibClassInfo& info : kAlgolibClasses) {
        for (const ServedClass& served : kServedClasses) {
            if (served.clsid == info.clsid)
                map.push_back({info.clsid, AlgolibProgId(info), AlgolibVersionIndependentProgId(info),
                               Description(info), "Apartment", false, served.create});
        }
    }
    return map;
}

ComModule& ThisModule()
{
    static ComModule module(AlgolibObjectMap());
    return module;
}

extern "C" ZARN_FX_EXPORT HRESULT DllCanUnloadNow() { return ModuleCanUnloadNow(); }

extern "C" ZARN_FX_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID riid, void** ppv)
{
    return ModuleGetClassObject(clsid, riid, ppv);
}

extern "C" ZARN_FX_EXPORT HRESULT DllRegisterServer()
{
    // A class without its description would be registered with an empty
    // name: refuse before writing anything.
    for (const ComClassEntry& entry : ThisModule().ObjectMap())
        if (entry.description.empty()) return HRESULT_FROM_WIN32(ERROR_RESOURCE_NAME_NOT_FOUND);
    return RegisterFxAppletServer(ThisModule(), ThisModulePath(), kAlgolibCategoryOrder);
}

extern "C" ZARN_FX_EXPORT HRESULT DllUnregisterServer() { return ModuleUnregisterServer(); }
