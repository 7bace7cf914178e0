// Where the channel strip's sound goes: the aux bus of each send (its bus
// button and bus menu) and the record selection (record this strip, the
// record indicator, the record source moving between windows).

#include "mixer/surface/strip/mixer_strip.h"

#include "mixer/app/engine_link.h"
#include "mixer/app/mixdesk_doc.h"
#include "mixer/mixtext/mixtext_text_ids.h"
#include "mixer/surface/main_mixer_view.h"
#include "mixer/surface/strip/aux_bus_labels.h"

#include "controls/owner_draw_menu.h"
#include "controls/control_text_ids.h"
#include "controls/resource_strings.h"
#include "controls/source_names.h"
#include "platform/afx/win_app.h"
#include "platform/win/menus/menu.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_ids.h"

#include <cstdio>

namespace {

// Record sources 0 and 1 come before the buses, so bus b is record source 2 + b; bus 3 is source
// 5. MatchesRecordSource uses the sources from 6 upward for the strips themselves.
constexpr int kFirstBusSource = 2; // record-source index of aux bus 0
// Indexed by send, masked with & 1 in OnAuxBusButton.
constexpr UINT kHelpSendBus[2] = {101, 103};

// Text colours for a bus button's normal, pressed and disabled states, in the order SetTextColors
// takes them.
struct BusColours {
    int normal, pressed, disabled;
};
constexpr BusColours kRouted{ColorGreen, ColorBlack, ColorDarkRed};
constexpr BusColours kRecorded{ColorRed, ColorBlack, ColorDarkRed};
constexpr BusColours kUnrouted{ColorDarkGreen, ColorBlack, ColorDarkRed};
// Grey for a strip whose front unit is missing, with red only while pressed.
constexpr BusColours kFrontUnitMissing{ColorGrey, ColorRed, ColorGrey};

AuxBusSendRoute RouteOf(CMixdeskDoc& doc, WORD bus)
{
    AuxBusSendRoute route;
    // The route kind is the return value; the digital flag and the value come back through the
    // pointers.
    route.kind = doc.GetAuxBusSendRouting(bus, &route.digital, &route.value);
    return route;
}

} // namespace

void CMixerStrip::RefreshAuxBusButtons()
{
    for (int send = 0; send < 2; ++send)
        RefreshAuxBusButton(send);
}

// Relabels one send's bus button from the bus's route, whether that bus is the record source and
// whether there is a multi-out card. Kinds 1 and 2 keep the send slider active and show green.
// Kind 0 keeps the slider active only while the bus is being recorded, red if so and dark green if
// not. Any other kind only repaints the new label.
void CMixerStrip::RefreshAuxBusButton(int send)
{
    CMixdeskDoc* doc = GetDocument();
    const WORD bus = doc->GetStripAuxBusSelect(Type(), Index(), static_cast<WORD>(send));
    // A send with no bus selected leaves its button unchanged.
    if (bus >= kAuxBuses) return;
    const AuxBusSendRoute route = RouteOf(*doc, bus);
    const bool recorded = GetRecordSourceIndex(*doc) == kFirstBusSource + bus;
    const UINT label = AuxBusButtonLabelId(route, {recorded, MixdeskEngine().MultiOutCard() != 0});
    COwnerDrawButton& button = auxBusButtons_[send];
    button.SetText(label ? LoadResString(label) : std::string());
    BusColours colours{};
    switch (route.kind) {
    case 1:
    case 2:
        sendSliders_[send].SetActive(TRUE);
        colours = kRouted;
        break;
    case 0:
        sendSliders_[send].SetActive(recorded);
        colours = recorded ? kRecorded : kUnrouted;
        break;
    default: button.Invalidate(TRUE); return;
    }
    // A strip on a front unit that is not there shows its buses grey.
    bool onFrontUnit = false;
    if (Type() == StripMonoAnalog) onFrontUnit = IsOnFrontUnit();
    // A digital strip counts as on the front unit only for source 2 on the second pair (input 2).
    if (Type() == StripStereoDigital) onFrontUnit = DigitalSource() == 2 && PhysicalInput() == 2;
    if (!frontUnitState_ && onFrontUnit) colours = kFrontUnitMissing;
    button.SetTextColors(colours.normal, colours.pressed, colours.disabled);
    button.Invalidate(TRUE);
}

