#include "server/object/varimix_registration.h"

#include "server/interface/izarnvarimix.h"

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

HRESULT UpdateClassRegistry(bool registering, const std::string& modulePath)
{
    const RegistrarReplacements replacements{{"%MODULE%", modulePath}};
    return registering ? RegistrarApply(ClassScript(), replacements)
                       : RegistrarRemove(ClassScript(), replacements);
}

HRESULT UpdateServerRegistry(bool registering, const std::string& modulePath)
{
    const RegistrarReplacements replacements{{"%MODULE%", modulePath}};
    if (!registering) {
        HRESULT classResult = RegistrarRemove(ClassScript(), replacements);
        HRESULT appResult = RegistrarRemove(ApplicationScript(), replacements);
        return FAILED(classResult) ? classResult : appResult;
    }
    RETURN_IF_FAILED(RegistrarApply(ApplicationScript(), replacements));
    return RegistrarApply(ClassScript(), replacements);
}

} // namespace varimix
