#pragma once
// Algolib's classes as the registry knows them: one row per applet class in
// object-map order, with the key its ProgIDs are made from and the string id
// of its description in the module's string table (algolib.rc), the default
// value of its ProgID keys and of its class key. The description is the
// registry's text; an applet's own long name may differ (the record dither
// registers as "Zarn Host Record and Dither" and calls itself
// "Zarn Record Dither").

#include "effects/algolib/algolib_ids.h"
#include "platform/base/guid.h"

#include <string>
#include <string_view>

struct AlgolibClassInfo {
    CLSID clsid;
    const char* key;         // ProgID "FXApplet.Zarn<key>.1", version-independent "FXApplet.Zarn<key>"
    UINT descriptionId;  // string id of the description
};

inline constexpr AlgolibClassInfo kAlgolibClasses[] = {
    {MakeGuid("{66571EC0-A7C0-11D1-B253-00A024D13CE1}"), "AutoWah", IDS_AUTOWAH_DESCRIPTION},
    {MakeGuid("{62422D20-9E88-11D1-B253-00A024D13CE1}"), "Chorus", IDS_CHORUS_DESCRIPTION},
    {MakeGuid("{3DC379E0-AC7F-11D1-B253-00A024D13CE1}"), "Compressor", IDS_COMPRESSOR_DESCRIPTION},
    {MakeGuid("{1CECD4E0-A78F-11D1-B253-00A024D13CE1}"), "Distortion", IDS_DISTORTION_DESCRIPTION},
    {MakeGuid("{457DA0A0-A17D-11D1-B253-00A024D13CE1}"), "Flanger", IDS_FLANGER_DESCRIPTION},
    {MakeGuid("{9240CAA0-9978-11D1-B253-00A024D13CE1}"), "Mixer", IDS_MIXER_DESCRIPTION},
    {MakeGuid("{B35D19E0-A2F7-11D1-B253-00A024D13CE1}"), "ParametricEQ", IDS_PARAMETRICEQ_DESCRIPTION},
    {MakeGuid("{0D529460-A790-11D1-B253-00A024D13CE1}"), "PeakMeter", IDS_PEAKMETER_DESCRIPTION},
    {MakeGuid("{19D2A8A0-9EF4-11D1-B253-00A024D13CE1}"), "PitchShifter", IDS_PITCHSHIFTER_DESCRIPTION},
    {MakeGuid("{E5699B01-9EF3-11D1-B253-00A024D13CE1}"), "Ports", IDS_PORTS_DESCRIPTION},
    {MakeGuid("{92D53D20-AE9A-11D1-B253-00A024D13CE1}"), "Reverb", IDS_REVERB_DESCRIPTION},
    {MakeGuid("{AD532800-AEA5-11D1-B253-00A024D13CE1}"), "RecordDither", IDS_RECORDDITHER_DESCRIPTION},
    {MakeGuid("{37B4B080-A2F9-11D1-B253-00A024D13CE1}"), "ShelvingEQ", IDS_SHELVINGEQ_DESCRIPTION},
    {MakeGuid("{262AC100-9EF4-11D1-B253-00A024D13CE1}"), "StereoEcho", IDS_STEREOECHO_DESCRIPTION},
    {MakeGuid("{1114E1A0-A792-11D1-B253-00A024D13CE1}"), "Wire", IDS_WIRE_DESCRIPTION},
};

// The order in which DllRegisterServer registers the classes' category:
// Ports, Mixer, Chorus, Flanger, Pitch shifter, Parametric EQ, Shelving EQ,
// Distortion, Auto-wah, Compressor, Peak meter, Reverb, Record dither, Wire,
// Stereo echo.
// The class id of the row with this key; a key without a row does not compile.
consteval CLSID AlgolibClassId(std::string_view key)
{
    for (const AlgolibClassInfo& c : kAlgolibClasses)
        if (key == c.key) return c.clsid;
    throw "no Algolib class has this key";
}

inline constexpr CLSID kAlgolibCategoryOrder[] = {
    AlgolibClassId("Ports"),        AlgolibClassId("Mixer"),        AlgolibClassId("Chorus"),
    AlgolibClassId("Flanger"),      AlgolibClassId("PitchShifter"), AlgolibClassId("ParametricEQ"),
    AlgolibClassId("ShelvingEQ"),   AlgolibClassId("Distortion"),   AlgolibClassId("AutoWah"),
    AlgolibClassId("Compressor"),   AlgolibClassId("PeakMeter"),    AlgolibClassId("Reverb"),
    AlgolibClassId("RecordDither"), AlgolibClassId("Wire"),         AlgolibClassId("StereoEcho"),
};

inline std::string AlgolibProgId(const AlgolibClassInfo& c) { return std::string("FXApplet.Zarn") + c.key + ".1"; }
inline std::string AlgolibVersionIndependentProgId(const AlgolibClassInfo& c)
{
    return std::string("FXApplet.Zarn") + c.key;
}
