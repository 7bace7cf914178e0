// Algolib as the engine uses it: loaded from the install folder, registered
// through DllRegisterServer, its classes created by version-independent ProgID.
// Every class of the table is served.

#include "effects/algolib/algolib_classes.h"
#include "effects/autowah/autowah_program.h"
#include "effects/chorus/chorus_program.h"
#include "effects/compressor/compressor_program.h"
#include "effects/distortion/distortion_program.h"
#include "effects/flanger/flanger_program.h"
#include "effects/framework/fxinterfaces.h"
#include "effects/framework/testing/fxtest_util.h"
#include "effects/framework/testing/registry_dump.h"
#include "effects/mixer/mixer_program.h"
#include "effects/parametriceq/parametriceq_program.h"
#include "effects/peakmeter/peakmeter_program.h"
#include "effects/pitchshifter/pitchshifter_program.h"
#include "effects/recorddither/recorddither_program.h"
#include "effects/reverb/reverb_program.h"
#include "effects/shelvingeq/shelvingeq_program.h"
#include "effects/stereoecho/stereoecho_program.h"
#include "effects/wire/wire_program.h"
#include "platform/com/categories.h"
#include "platform/com/classfactory.h"
#include "platform/com/com.h"
#include "platform/com/object.h"
#include "platform/os/module.h"
#include "platform/resources/resources.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Each test initializes COM and loads the library, and SetUp ends by writing an empty default
// value on HKEY_CLASSES_ROOT\CLSID, so the registry state the dumps start from already includes
// that value.
class AlgolibTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(S_OK, CoInitialize(nullptr));
        module_ = LoadLibrary("Algolib.dll");
        ASSERT_NE(nullptr, module_) << LastLoadErrorText();
        ASSERT_EQ(ERROR_SUCCESS, RegSetString(HKEY_CLASSES_ROOT, "CLSID", "", ""));
    }
    void TearDown() override
    {
        if (module_) FreeLibrary(module_);
        CoUninitialize();
    }

    // Looks up a no-argument export by name; a missing export gives E_NOTIMPL instead of a call
    // through null, so a test that expects S_OK fails on it.
    HRESULT Call(const char* name)
    {
        auto fn = reinterpret_cast<HRESULT (*)()>(GetProcAddress(module_, name));
        return fn ? fn() : E_NOTIMPL;
    }

    // The rows of the table, each checked to be served by DllGetClassObject.
    std::vector<AlgolibClassInfo> ServedClasses()
    {
        // A failing DllGetClassObject is only an EXPECT failure: the row is still pushed, so the
        // tests that use this list go on over every row and report each failure.
        auto get = reinterpret_cast<DllGetClassObjectFunction>(GetProcAddress(module_, "DllGetClassObject"));
        std::vector<AlgolibClassInfo> served;
        if (!get) {
            ADD_FAILURE() << "DllGetClassObject is not exported";
            return served;
        }
        for (const AlgolibClassInfo& c : kAlgolibClasses) {
            ComPtr<IClassFactory> factory;
            HRESULT hr = get(c.clsid, IID_IClassFactory, factory.ReceiveVoid());
            EXPECT_EQ(S_OK, hr) << c.key;
            served.push_back(c);
        }
        return served;
    }

    std::string ModulePath() const { return ModuleFileName(module_).string(); }

    HMODULE module_ = nullptr;
};

// This test loads no library; it checks only the compile-time tables against the program headers'
// class ids and the ProgID rule.
TEST(AlgolibTableTest, ClassIdsMatchTheProgramRecordsAndProgIdsFollowTheKey)
{
    // The class ids are listed in the table's row order; the Ports row has no named constant here,
    // so its GUID is written out.
    const CLSID byTable[] = {
        CLSID_AutoWahApplet, CLSID_ChorusApplet,       CLSID_CompressorApplet,   CLSID_DistortionApplet,
        CLSID_FlangerApplet, CLSID_MixerApplet,        CLSID_ParametricEqApplet, CLSID_PeakMeterApplet,
        CLSID_PitchShifterApplet, MakeGuid("{E5699B01-9EF3-11D1-B253-00A024D13CE1}"), CLSID_ReverbApplet,
        CLSID_RecordDitherApplet, CLSID_ShelvingEqApplet, CLSID_StereoEchoApplet, CLSID_WireApplet,
    };
    ASSERT_EQ(std::size(byTable), std::size(kAlgolibClasses));
    for (std::size_t i = 0; i < std::size(byTable); ++i)
        EXPECT_EQ(GuidToString(byTable[i]), GuidToString(kAlgolibClasses[i].clsid)) << kAlgolibClasses[i].key;

    // Row 5 is Mixer: "FXApplet.Zarn" + "Mixer" + ".1" gives the ProgID, and the same without ".1"
    // gives the version-independent one.
    EXPECT_EQ("FXApplet.ZarnMixer.1", AlgolibProgId(kAlgolibClasses[5]));
    EXPECT_EQ("FXApplet.ZarnMixer", AlgolibVersionIndependentProgId(kAlgolibClasses[5]));
    // The category order names every class once.
    std::vector<std::string> order, all;
    for (const CLSID& c : kAlgolibCategoryOrder) order.push_back(GuidToString(c));
    for (const AlgolibClassInfo& c : kAlgolibClasses) all.push_back(GuidToString(c.clsid));
    // Rows 9 and 13 are Ports and StereoEcho, the first and the last class of the category order.
    EXPECT_EQ(GuidToString(kAlgolibClasses[9].clsid), order.front()); // Ports first
    EXPECT_EQ(GuidToString(kAlgolibClasses[13].clsid), order.back()); // Stereo echo last
    // After both lists are sorted, equality shows the order is a permutation of the table: a
    // duplicate, a missing class or a foreign class would each make them differ.
    std::sort(order.begin(), order.end());
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, order);
}

