/*
 * Tests the loader that turns Windows-style module names into shared libraries in the install
 * folder and hands them out as HMODULE handles. Names are mapped by ModuleFileNameFor and resolved
 * by ResolveModulePath, which refuses anything leading outside the install folder or onto a file
 * others may write or own. LoadLibrary, GetModuleHandle, GetProcAddress and FreeLibrary share the
 * loader's process-wide table of loaded modules and reference counts, so each test frees every
 * reference it takes. InstallLink and InstallCopy place files in the install folder for one test
 * and remove them at its end, under names made unique per process.
 */
#include "platform/os/errors.h"
#include "platform/os/handle.h"
#include "platform/os/module.h"
#include "platform/os/module_handle.h"
#include "platform/os/module_file.h"
#include "platform/os/places.h"
#include "platform/os/tests/os_test_support.h"
#include "platform/testing/temp_places.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using AddFn = int (*)(int, int);
using PathFn = const char* (*)();

// Resolves any links on the install folder so that it compares equal to the real paths that
// ModuleFileName and ResolveModulePath return.
fs::path Install()
{
    return fs::canonical(places::InstallDir());
}

// A link in the install folder, removed again when the test ends.
class InstallLink {
  public:
    // create_symlink throws if the name already exists, so a leftover link from a crashed run
    // fails the test instead of being reused.
    InstallLink(const std::string& name, const fs::path& target) : path_(Install() / name)
    {
        fs::create_symlink(target, path_);
    }
    // Uses the error_code overload so that a link already gone does not throw from a destructor.
    ~InstallLink()
    {
        std::error_code ec;
        fs::remove(path_, ec);
    }
    // Copies are deleted so that only one object ever removes the link.
    InstallLink(const InstallLink&) = delete;
    InstallLink& operator=(const InstallLink&) = delete;

  private:
    fs::path path_;
};

// For example, stem "escape" in process 4242 gives "libosescape4242.so". The process id keeps test
// processes that share the install folder from colliding.
std::string Unique(const char* stem)
{
    return std::string("libos") + stem + std::to_string(::getpid()) + ".so";
}

} // namespace

TEST(ModuleNames, MapOriginalFileNamesToArtefacts)
{
    // The cases give the rules: the stem is lowercased, given "lib" and ".so", and inner dots are
    // kept. An ".exe" loses its extension and gets no prefix, and a name that is already ".so"
    // passes unchanged. Names with no stem, "..", or a separator of either kind map to nothing.
    struct Case {
        const char* name;
        const char* file; // nullptr: not a module name
    } cases[] = {
        {"Algolib.dll", "libalgolib.so"},
        {"CREDITROLL.DLL", "libcreditroll.so"},
        {"Creditroll.DLL", "libcreditroll.so"},
        {"Mixer.ocx", "libmixer.so"},
        {"Wdm.Drv", "libwdm.so"},
        {"TestMod", "libtestmod.so"},
        {"Fxhostsvr.exe", "fxhostsvr"},
        {"libalgolib.so", "libalgolib.so"},
        {"Qor.Fx.dll", "libqor.fx.so"},
        {"readme.txt", nullptr},
        {".dll", nullptr},
        {"", nullptr},
        {"..", nullptr},
        {"sub/x.dll", nullptr},
        {"sub\\x.dll", nullptr},
    };
    for (const auto& c : cases) {
        auto file = ModuleFileNameFor(c.name);
        if (c.file)
            EXPECT_EQ(file, std::optional<std::string>(c.file)) << c.name;
        else
            EXPECT_FALSE(file) << c.name;
    }
}

