// Registration of FxHost both ways: Fxhostif's DllRegisterServer and
// "fxhostsvr -RegServer"; either alone makes CoCreateInstance(CLSID_FxHost) work.

#include "platform/card/fxhost_testing.h"
#include "platform/com/com.h"
#include "platform/os/module.h"
#include "platform/os/places.h"
#include "platform/os/process.h"
#include "platform/registry/registry.h"

#include <gtest/gtest.h>

namespace {

// Each test runs with COM initialized and starts with FxHost not registered; the first test checks
// that this holds.
class FxHostRegistration : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    void TearDown() override { CoUninitialize(); }

    // Loads Fxhostif.dll, calls the named export with no arguments and frees the library. Returns
    // E_FAIL when the library or the export is missing. It is used for both DllRegisterServer and
    // DllUnregisterServer.
    static HRESULT CallEntryPoint(const char* name)
    {
        HMODULE library = LoadLibrary("Fxhostif.dll");
        if (!library) return E_FAIL;
        auto entry = reinterpret_cast<DllRegisterServerFunction>(GetProcAddress(library, name));
        HRESULT hr = entry ? entry() : E_FAIL;
        FreeLibrary(library);
        return hr;
    }

    // Runs Fxhostsvr.exe hidden with one option and waits for it. Returns its exit code, or -1 if
    // it never started.
    static int RunServer(const char* option)
    {
        ProcessOptions options;
        options.wait = true;
        options.hidden = true;
        ProcessResult result = StartProcess({"Fxhostsvr.exe", option}, options);
        return result.started ? result.exitCode : -1;
    }

    static HRESULT Create(ComPtr<IFxHost>& host)
    {
        // Accepts either an in-process or a local server, so it works however the class was
        // registered.
        return CoCreateInstance(CLSID_FxHost, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IFxHost::iid,
                                host.ReceiveVoid());
    }

    static std::optional<std::string> ServerPath()
    {
        // The default value of the class's InprocServer32 key, or nullopt when the class is not
        // registered.
        return RegGetString(HKEY_CLASSES_ROOT, ("CLSID\\" + GuidToString(CLSID_FxHost) + "\\InprocServer32").c_str(),
                            nullptr);
    }

    // A created host works and shows its testing side.
    static void ExpectWorkingHost()
    {
        ComPtr<IFxHost> host;
        ASSERT_EQ(Create(host), S_OK);
        FxProgramHandle io = 0;
        // The program opened here must be the only one the host's testing side lists.
        EXPECT_EQ(host->OpenIoProgram(0xFFFFFFFF, 0xFFFFFFFF, &io), S_OK);
        FxHostTesting* testing = AsTesting(host.Get());
        ASSERT_NE(testing, nullptr);
        EXPECT_EQ(testing->Programs(), std::vector<FxProgramHandle>{io});
    }
};

TEST_F(FxHostRegistration, NotRegisteredMeansNoHost)
{
    ComPtr<IFxHost> host;
    EXPECT_EQ(Create(host), REGDB_E_CLASSNOTREG);
}

TEST_F(FxHostRegistration, DllRegisterServerRegistersClassAndInterfaces)
{
    ASSERT_EQ(CallEntryPoint("DllRegisterServer"), S_OK);
    // A second registration must succeed and leave the same keys.
    ASSERT_EQ(CallEntryPoint("DllRegisterServer"), S_OK);  // again: the same keys
    // The class is registered to libfxhostif.so in the install directory, even though it is loaded
    // by the name Fxhostif.dll.
    EXPECT_EQ(ServerPath(), (places::InstallDir() / "libfxhostif.so").string());
    EXPECT_EQ(RegGetString(HKEY_CLASSES_ROOT, ("Interface\\" + GuidToString(IFxHost::iid)).c_str(), nullptr),
              "IFxHost");
    EXPECT_EQ(
        RegGetString(HKEY_CLASSES_ROOT, ("Interface\\" + GuidToString(IFxProgram::iid) + "\\NumMethods").c_str(),
                     nullptr),
        "13");
    ExpectWorkingHost();

    ASSERT_EQ(CallEntryPoint("DllUnregisterServer"), S_OK);
    EXPECT_EQ(ServerPath(), std::nullopt);
    EXPECT_EQ(RegGetString(HKEY_CLASSES_ROOT, ("Interface\\" + GuidToString(IFxHost::iid)).c_str(), nullptr),
              std::nullopt);
    ComPtr<IFxHost> host;
    EXPECT_EQ(Create(host), REGDB_E_CLASSNOTREG);
}

TEST_F(FxHostRegistration, ServerProgramRegistersTheClassToTheLibrary)
{
    ASSERT_EQ(RunServer("-RegServer"), 0);
    // The server accepts the option with a dash or a slash and in either case.
    ASSERT_EQ(RunServer("/regserver"), 0);
    EXPECT_EQ(ServerPath(), (places::InstallDir() / "libfxhostif.so").string());
    ExpectWorkingHost();

    ASSERT_EQ(RunServer("-UnregServer"), 0);
    // Unregistering when nothing is registered still exits 0.
    ASSERT_EQ(RunServer("-UnregServer"), 0);
    EXPECT_EQ(ServerPath(), std::nullopt);
    ComPtr<IFxHost> host;
    EXPECT_EQ(Create(host), REGDB_E_CLASSNOTREG);
}

TEST_F(FxHostRegistration, ServerProgramRefusesOtherCommandLines)
{
    // -Embedding is refused with exit code 2 and registers nothing.
    EXPECT_EQ(RunServer("-Embedding"), 2);
    EXPECT_EQ(ServerPath(), std::nullopt);
}

}  // namespace