// A categories manager that records each class registered with it, in order,
// and refuses the registration numbered failAt (1-based; 0: none).
class CRecordingCategories : public ICatRegister, public ComObjectRoot {
  public:
    using Interfaces = ComInterfaces<ICatRegister>;
    HRESULT RegisterCategories(ULONG, CATEGORYINFO[]) override { return E_NOTIMPL; }
    HRESULT UnRegisterCategories(ULONG, CATID[]) override { return E_NOTIMPL; }
    // Only a request for exactly one category, CATID_FxApplets, is recorded. The call that makes
    // the count reach failAt is recorded and then refused: with failAt 4, calls 1 to 3 return S_OK
    // and the 4th returns E_FAIL.
    HRESULT RegisterClassImplCategories(REFCLSID clsid, ULONG count, CATID catids[]) override
    {
        if (count != 1 || catids[0] != CATID_FxApplets) return E_INVALIDARG;
        registered.push_back(GuidToString(clsid));
        return registered.size() == failAt ? E_FAIL : S_OK;
    }
    HRESULT UnRegisterClassImplCategories(REFCLSID, ULONG, CATID[]) override { return E_NOTIMPL; }
    HRESULT RegisterClassReqCategories(REFCLSID, ULONG, CATID[]) override { return E_NOTIMPL; }
    HRESULT UnRegisterClassReqCategories(REFCLSID, ULONG, CATID[]) override { return E_NOTIMPL; }

    // Both fields are static because the instances are created through COM and the test cannot
    // reach them. They persist between runs, so the test resets both before each registration.
    static inline std::vector<std::string> registered;
    static inline std::size_t failAt = 0;
};

class CRecordingCategoriesFactory : public IClassFactory, public ComObjectRoot {
  public:
    using Interfaces = ComInterfaces<IClassFactory>;
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override
    {
        return CreateComObject<CRecordingCategories>(outer, riid, ppv);
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

// The classes' category goes in by name order: Ports, Mixer, Chorus, Flanger,
// Pitch shifter, Parametric EQ, Shelving EQ, Distortion, Auto-wah,
// Compressor, Peak meter, Reverb, Record dither, Wire, Stereo echo; the first
// refusal ends the registration with its error and registers nothing.
TEST_F(AlgolibTest, RegistersTheCategoryOfEveryClassInOrderAndStopsAtTheFirstRefusal)
{
    // This factory is registered as the class object of CLSID_StdComponentCategoriesMgr for this
    // process, so the module's category registration reaches CRecordingCategories and not the
    // system categories manager.
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(S_OK, CreateComObject<CRecordingCategoriesFactory>(nullptr, IClassFactory::iid,
                                                                 factory.ReceiveVoid()));
    DWORD cookie = 0;
    ASSERT_EQ(S_OK, CoRegisterClassObject(CLSID_StdComponentCategoriesMgr, factory.Get(),
                                          CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie));
    std::vector<std::string> order;
    // The expected order is written out by key, independently of kAlgolibCategoryOrder, and each
    // key is mapped to its row's CLSID; a misspelt key fails at the ASSERT below.
    for (const char* key :
         {"Ports", "Mixer", "Chorus", "Flanger", "PitchShifter", "ParametricEQ", "ShelvingEQ", "Distortion",
          "AutoWah", "Compressor", "PeakMeter", "Reverb", "RecordDither", "Wire", "StereoEcho"}) {
        const auto row = std::find_if(std::begin(kAlgolibClasses), std::end(kAlgolibClasses),
                                      [&](const AlgolibClassInfo& c) { return std::string(c.key) == key; });
        ASSERT_NE(std::end(kAlgolibClasses), row) << key;
        order.push_back(GuidToString(row->clsid));
    }

    CRecordingCategories::registered.clear();
    CRecordingCategories::failAt = 0;
    // With failAt 0 no call is refused, because the recorded count is at least 1 by the time it is
    // compared.
    EXPECT_EQ(S_OK, Call("DllRegisterServer"));
    EXPECT_EQ(order, CRecordingCategories::registered);

    // A refusal, at the first, a middle and the last class: the classes up to
    // it were asked, none after, and no class key of the module stays.
    ASSERT_EQ(S_OK, Call("DllUnregisterServer"));
    // Unregistering first means this snapshot holds no class key of the module, so each failed run
    // below must leave the registry exactly as it was.
    const auto before = fxtest::DumpRegistry(HKEY_CLASSES_ROOT, nullptr);
    // Refusals at call 1, call 4 and the last call (order.size(), 15). The recorded list must be
    // the first failAt entries of order, including the refused class itself.
    for (const std::size_t failAt : {std::size_t{1}, std::size_t{4}, order.size()}) {
        SCOPED_TRACE(failAt);
        CRecordingCategories::registered.clear();
        CRecordingCategories::failAt = failAt;
        EXPECT_EQ(E_FAIL, Call("DllRegisterServer"));
        EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(failAt)),
                  CRecordingCategories::registered);
        EXPECT_EQ(before, fxtest::DumpRegistry(HKEY_CLASSES_ROOT, nullptr));
    }
    // The class object is revoked so that later tests create the real categories manager.
    EXPECT_EQ(S_OK, CoRevokeClassObject(cookie));
}