// Builds one checked-or-not item per bus, labelled "n.  name" and given the command kFirstAuxBus +
// bus. A separator and the effect-edit item follow. That item is enabled only when the current bus
// routes to an effect (kind 1). The result is FALSE only when the popup cannot be created.
BOOL CMixerStrip::BuildAuxBusMenu(CMenu& menu, WORD send) const
{
    CMixdeskDoc* doc = GetDocument();
    const WORD current = doc->GetStripAuxBusSelect(Type(), Index(), send);
    const int recordSource = GetRecordSourceIndex(*doc);
    const bool multiOut = MixdeskEngine().MultiOutCard() != 0;
    if (!menu.CreatePopupMenu()) return FALSE;
    for (WORD bus = 0; bus < kAuxBuses; ++bus) {
        const UINT nameId = AuxBusMenuNameId(RouteOf(*doc, bus), {recordSource == kFirstBusSource + bus, multiOut});
        char text[160];
        // The label is cut to the 160-byte buffer.
        std::snprintf(text, sizeof text, "%d.  %s", bus + 1, nameId ? LoadResString(nameId).c_str() : "");
        menu.AppendMenu(MF_STRING | (bus == current ? MF_CHECKED : 0), strip_menu_ids::kFirstAuxBus + bus, text);
    }
    menu.AppendMenu(MF_SEPARATOR);
    const bool toEffect = current < kAuxBuses && RouteOf(*doc, current).kind == 1;
    menu.AppendMenu(MF_STRING | (toEffect ? 0 : MF_DISABLED | MF_GRAYED), strip_menu_ids::kEditBusEffect,
                    LoadResString(IDS_EDIT_BUS_EFFECT).c_str());
    return TRUE;
}

void CMixerStrip::OnAuxBusButton(UINT id)
{
    // The send is stored so that OnAuxBus, which gets only the menu command, knows which send the
    // choice is for.
    currentSend_ = static_cast<WORD>(id - strip_ids::kAuxBusButton0);
    CQorOwnerDrawMenu menu;
    if (!BuildAuxBusMenu(menu, currentSend_)) return;
    TrackMenu(menu.GetSafeHmenu(), kHelpSendBus[currentSend_ & 1], auxBusButtons_[currentSend_ & 1].GetSafeHwnd());
}

void CMixerStrip::OnAuxBus(UINT id)
{
    CMixdeskDoc* doc = GetDocument();
    // Bus commands are taken to lie below kEditBusEffect; kFirstAuxBus + 2 selects bus 2.
    if (id < strip_menu_ids::kEditBusEffect) {
        doc->SetStripAuxBusSelect(Type(), Index(), currentSend_, static_cast<WORD>(id - strip_menu_ids::kFirstAuxBus));
        RefreshAuxBusButtons();
        return;
    }
    const WORD bus = doc->GetStripAuxBusSelect(Type(), Index(), currentSend_);
    if (bus >= kAuxBuses) return;
    const AuxBusSendRoute route = RouteOf(*doc, bus);
    // Only an effect route (kind 1) opens the editor, with the route's value passed as its first
    // argument.
    if (route.kind == 1) doc->OpenEffectEditor(route.value, 100, 100, "", AfxGetMainWnd());
}

LRESULT CMixerStrip::OnSetAuxBusSelect(WPARAM bus, LPARAM send)
{
    // A bus out of range, or a send other than 0 or 1, is ignored.
    if (bus >= kAuxBuses || send < 0 || send > 1) return 0;
    currentSend_ = static_cast<WORD>(send);
    GetDocument()->SetStripAuxBusSelect(Type(), Index(), currentSend_, static_cast<WORD>(bus));
    // Another client chose the bus: the button names it.
    RefreshAuxBusButton(static_cast<int>(send));
    return 0;
}

