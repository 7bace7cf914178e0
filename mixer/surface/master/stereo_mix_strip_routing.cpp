// The stereo-mix strip's routing: the button's text, menu 195 prepared from
// the engine's outputs in use and tracked, its output and record-mix
// commands.

#include "mixer/surface/master/stereo_mix_strip.h"

#include "mixer/app/engine_link.h"
#include "mixer/app/mixdesk_doc.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_resource_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"
#include "mixer/surface/main_mixer_view.h"
#include "mixer/surface/master/stereo_mix_routing.h"

#include "controls/control_text_ids.h"
#include "controls/owner_draw_menu.h"
#include "controls/resource_strings.h"
#include "controls/source_names.h"
#include "platform/win/menus/menu.h"

#include <vector>

namespace {

// The item's text with " [why]" after it; the item stays but cannot be chosen.
void MarkUnavailable(HMENU menu, UINT item, UINT byFlag, const std::string& why)
{
    // When the item's text cannot be read, the menu is left unchanged.
    char text[256] = {};
    if (GetMenuString(menu, item, text, sizeof text, byFlag) < 0) return;
    // ModifyMenu takes the item's new id, so an item addressed by position has its current id read
    // back first to keep its command. An item addressed by command already is that id.
    const UINT id = byFlag == MF_BYPOSITION ? GetMenuItemID(menu, static_cast<int>(item)) : item;
    // For example, text "X" and reason "Y" become "X [Y]".
    const std::string marked = std::string(text) + " [" + why + "]";
    ModifyMenu(menu, item, byFlag | MF_STRING | MF_DISABLED | MF_GRAYED, id, marked.c_str());
}

} // namespace

void CStereoMixStrip::UpdateRoutingButton()
{
    // The method does nothing until there is a document and the button's window exists, for
    // example before Create.
    if (!doc_ || !routingButton_.GetSafeHwnd()) return;
    // When the stereo mix is unrouted, the engine is not asked for the side or the output, and
    // digital FALSE with left output 0 are passed on.
    const BOOL routed = doc_->IsStereoMixRoutedToAnything();
    const BOOL digital = routed ? doc_->IsStereoMixRoutedToDigitalOutputs() : FALSE;
    const WORD left = routed ? doc_->GetStereoMixLeftPhysicalOutput() : 0;
    const UINT textId = StereoRoutingTextId(routed, digital, left, MixdeskEngine().MultiOutCard() != 0);
    // A text id of 0 leaves the button blank.
    routingButton_.SetText(textId ? LoadResString(textId) : std::string());
    // Passing FALSE repaints without erasing; the strip's background erase is a no-op anyway.
    routingButton_.Invalidate(FALSE);
}

void CStereoMixStrip::PrepareRoutingMenu(HMENU menu)
{
    // Output pairs in use say who uses them and cannot be chosen.
    for (const BOOL digital : {FALSE, TRUE}) {
        std::vector<WORD> used;
        if (digital)
            doc_->GetUsedPhysicalDigitalOutputPairs(used);
        else
            doc_->GetUsedPhysicalAnalogOutputPairs(used);
        for (WORD first : used) {
            int usedAsAux = 0;
            WORD bus = 0;
            // The reason defaults to the stereo mix. It becomes an aux bus name only when the
            // engine finds the output used as an aux (usedAsAux 1) on bus 0 to 3. For example, bus
            // 2 loads IDS_SOURCE_AUX_BUS_1 + 2.
            std::string user = LoadResString(IDS_OUTPUT_STEREO_MIX_USER);
            if (doc_->FindWherePhysicalOutputUsed(digital, first, &usedAsAux, &bus) && usedAsAux == 1 && bus < 4)
                user = LoadResString(IDS_SOURCE_AUX_BUS_1 + bus);
            // One pair can sit at several menu positions, and each of them is marked.
            for (int position : StereoMenuPositionsOfPair(digital, first))
                MarkUnavailable(menu, static_cast<UINT>(position), MF_BYPOSITION, user);
        }
    }
    // Only the returned mode is used here. The three out-values are filled in but not read.
    WORD a = 10, b = 0;
    int variant = 0;
    const bool recordMix = doc_->GetRecordSelectMode(&a, &b, &variant) == kRecordSelectMix;
    CheckMenuItem(menu, ID_STEREO_RECORD_MIX, MF_BYCOMMAND | (recordMix ? MF_CHECKED : MF_UNCHECKED));
    const std::string missing = LoadResString(IDS_NOT_CONNECTED);
    // These items are marked by command, so their place in the menu does not matter.
    if (!MixdeskEngine().FrontUnitConnected()) MarkUnavailable(menu, ID_STEREO_DIGITAL_34, MF_BYCOMMAND, missing);
    if (!MixdeskEngine().MultiOutCard())
        for (UINT id : {ID_STEREO_MULTI_DIGITAL_34, ID_STEREO_ANALOG_34, ID_STEREO_ANALOG_56})
            MarkUnavailable(menu, id, MF_BYCOMMAND, missing);
}

void CStereoMixStrip::OnRoutingMenu()
{
    if (!doc_) return;
    // Submenu 0 is prepared, and given the routing help context, before it is tracked. This way
    // the disabled items, the check mark and F1 all apply to the menu as shown.
    CQorOwnerDrawMenu menu;
    if (!menu.LoadMenu(IDR_STEREO_MIX_MENU)) return;
    CMenu* outputs = menu.GetSubMenu(0);
    if (!outputs) return;
    PrepareRoutingMenu(outputs->GetSafeHmenu());
    SetMenuContextHelpId(outputs->GetSafeHmenu(), kRoutingHelpContext);
    RECT window;
    GetWindowRect(&window);
    // The menu opens at the strip's lower-left corner in screen coordinates. Its commands come
    // back to this window.
    outputs->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, window.left, window.bottom, this);
}

void CStereoMixStrip::OnRouteToOutputs(UINT command)
{
    // Commands with no known route are ignored. After a route is set, the button is read back from
    // the document.
    const std::optional<StereoOutputRoute> route = StereoOutputRouteOf(command);
    if (!doc_ || !route) return;
    doc_->RouteStereoMixPhysicalOutput(route->digital, route->left, route->right);
    UpdateRoutingButton();
}

void CStereoMixStrip::OnRouteToNothing()
{
    if (!doc_) return;
    doc_->RouteStereoToNothing();
    UpdateRoutingButton();
}

void CStereoMixStrip::OnRecordMix()
{
    if (!doc_) return;
    const int previous = GetRecordSourceIndex(*doc_);
    // Record mix is toggled: from mix it goes to none, and from any other source it goes to mix.
    const WORD current = previous == kRecordSelectMix ? kRecordSelectNone : kRecordSelectMix;
    doc_->SetRecordSelectMode(current, 0, 0);
    // When the view is a CMainMixerView, it is told about the change so the other windows can
    // follow. Otherwise only the strip reacts.
    if (auto* view = dynamic_cast<CMainMixerView*>(view_))
        view->OnRecordSourceChanged(previous, current);
    else
        OnRecordSourceChanged(previous, current);
}