TEST_F(AlgolibTest, RegistersEveryServedClassAndUnregistersWithoutTrace)
{
    const std::vector<AlgolibClassInfo> served = ServedClasses();
    const auto before = fxtest::DumpRegistry(HKEY_CLASSES_ROOT, nullptr);
    ASSERT_EQ(S_OK, Call("DllRegisterServer"));
    const auto registered = fxtest::DumpRegistry(HKEY_CLASSES_ROOT, nullptr);

    // The expected dump is the earlier dump plus the keys of each served class, built from its
    // string-table description and this module's path. It is sorted before the comparison with the
    // registered dump.
    std::vector<std::string> expected = before;
    for (const AlgolibClassInfo& c : served) {
        // The description is the string-table text of the class's id.
        auto description = LoadWideString(module_, c.descriptionId);
        ASSERT_TRUE(description) << c.key;
        auto lines = fxtest::AppletClassKeys(c.clsid, AlgolibProgId(c), AlgolibVersionIndependentProgId(c),
                                             WideToUtf8(*description), ModulePath());
        expected.insert(expected.end(), lines.begin(), lines.end());
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, registered);

    // Unregistering must restore the earlier dump exactly, and registering again must reproduce
    // the same dump.
    ASSERT_EQ(S_OK, Call("DllUnregisterServer"));
    EXPECT_EQ(before, fxtest::DumpRegistry(HKEY_CLASSES_ROOT, nullptr));
    ASSERT_EQ(S_OK, Call("DllRegisterServer"));
    EXPECT_EQ(registered, fxtest::DumpRegistry(HKEY_CLASSES_ROOT, nullptr));
}

TEST_F(AlgolibTest, EveryServedClassResolvesByVersionIndependentProgIdAndCreates)
{
    ASSERT_EQ(S_OK, Call("DllRegisterServer"));
    for (const AlgolibClassInfo& c : ServedClasses()) {
        const std::string progId = AlgolibVersionIndependentProgId(c);
        CLSID clsid{};
        ASSERT_EQ(S_OK, CLSIDFromProgID(progId.c_str(), &clsid)) << progId;
        EXPECT_EQ(GuidToString(c.clsid), GuidToString(clsid)) << progId;
        ComPtr<IFxApplet> applet;
        ASSERT_EQ(S_OK, CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IFxApplet::iid, applet.ReceiveVoid()))
            << progId;
        // A freshly created applet has not been loaded, so its program handle is 0. While it is
        // alive the module must refuse to unload; it is released at the end of each iteration, so
        // after the loop DllCanUnloadNow returns S_OK.
        FxAppletInfo info = fxtest::Info(applet.Get());
        EXPECT_EQ(0u, info.programHandle) << progId;
        EXPECT_EQ(u"1.0", WString(info.version)) << progId;
        EXPECT_EQ(S_FALSE, Call("DllCanUnloadNow")) << progId << " alive";
    }
    EXPECT_EQ(S_OK, Call("DllCanUnloadNow"));
}

TEST_F(AlgolibTest, ClassesOutsideTheTableAreNotAvailable)
{
    auto get = reinterpret_cast<DllGetClassObjectFunction>(GetProcAddress(module_, "DllGetClassObject"));
    ASSERT_NE(nullptr, get);
    void* factory = nullptr;
    // CLSID_FxHost is not in the table: the request fails with CLASS_E_CLASSNOTAVAILABLE, leaves
    // the out pointer null and leaves nothing alive, so the module can still unload.
    EXPECT_EQ(CLASS_E_CLASSNOTAVAILABLE, get(CLSID_FxHost, IID_IClassFactory, &factory));
    EXPECT_EQ(nullptr, factory);
    EXPECT_EQ(S_OK, Call("DllCanUnloadNow"));
}

} // namespace