// Record source numbers for strips: mono inputs 0 to 3 match 6 to 9, input 2 matching 8. Source 10
// covers inputs 0 and 1, and 11 covers inputs 2 and 3. Digital pairs match 12 (input 0) and 13
// (input 2). Wave strips match 14 and MIDI strips 15. User strips match 16 to 20 at even inputs,
// so source 18 matches input 4.
bool CMixerStrip::MatchesRecordSource(int source) const
{
    const WORD input = PhysicalInput();
    switch (Type()) {
    case StripMonoAnalog:
        if (source >= 6 && source <= 9) return input == source - 6;
        if (source == 10) return input == 0 || input == 1;
        if (source == 11) return input == 2 || input == 3;
        return false;
    case StripStereoDigital: return (source == 12 && input == 0) || (source == 13 && input == 2);
    case StripWave: return source == 14;
    case StripMidi: return source == 15;
    case StripUser: return source >= 16 && source <= 20 && input == 2 * (source - 16);
    default: return false;
    }
}

// Gives the strip's own record source and the mode and value for SetRecordSelectMode, or -1 if it
// has none. It returns -1 for a mono input over 3, a digital input other than 0 or 2, and a user
// input that is odd or 10 or more. Example: a user strip on input 6 gets mode 7, value 3 and
// source 19. It never returns 10 or 11.
int CMixerStrip::OwnRecordSource(WORD* mode, WORD* value) const
{
    const WORD input = PhysicalInput();
    switch (Type()) {
    case StripMonoAnalog:
        if (input > 3) return -1;
        *mode = 5, *value = input;
        return 6 + input;
    case StripStereoDigital:
        if (input != 0 && input != 2) return -1;
        *mode = 6, *value = input / 2;
        return 12 + input / 2;
    case StripWave: *mode = 2, *value = 0; return 14;
    case StripMidi: *mode = 3, *value = 0; return 15;
    case StripUser:
        if (input >= 10 || input % 2) return -1;
        *mode = 7, *value = input / 2;
        return 16 + input / 2;
    default: return -1;
    }
}

BOOL CMixerStrip::IsRecordSource() const
{
    CMixdeskDoc* doc = GetDocument();
    // With no document the strip is not recorded.
    return doc && MatchesRecordSource(GetRecordSourceIndex(*doc));
}

void CMixerStrip::RefreshRecordIndicator()
{
    recordIndicator_.SetText(IsRecordSource() ? LoadResString(IDS_RECORD_INDICATOR) : std::string());
    recordIndicator_.Invalidate(TRUE);
}

void CMixerStrip::OnRecordThisStrip()
{
    CMixdeskDoc* doc = GetDocument();
    WORD mode = 0, value = 0;
    const int own = OwnRecordSource(&mode, &value);
    if (own < 0) return;
    const int previous = GetRecordSourceIndex(*doc);
    // Choosing the strip that is recorded switches recording off.
    doc->SetRecordSelectMode(previous == own ? 0 : mode, value, value);
    // When recording is switched off, previous and own are equal, which OnRecordSourceChanged
    // reads as that case.
    if (view_) view_->OnRecordSourceChanged(previous, own);
}

void CMixerStrip::OnRecordSourceChanged(int previous, int current)
{
    // Equal sources mean recording was switched off, so the strip that matched it loses its
    // indicator.
    if (previous == current) {
        if (MatchesRecordSource(previous)) recordIndicator_.SetText({});
        recordIndicator_.Invalidate(TRUE);
        return;
    }
    // For each send, a bus that stops being the record source gets its normal label back, and a
    // bus that becomes the record source shows the record label in the recorded colours.
    for (int send = 0; send < 2; ++send) {
        const WORD bus = GetDocument()->GetStripAuxBusSelect(Type(), Index(), static_cast<WORD>(send));
        if (previous >= kFirstBusSource && previous < kFirstBusSource + kAuxBuses && bus == previous - kFirstBusSource)
            RefreshAuxBusButton(send);
        if (current >= kFirstBusSource && current < kFirstBusSource + kAuxBuses && bus == current - kFirstBusSource) {
            auxBusButtons_[send].SetText(LoadResString(IDS_BUS_IS_RECORD_SOURCE));
            auxBusButtons_[send].SetTextColors(kRecorded.normal, kRecorded.pressed, kRecorded.disabled);
            auxBusButtons_[send].Invalidate(TRUE);
        }
    }
    if (MatchesRecordSource(previous)) recordIndicator_.SetText({});
    // Cleared before being set, so a strip matching both sources keeps the indicator.
    if (MatchesRecordSource(current)) recordIndicator_.SetText(LoadResString(IDS_RECORD_INDICATOR));
    recordIndicator_.Invalidate(TRUE);
}