TEST(ModuleLoader, LoadsByOriginalNameAndCallsAnExport)
{
    // The case of the name is ignored, and the handle's file is the canonical library in the
    // install folder.
    HMODULE module = LoadLibrary("TestMod.DLL");
    ASSERT_NE(module, nullptr) << LastLoadErrorText();
    auto add = reinterpret_cast<AddFn>(GetProcAddress(module, "TestModAdd"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(40, 2), 42);
    EXPECT_EQ(ModuleFileName(module), Install() / "libtestmod.so");
    EXPECT_TRUE(FreeLibrary(module));
}

// A program whose thread keeps data of a module it loaded (as the mixer does
// with the credits' media library) ends with its own status, whatever the
// place the dynamic linker gave that data: in the sanitizer tree the leak
// check at its end scans it too.
TEST(ModuleLoader, AProgramUsingTheThreadLocalDataOfALoadedModuleEndsWithItsOwnStatus)
{
    EXPECT_EQ(os_test::RunChild({"threadlocals"}), 0);
}

TEST(ModuleLoader, LoadsTheDependenciesAModuleNamesFromTheInstallFolder)
{
    // The test program does not link libtestdep.so; the module is loaded
    // through a descriptor, where "$ORIGIN" cannot find it.
    ASSERT_EQ(::dlopen("libtestdep.so", RTLD_NOW | RTLD_NOLOAD), nullptr);
    // The NOLOAD check above proves that the dependency was not already present, so the success of
    // this load shows that the loader found libtestdep.so in the install folder itself.
    HMODULE module = LoadLibrary("TestModUser.DLL");
    ASSERT_NE(module, nullptr) << LastLoadErrorText();
    using OneFn = int (*)(int);
    auto quadruple = reinterpret_cast<OneFn>(GetProcAddress(module, "TestModUserQuadruple"));
    ASSERT_NE(quadruple, nullptr);
    EXPECT_EQ(quadruple(5), 20);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(ModuleLoader, CountsReferencesPerModule)
{
    // A bare stem and an absolute path name the same file, so both calls return one handle that
    // holds two references.
    HMODULE a = LoadLibrary("testmod");
    HMODULE b = LoadLibrary((Install() / "libtestmod.so").c_str());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(FreeLibrary(a));
    EXPECT_NE(GetProcAddress(b, "TestModAdd"), nullptr); // one reference left
    EXPECT_TRUE(FreeLibrary(b));
    // The last error is cleared first so that ERROR_INVALID_HANDLE can only come from freeing a
    // handle whose references are all gone.
    SetLastError(0);
    EXPECT_FALSE(FreeLibrary(a));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

namespace {

// Holds the module and reason pairs that the test module reports. It is a file-scope global
// because a plain function pointer cannot capture state, and it is cleared at the start of each
// use.
std::vector<std::pair<HMODULE, DWORD>> g_entryCalls;

void RecordEntryCall(HMODULE module, DWORD reason)
{
    g_entryCalls.emplace_back(module, reason);
}

} // namespace

TEST(ModuleLoader, CallsTheEntryPointOnTheFirstLoadAndTheLastFree)
{
    using CountFn = int (*)();
    using ObserveFn = void (*)(void (*)(HMODULE, DWORD));
    g_entryCalls.clear();
    HMODULE module = LoadLibrary("TestEntry.DLL");
    ASSERT_NE(module, nullptr) << LastLoadErrorText();
    auto attaches = reinterpret_cast<CountFn>(GetProcAddress(module, "TestEntryAttaches"));
    auto observe = reinterpret_cast<ObserveFn>(GetProcAddress(module, "TestEntryObserve"));
    ASSERT_NE(attaches, nullptr);
    ASSERT_NE(observe, nullptr);
    EXPECT_EQ(attaches(), 1);
    // The callback is registered only after the first load, so that load's attach is counted by
    // attaches() and never reaches g_entryCalls.
    observe(RecordEntryCall);
    // A second reference attaches nothing; its release detaches nothing.
    HMODULE again = LoadLibrary("testentry");
    EXPECT_EQ(again, module);
    EXPECT_EQ(attaches(), 1);
    EXPECT_TRUE(FreeLibrary(again));
    EXPECT_TRUE(g_entryCalls.empty());
    // The last release detaches, with the module still there to answer.
    EXPECT_TRUE(FreeLibrary(module));
    // Exactly one call, the detach, means that the earlier release of the second reference sent
    // nothing.
    ASSERT_EQ(g_entryCalls.size(), 1u);
    EXPECT_EQ(g_entryCalls[0].first, module);
    EXPECT_EQ(g_entryCalls[0].second, DLL_PROCESS_DETACH);
}

TEST(ModuleLoader, AnEntryPointThatRefusesTheLoadFailsIt)
{
    ::setenv("ZARN_TESTENTRY_REFUSE", "1", 1);
    // Cleared so that ERROR_DLL_INIT_FAILED can only come from the refused load.
    SetLastError(0);
    HMODULE refused = LoadLibrary("TestEntry.DLL");
    ::unsetenv("ZARN_TESTENTRY_REFUSE");
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DLL_INIT_FAILED));
    EXPECT_NE(LastLoadErrorText().find("TestEntry.DLL"), std::string::npos) << LastLoadErrorText();
    // Nothing of it stays loaded; the next load attaches afresh.
    EXPECT_EQ(GetModuleHandle("TestEntry.DLL"), nullptr);
    HMODULE module = LoadLibrary("TestEntry.DLL");
    ASSERT_NE(module, nullptr) << LastLoadErrorText();
    using CountFn = int (*)();
    // A count of 1 shows that none of the refused load's state carried over into this fresh load.
    EXPECT_EQ(reinterpret_cast<CountFn>(GetProcAddress(module, "TestEntryAttaches"))(), 1);
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(ModuleLoader, GetModuleHandleFindsLoadedModulesWithoutTakingAReference)
{
    SetLastError(0);
    // Reports ERROR_MOD_NOT_FOUND instead of loading the module, which sets the baseline for the
    // lookups below.
    EXPECT_EQ(GetModuleHandle("TestMod.DLL"), nullptr); // not loaded yet
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    HMODULE module = LoadLibrary("TestMod.DLL");
    ASSERT_NE(module, nullptr) << LastLoadErrorText();
    EXPECT_EQ(GetModuleHandle("testmod.dll"), module);
    // A Windows path counts only by its file name, with case ignored.
    EXPECT_EQ(GetModuleHandle("C:\\Zarn\\TESTMOD.DLL"), module);
    // GetModuleHandle took no reference, so this single free unloads the module.
    EXPECT_TRUE(FreeLibrary(module)); // the only reference
    EXPECT_EQ(GetModuleHandle("TestMod.DLL"), nullptr);

    SetLastError(0);
    // A name that climbs out is refused with ERROR_ACCESS_DENIED, not reported as missing.
    EXPECT_EQ(GetModuleHandle("../escape.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
}

TEST(ModuleLoader, GetModuleHandleOfNoNameIsTheProgram)
{
    // A null name means the program itself, and its file is the executable that /proc/self/exe
    // points to.
    HMODULE program = GetModuleHandle(nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(ModuleFileName(program), ModuleFileName(nullptr));
    EXPECT_EQ(ModuleFileName(program), fs::read_symlink("/proc/self/exe"));
}

TEST(ModuleLoader, TheSystemModuleOffersTheProcessSnapshotByName)
{
    // The system module is found without any load. Its name works without the extension, and a
    // LoadLibrary of it returns the same handle, which then frees successfully.
    HMODULE kernel = GetModuleHandle("KERNEL32.DLL");
    ASSERT_NE(kernel, nullptr);
    EXPECT_EQ(GetModuleHandle("kernel32"), kernel);
    EXPECT_EQ(LoadLibrary("Kernel32.dll"), kernel);
    EXPECT_TRUE(FreeLibrary(kernel));
    for (const char* name : {"CreateToolhelp32Snapshot", "Process32First", "Process32Next"})
        EXPECT_NE(GetProcAddress(kernel, name), nullptr) << name;
    using Snapshot = HANDLE (*)(DWORD, DWORD);
    auto snapshot = reinterpret_cast<Snapshot>(GetProcAddress(kernel, "CreateToolhelp32Snapshot"));
    HANDLE taken = snapshot(0x2 /* TH32CS_SNAPPROCESS */, 0);
    ASSERT_NE(taken, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(CloseHandle(taken));

    SetLastError(0);
    // Only the names offered resolve, so another export of the real system library gives
    // ERROR_PROC_NOT_FOUND.
    EXPECT_EQ(GetProcAddress(kernel, "Module32First"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));
    EXPECT_EQ(GetProcAddress(kernel, "process32first"), nullptr); // export names are exact
    EXPECT_FALSE(ModuleFileName(kernel).empty());
}

TEST(ModuleLoader, WindowsPathCountsOnlyByItsFileName)
{
    // Both backslash and forward-slash paths with a drive resolve to the same library, because
    // only the file name is used.
    auto path = ResolveModulePath("C:\\Program Files\\Zarn\\TestMod.dll");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, Install() / "libtestmod.so");
    EXPECT_EQ(ResolveModulePath("d:/zarn/TESTMOD.DLL"), path);
}

TEST(ModuleLoader, RefusesNamesLeadingOutsideTheInstallFolder)
{
    // A real library copied outside, plus a link inside the install folder that points to it, so
    // that the link name itself must be refused.
    fs::path outside = testing_support::CurrentPlaces().root() / "libtestmod.so";
    fs::copy_file(Install() / "libtestmod.so", outside);
    InstallLink escape(Unique("escape"), outside);

    // Relative climbs, subfolders with either separator, a UNC share, absolute paths outside or
    // climbing out, and the outward link by name and by full path. Each must fail with
    // ERROR_ACCESS_DENIED, not with ERROR_MOD_NOT_FOUND.
    const std::string refused[] = {
        "../x.dll",
        "../bin/TestMod.dll",
        "sub/TestMod.dll",
        "sub\\TestMod.dll",
        "\\\\server\\share\\TestMod.dll",
        "..",
        outside.string(),
        (Install() / ".." / "libtestmod.so").string(),
        "/etc/passwd",
        Unique("escape"),
        (Install() / Unique("escape")).string(),
    };
    for (const auto& name : refused) {
        SetLastError(0);
        EXPECT_EQ(LoadLibrary(name.c_str()), nullptr) << name;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED)) << name;
    }
}

TEST(ModuleLoader, AcceptsLinksThatStayInside)
{
    // The relative target resolves inside the install folder, so the alias is accepted and
    // resolves to the file it points to.
    InstallLink alias(Unique("alias"), "libtestmod.so");
    auto path = ResolveModulePath(Unique("alias"));
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, Install() / "libtestmod.so");
}

TEST(ModuleLoader, NeverLooksInTheWorkingDirectory)
{
    fs::path root = testing_support::CurrentPlaces().root();
    // "CwdOnly.dll" maps to libcwdonly.so, which exists only in the working directory set below.
    fs::copy_file(Install() / "libtestmod.so", root / "libcwdonly.so");
    fs::path before = fs::current_path();
    fs::current_path(root);
    SetLastError(0);
    HMODULE module = LoadLibrary("CwdOnly.dll");
    DWORD error = GetLastError();
    // Restored before any check so that later tests do not run from the test folder.
    fs::current_path(before);
    EXPECT_EQ(module, nullptr);
    EXPECT_EQ(error, DWORD(ERROR_MOD_NOT_FOUND));
}

TEST(ModuleLoader, ReportsMissingModulesAndExports)
{
    SetLastError(0);
    EXPECT_EQ(LoadLibrary("NoSuchModule.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
    // An empty name gives ERROR_INVALID_PARAMETER, while a null name is only required to fail.
    EXPECT_EQ(LoadLibrary(""), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(LoadLibrary(nullptr), nullptr);

    HMODULE module = LoadLibrary("TestMod.dll");
    ASSERT_NE(module, nullptr);
    // Only the module's own exports: not those of the libraries it depends on.
    for (const char* symbol : {"NoSuchExport", "malloc", "TestModAddX"}) {
        SetLastError(0);
        EXPECT_EQ(GetProcAddress(module, symbol), nullptr) << symbol;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND)) << symbol;
    }
    // A pointer value of 1 asks for an export by ordinal, which is refused with
    // ERROR_PROC_NOT_FOUND.
    EXPECT_EQ(GetProcAddress(module, reinterpret_cast<const char*>(1)), nullptr); // an ordinal
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));
    FreeLibrary(module);

    int notAModule = 0;
    // The address of a local is not a handle the loader gave out, so the error changes from
    // ERROR_PROC_NOT_FOUND to ERROR_INVALID_HANDLE.
    EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(&notAModule), "TestModAdd"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST(ModuleLoader, ModulesKnowTheirOwnPath)
{
    HMODULE module = LoadLibrary("TestMod.dll");
    ASSERT_NE(module, nullptr);
    // The module reports its own path from inside, and that path must match the canonical install
    // path.
    auto ownPath = reinterpret_cast<PathFn>(GetProcAddress(module, "TestModOwnPath"));
    ASSERT_NE(ownPath, nullptr);
    EXPECT_EQ(fs::path(ownPath()), Install() / "libtestmod.so");
    FreeLibrary(module);

    fs::path self = fs::read_symlink("/proc/self/exe");
    // Install is defined in this test program, so its address belongs to the executable, whereas
    // LoadLibrary belongs to the os library in the install folder.
    EXPECT_EQ(ModulePathOfAddress(reinterpret_cast<const void*>(&Install)), self);
    EXPECT_EQ(ModuleFileName(nullptr), self);
    EXPECT_EQ(ModulePathOfAddress(reinterpret_cast<const void*>(&LoadLibrary)), Install() / "libzarn_os.so");
}

namespace {

// A copy of a library in the install folder, removed again when the test ends.
class InstallCopy {
  public:
    InstallCopy(const std::string& name, const fs::path& from) : path_(Install() / name)
    {
        // Overwrites so that a file left by an earlier run with the same process id does not make
        // the copy fail.
        fs::copy_file(from, path_, fs::copy_options::overwrite_existing);
    }
    ~InstallCopy()
    {
        std::error_code ec;
        fs::remove(path_, ec);
    }
    InstallCopy(const InstallCopy&) = delete;
    InstallCopy& operator=(const InstallCopy&) = delete;
    const fs::path& path() const { return path_; }

  private:
    fs::path path_;
};

} // namespace

TEST(ModuleLoader, LoadsTheFileItCheckedEvenWhenItIsSwappedBeforeTheLoad)
{
    InstallCopy checked(Unique("swap"), Install() / "libtestmod.so");
    // Another library, with none of the checked one's exports, swapped in over
    // the name between the check and the load.
    const fs::path other = Install() / Unique("other");
    fs::copy_file(Install() / "libzarn_base.so", other);
    // The hook runs between the check and the load, and it renames a library lacking TestModAdd
    // onto the checked path.
    os_detail::SetBeforeModuleLoadForTesting([&](const fs::path& path) {
        EXPECT_EQ(path, checked.path());
        fs::rename(other, checked.path());
    });
    HMODULE module = LoadLibrary(Unique("swap").c_str());
    // Cleared right away so that no later load runs a lambda holding references to this test's
    // locals.
    os_detail::SetBeforeModuleLoadForTesting(nullptr);
    ASSERT_NE(module, nullptr) << LastLoadErrorText();
    auto add = reinterpret_cast<AddFn>(GetProcAddress(module, "TestModAdd"));
    // The swapped-in library has no TestModAdd, so finding it here, with add(2, 3) returning 5,
    // proves the loader used the file it checked.
    ASSERT_NE(add, nullptr); // the checked library runs, not the one swapped in
    EXPECT_EQ(add(2, 3), 5);
    EXPECT_EQ(ModuleFileName(module), checked.path());
    FreeLibrary(module);
}

TEST(ModuleLoader, RefusesLibrariesOthersMayWriteOrOwn)
{
    InstallCopy open(Unique("open"), Install() / "libtestmod.so");
    ::chmod(open.path().c_str(), 0757);
    SetLastError(0);
    EXPECT_EQ(LoadLibrary(Unique("open").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_NE(LastLoadErrorText().find("written by anyone"), std::string::npos) << LastLoadErrorText();

    // The world-writable check above still runs for users other than root, and only the ownership
    // part is skipped.
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file to another user";
    InstallCopy foreign(Unique("foreign"), Install() / "libtestmod.so");
    // getuid() + 1 stands for some user other than the runner, and only root may chown to it.
    ASSERT_EQ(::chown(foreign.path().c_str(), ::getuid() + 1, ::getgid()), 0);
    EXPECT_EQ(LoadLibrary(Unique("foreign").c_str()), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    EXPECT_NE(LastLoadErrorText().find("another user"), std::string::npos) << LastLoadErrorText();
}

TEST(ModuleLoader, LoadingAgainGivesTheSameModuleWhateverLoadedItFirst)
{
    // libzarn_os is loaded as a dependency of this program, under its own name.
    HMODULE os = LoadLibrary("zarn_os.dll");
    ASSERT_NE(os, nullptr) << LastLoadErrorText();
    EXPECT_EQ(ModulePathOfAddress(reinterpret_cast<const void*>(&LoadLibrary)), Install() / "libzarn_os.so");
    HMODULE first = LoadLibrary("TestMod.dll");
    HMODULE second = LoadLibrary("libtestmod.so");
    EXPECT_EQ(first, second);
    // first and second are one handle with two references, so after freeing second the module
    // stays loaded through first until the final free.
    FreeLibrary(os);
    FreeLibrary(second);
    // A module loaded after those were freed is itself, whatever descriptors were reused.
    InstallCopy fresh(Unique("fresh"), Install() / "libtestmod.so");
    // A different file loaded while first is still held must come back as its own module, with its
    // own path.
    HMODULE third = LoadLibrary(Unique("fresh").c_str());
    ASSERT_NE(third, nullptr);
    EXPECT_NE(GetProcAddress(third, "TestModAdd"), nullptr);
    EXPECT_EQ(ModuleFileName(third), fresh.path());
    FreeLibrary(third);
    FreeLibrary(first);
}
