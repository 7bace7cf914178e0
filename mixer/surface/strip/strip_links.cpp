/*
 * Holds the program's two link groups and reads and writes a strip's stored settings in the
 * registry. Each value name is a prefix from StripRegistryPrefix plus a suffix from the resources,
 * all under one section whose name also comes from the resources. When that section text is empty,
 * the readers answer FALSE and the writer does nothing.
 */
#include "mixer/surface/strip/strip_links.h"

#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/observer_group.h"
#include "controls/registry_settings.h"
#include "controls/resource_strings.h"
#include "varimix/varimix_ids.h"

#include <cstdio>

CObserverGroup& FaderLinkGroup()
{
    // A function-local static, made at the first call and shared by every caller for the rest of
    // the program.
    static CObserverGroup group;
    return group;
}

CObserverGroup& GainLinkGroup()
{
    static CObserverGroup group;
    return group;
}

std::optional<std::string> StripRegistryPrefix(WORD type, WORD input)
{
    // Types above StripUser are rejected here, before their offset is used as a text id below.
    if (type > StripUser || input == 0xFFFF) return std::nullopt;
    const std::string format = LoadResString(IDS_STRIP_VALUE_PREFIX);
    // The kind's text id is the mono id offset by the type number, so each type needs its own
    // consecutive text.
    const std::string kind = LoadResString(IDS_STRIP_TYPE_NAME_MONO + type);
    if (format.empty() || kind.empty()) return std::nullopt;
    char prefix[128];
    // The result is cut to fit 127 characters; the input goes as an int to match the format.
    std::snprintf(prefix, sizeof prefix, format.c_str(), kind.c_str(), static_cast<int>(input));
    return std::string(prefix);
}

namespace {

std::string Section()
{
    return LoadResString(IDS_SETTINGS_SECTION);
}

} // namespace

BOOL LoadStripLink(const std::string& prefix)
{
    const std::string section = Section();
    if (section.empty()) return FALSE;
    // Starts at the missing marker, so the result is TRUE only if GetDword stores exactly 1.
    DWORD linked = CRegistrySettings::kMissingDword;
    CRegistrySettings().GetDword(section.c_str(), (prefix + LoadResString(IDS_LINK_VALUE_SUFFIX)).c_str(), &linked);
    return linked == 1;
}

void SaveStripLink(const std::string& prefix, BOOL linked)
{
    const std::string section = Section();
    if (section.empty()) return;
    CRegistrySettings().SetDword(section.c_str(), (prefix + LoadResString(IDS_LINK_VALUE_SUFFIX)).c_str(),
                                 linked ? 1 : 0);
}

BOOL TakeInsertPopupReopenFlag(const std::string& prefix)
{
    const std::string section = Section();
    if (section.empty()) return FALSE;
    const std::string name = prefix + LoadResString(IDS_INSERTS_OPEN_VALUE_SUFFIX);
    const CRegistrySettings settings;
    DWORD open = CRegistrySettings::kMissingDword;
    settings.GetDword(section.c_str(), name.c_str(), &open);
    // An absent flag is left alone; a present one is deleted below whatever its value, so it is
    // taken only once.
    if (open == CRegistrySettings::kMissingDword) return FALSE;
    settings.DeleteValue(section.c_str(), name.c_str());
    return open == 1;
}
