/*
 * Holds the engine server's registration scripts as static data, each built once on first use. It
 * applies or removes them with %MODULE% and %MODULEDIR% replaced by the server program's path and
 * folder. Registering writes the application keys, then the class keys, then optionally the type
 * library's keys, and stops at the first failure. Unregistering removes every script anyway and
 * reports the first failure among class, application and library.
 */
#include "server/object/varimix_registration.h"

#include "server/object/varimix_type_library.h"
#include "varimix/izarnvarimix.h"

#include <cstdio>
#include <filesystem>

namespace varimix {

namespace {

const std::string kClsid = GuidToString(CLSID_ZarnVarimix);
const std::string kAppId = GuidToString(APPID_ZarnVarimixServer);
constexpr const char* kClassName = "ZarnVarimix Class";
constexpr const char* kProgId = "ZarnVarimix.ZarnVarimix.1";
constexpr const char* kIndependentProgId = "ZarnVarimix.ZarnVarimix";

} // namespace

const RegistrarScript& ApplicationScript()
{
    // The entries marked true are the shared root keys AppID, CLSID and TypeLib; each script marks
    // only its own root.
    static const RegistrarScript script{
        {"AppID", std::nullopt, {}, true},
        {"AppID\\" + kAppId, "ZarnVarimixServer", {}, false},
        {"AppID\\ZarnVarimixServer.EXE", std::nullopt, {{"AppID", kAppId}}, false},
    };
    return script;
}

const RegistrarScript& ClassScript()
{
    static const RegistrarScript script{
        {kProgId, kClassName, {}, false},
        {std::string(kProgId) + "\\CLSID", kClsid, {}, false},
        {kIndependentProgId, kClassName, {}, false},
        {std::string(kIndependentProgId) + "\\CurVer", kProgId, {}, false},
        {"CLSID", std::nullopt, {}, true},
        {"CLSID\\" + kClsid, kClassName, {{"AppID", kAppId}}, false},
        {"CLSID\\" + kClsid + "\\ProgID", kProgId, {}, false},
        {"CLSID\\" + kClsid + "\\VersionIndependentProgID", kIndependentProgId, {}, false},
        {"CLSID\\" + kClsid + "\\LocalServer32", "%MODULE%", {}, false},
    };
    return script;
}

const RegistrarScript& TypeLibraryScript()
{
    static const RegistrarScript script = [] {
        const std::string library = "TypeLib\\" + GuidToString(LIBID_ZarnVarimixServerLib);
        const std::string version = library + "\\" + kTypeLibraryVersion;
        // The locale key is written in hex, so 1033 becomes "409".
        char locale[16];
        std::snprintf(locale, sizeof locale, "%x", kTypeLibraryLocale);
        return RegistrarScript{
            {"TypeLib", std::nullopt, {}, true},
            {library, std::nullopt, {}, false},
            {version, kTypeLibraryHelp, {}, false},
            {version + "\\" + locale, std::nullopt, {}, false},
            {version + "\\" + locale + "\\win32", "%MODULE%", {}, false},
            {version + "\\FLAGS", "0", {}, false},
            {version + "\\HELPDIR", "%MODULEDIR%", {}, false},
        };
    }();
    return script;
}

HRESULT UpdateClassRegistry(bool registering, const std::string& modulePath)
{
    // Only %MODULE% is replaced here, because the class script uses no other placeholder.
    const RegistrarReplacements replacements{{"%MODULE%", modulePath}};
    return registering ? RegistrarApply(ClassScript(), replacements)
                       : RegistrarRemove(ClassScript(), replacements);
}

HRESULT UpdateServerRegistry(bool registering, const std::string& modulePath, TypeLibrary typeLibrary)
{
    const RegistrarReplacements replacements{
        {"%MODULE%", modulePath}, {"%MODULEDIR%", std::filesystem::path(modulePath).parent_path().string()}};
    const bool withTypeLibrary = typeLibrary == TypeLibrary::Included;
    if (!registering) {
        // Removal runs every script even after a failure, so as many keys as possible go. The
        // class keys go before the application keys, the reverse of the order used for
        // registration.
        HRESULT classResult = RegistrarRemove(ClassScript(), replacements);
        HRESULT appResult = RegistrarRemove(ApplicationScript(), replacements);
        HRESULT libraryResult = withTypeLibrary ? RegistrarRemove(TypeLibraryScript(), replacements) : S_OK;
        return FAILED(classResult) ? classResult : FAILED(appResult) ? appResult : libraryResult;
    }
    // A failing script stops registration, and the keys of the scripts before it stay written.
    RETURN_IF_FAILED(RegistrarApply(ApplicationScript(), replacements));
    RETURN_IF_FAILED(RegistrarApply(ClassScript(), replacements));
    return withTypeLibrary ? RegistrarApply(TypeLibraryScript(), replacements) : S_OK;
}

} // namespace varimix
