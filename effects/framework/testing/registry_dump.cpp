/*
 * Builds the registry lines one applet class's registration is expected to leave, so a test can
 * compare them with a dump. Each key appears once as a bare path. Each value appears as "path
 * @name = data", where "@" alone stands for the default value.
 */
#include "effects/framework/testing/registry_dump.h"

#include "effects/framework/fxinterfaces.h"

namespace fxtest {

std::vector<std::string> AppletClassKeys(const CLSID& clsid, const std::string& progId,
                                         const std::string& versionIndependentProgId,
                                         const std::string& description, const std::string& serverPath)
{
    const std::string braces = GuidToString(clsid);
    const std::string key = "CLSID\\" + braces;
    const std::string category = key + "\\Implemented Categories";
    std::vector<std::string> lines = {
        key,
        key + " @ = " + description,
        key + "\\InprocServer32",
        key + "\\InprocServer32 @ = " + serverPath,
        key + "\\InprocServer32 @ThreadingModel = Apartment",
        key + "\\ProgID",
        key + "\\ProgID @ = " + progId,
        key + "\\VersionIndependentProgID",
        key + "\\VersionIndependentProgID @ = " + versionIndependentProgId,
        category,
        category + "\\" + GuidToString(CATID_FxApplets),
    };
    // Both ProgIDs get the same description and a CLSID subkey pointing back to the class. If the
    // two strings are equal, their four lines appear twice.
    for (const std::string& id : {progId, versionIndependentProgId}) {
        lines.push_back(id);
        lines.push_back(id + " @ = " + description);
        lines.push_back(id + "\\CLSID");
        lines.push_back(id + "\\CLSID @ = " + braces);
    }
    return lines;
}

} // namespace fxtest
