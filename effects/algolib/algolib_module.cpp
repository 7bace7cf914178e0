// Algolib: the in-process COM server of the applet classes. Its module holds
// the object map (every class of algolib_classes.h with the description of
// its string table) and exports the four entry points of an in-process server.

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

#include <iterator>
#include <string_view>

namespace {

// The creation function of each class, in the rows' order of kAlgolibClasses.
struct ClassCreator {
    std::string_view key;
    ComCreateFunction create;
};
constexpr ClassCreator kClassCreators[] = {
    {"AutoWah", &CreateComObject<CAutoWahApplet>},
    {"Chorus", &CreateComObject<CChorusApplet>},
    {"Compressor", &CreateComObject<CCompressorApplet>},
    {"Distortion", &CreateComObject<CDistortionApplet>},
    {"Flanger", &CreateComObject<CFlangerApplet>},
    {"Mixer", &CreateComObject<CMixerApplet>},
    {"ParametricEQ", &CreateComObject<CParametricEqApplet>},
    {"PeakMeter", &CreateComObject<CPeakMeterApplet>},
    {"PitchShifter", &CreateComObject<CPitchShifterApplet>},
    {"Ports", &CreateComObject<CPortsApplet>},
    {"Reverb", &CreateComObject<CReverbApplet>},
    {"RecordDither", &CreateComObject<CRecordDitherApplet>},
    {"ShelvingEQ", &CreateComObject<CShelvingEqApplet>},
    {"StereoEcho", &CreateComObject<CStereoEchoApplet>},
    {"Wire", &CreateComObject<CWireApplet>},
};

consteval bool CreatorsFollowTheClassTable()
{
    if (std::size(kClassCreators) != std::size(kAlgolibClasses)) return false;
    for (std::size_t i = 0; i < std::size(kClassCreators); ++i)
        if (kClassCreators[i].key != std::string_view(kAlgolibClasses[i].key)) return false;
    return true;
}
static_assert(CreatorsFollowTheClassTable(), "one creator per class, in the class table's order");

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
    for (std::size_t i = 0; i < std::size(kAlgolibClasses); ++i) {
        const AlgolibClassInfo& info = kAlgolibClasses[i];
        map.push_back({info.clsid, AlgolibProgId(info), AlgolibVersionIndependentProgId(info),
                       Description(info), "Apartment", false, kClassCreators[i].create});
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
