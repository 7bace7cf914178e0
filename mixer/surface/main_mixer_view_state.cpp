// The main mixer view's flags in the registry, and the effect editors that
// were open when the mixer last ended.

#include "mixer/surface/main_mixer_view.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/registry_settings.h"
#include "controls/resource_strings.h"
#include "controls/source_names.h"

#include <array>
#include <string>

namespace {

// Effects 0 to 7 are the ones OnReopenEditors looks up.
constexpr WORD kEditedEffects = 8;

// The value names of the five flags, in SavedViewFlags order; empty when the
// resource library lacks the texts (nothing is then read or written).
std::array<std::string, 5> ViewValueNames()
{
    // Every value name is this two-part prefix followed by one flag's text.
    const std::string prefix = LoadResString(IDS_VIEW_VALUE_PREFIX) + LoadResString(IDS_VIEW_VALUE_JOIN);
    const UINT ids[] = {IDS_VIEW_INPUTS_VALUE, IDS_VIEW_WAVE_VALUE, IDS_VIEW_MIDI_VALUE, IDS_VIEW_USER_VALUE,
                        IDS_VIEW_COLLAPSED_VALUE};
    std::array<std::string, 5> names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string flag = LoadResString(ids[i]);
        // A flag whose text is empty keeps an empty name, so only that flag is skipped.
        if (!flag.empty()) names[i] = prefix + flag;
    }
    return names;
}

} // namespace

void CMainMixerView::LoadViewState()
{
    const std::string section = LoadResString(IDS_SETTINGS_SECTION);
    if (section.empty()) return;
    const CRegistrySettings settings;
    const std::array<std::string, 5> names = ViewValueNames();
    SavedViewFlags saved;
    // Every slot starts as kMissingDword, so a skipped flag reaches Restore marked missing.
    saved.fill(CRegistrySettings::kMissingDword);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty()) settings.GetDword(section.c_str(), names[i].c_str(), &saved[i]);
    state_.Restore(saved);
}

// Same names in the same order as LoadViewState, so each saved value loads back into its own slot.
void CMainMixerView::SaveViewState() const
{
    const std::string section = LoadResString(IDS_SETTINGS_SECTION);
    if (section.empty()) return;
    const CRegistrySettings settings;
    const std::array<std::string, 5> names = ViewValueNames();
    const SavedViewFlags saved = state_.Saved();
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty()) settings.SetDword(section.c_str(), names[i].c_str(), saved[i]);
}

LRESULT CMainMixerView::OnReopenEditors(WPARAM, LPARAM)
{
    CMixdeskDoc* doc = GetDocument();
    const std::string section = LoadResString(IDS_SETTINGS_SECTION);
    if (doc && !section.empty()) {
        const CRegistrySettings settings;
        // Only a value reading exactly 1 opens that effect's editor, and the value is then
        // deleted; a missing value stays kMissingDword and is skipped.
        for (WORD effect = 0; effect < kEditedEffects; ++effect) {
            const std::string name = LoadResString(static_cast<UINT>(GetEffectNameStringId(effect)));
            if (name.empty()) continue;
            DWORD open = CRegistrySettings::kMissingDword;
            settings.GetDword(section.c_str(), name.c_str(), &open);
            if (open != 1) continue;
            doc->OpenEffectEditor(effect, 0, 0, "", nullptr);
            settings.DeleteValue(section.c_str(), name.c_str());
        }
    }
    // Focus returns to the view and the message answers 1 whether or not anything was opened.
    SetFocus();
    return 1;
}
