#include "platform/os/errors.h"
#include "platform/os/module.h"
#include "platform/os/places.h"
#include "platform/testing/temp_places.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using AddFn = int (*)(int, int);
using PathFn = const char* (*)();

fs::path Install() { return fs::canonical(places::InstallDir()); }

// A link in the install folder, removed again when the test ends.
class InstallLink {
public:
    InstallLink(const std::string& name, const fs::path& target) : path_(Install() / name)
    {
        fs::create_symlink(target, path_);
    }
    ~InstallLink()
    {
        std::error_code ec;
        fs::remove(path_, ec);
    }
    InstallLink(const InstallLink&) = delete;
    InstallLink& operator=(const InstallLink&) = delete;

private:
    fs::path path_;
};

std::string Unique(const char* stem) { return std::string("libos") + stem + std::to_string(::getpid()) + ".so"; }

}  // namespace

TEST(ModuleNames, MapOriginalFileNamesToArtefacts)
{
    struct Case {
        const char* name;
        const char* file;  // nullptr: not a module name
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
    HMODULE module = LoadLibrary("TestMod.DLL");
    ASSERT_NE(module, nullptr) << LastLoadErrorText();
    auto add = reinterpret_cast<AddFn>(GetProcAddress(module, "TestModAdd"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add(40, 2), 42);
    EXPECT_EQ(ModuleFileName(module), Install() / "libtestmod.so");
    EXPECT_TRUE(FreeLibrary(module));
}

TEST(ModuleLoader, CountsReferencesPerModule)
{
    HMODULE a = LoadLibrary("testmod");
    HMODULE b = LoadLibrary((Install() / "libtestmod.so").c_str());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(FreeLibrary(a));
    EXPECT_NE(GetProcAddress(b, "TestModAdd"), nullptr);  // one reference left
    EXPECT_TRUE(FreeLibrary(b));
    SetLastError(0);
    EXPECT_FALSE(FreeLibrary(a));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST(ModuleLoader, WindowsPathCountsOnlyByItsFileName)
{
    auto path = ResolveModulePath("C:\\Program Files\\Zarn\\TestMod.dll");
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, Install() / "libtestmod.so");
    EXPECT_EQ(ResolveModulePath("d:/zarn/TESTMOD.DLL"), path);
}

TEST(ModuleLoader, RefusesNamesLeadingOutsideTheInstallFolder)
{
    fs::path outside = testing_support::CurrentPlaces().root() / "libtestmod.so";
    fs::copy_file(Install() / "libtestmod.so", outside);
    InstallLink escape(Unique("escape"), outside);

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
    InstallLink alias(Unique("alias"), "libtestmod.so");
    auto path = ResolveModulePath(Unique("alias"));
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, Install() / "libtestmod.so");
}

TEST(ModuleLoader, NeverLooksInTheWorkingDirectory)
{
    fs::path root = testing_support::CurrentPlaces().root();
    fs::copy_file(Install() / "libtestmod.so", root / "libcwdonly.so");
    fs::path before = fs::current_path();
    fs::current_path(root);
    SetLastError(0);
    HMODULE module = LoadLibrary("CwdOnly.dll");
    DWORD error = GetLastError();
    fs::current_path(before);
    EXPECT_EQ(module, nullptr);
    EXPECT_EQ(error, DWORD(ERROR_MOD_NOT_FOUND));
}

TEST(ModuleLoader, ReportsMissingModulesAndExports)
{
    SetLastError(0);
    EXPECT_EQ(LoadLibrary("NoSuchModule.dll"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_MOD_NOT_FOUND));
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
    EXPECT_EQ(GetProcAddress(module, reinterpret_cast<const char*>(1)), nullptr);  // an ordinal
    EXPECT_EQ(GetLastError(), DWORD(ERROR_PROC_NOT_FOUND));
    FreeLibrary(module);

    int notAModule = 0;
    EXPECT_EQ(GetProcAddress(reinterpret_cast<HMODULE>(&notAModule), "TestModAdd"), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST(ModuleLoader, ModulesKnowTheirOwnPath)
{
    HMODULE module = LoadLibrary("TestMod.dll");
    ASSERT_NE(module, nullptr);
    auto ownPath = reinterpret_cast<PathFn>(GetProcAddress(module, "TestModOwnPath"));
    ASSERT_NE(ownPath, nullptr);
    EXPECT_EQ(fs::path(ownPath()), Install() / "libtestmod.so");
    FreeLibrary(module);

    fs::path self = fs::read_symlink("/proc/self/exe");
    EXPECT_EQ(ModulePathOfAddress(reinterpret_cast<const void*>(&Install)), self);
    EXPECT_EQ(ModuleFileName(nullptr), self);
    EXPECT_EQ(ModulePathOfAddress(reinterpret_cast<const void*>(&LoadLibrary)), Install() / "libzarn_os.so");
}
