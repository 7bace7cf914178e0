/*
 * Prepares the aux bus panel's send and return menus just before they are shown, reading the
 * current routing through CMixerEngineCalls. MarkItem rewrites each effect, output or input item
 * already used elsewhere, appending its user's name in brackets, and grays it. Items for hardware
 * that is absent get a Not Connected note the same way. The effects submenu also loses effects 7
 * to 15, so the items left keep positions equal to their EffectId. EffectOfMenuCommand maps a
 * command back to its EffectId through the same table.
 */
#include "mixer/surface/aux_bus/aux_routing_menus.h"

#include "mixer/surface/aux_bus/aux_routing_texts.h"

#include "mixer/app/engine_wrappers.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/mixtext/mixtext_text_ids.h"

#include "controls/resource_strings.h"
#include "controls/source_names.h"

#include <algorithm>
#include <vector>

namespace {

// The effect commands in EffectId order.
constexpr UINT kEffectCommands[16] = {
    ID_EFFECT_REVERB,          ID_EFFECT_CHORUS,          ID_EFFECT_FLANGER,
    ID_EFFECT_STEREO_ECHO,     ID_EFFECT_AUTO_WAH,        ID_EFFECT_PITCH_SHIFTER,
    ID_EFFECT_DISTORTION,      ID_EFFECT_COMPRESSOR,      ID_EFFECT_SHELVING_EQ_1,
    ID_EFFECT_SHELVING_EQ_2,   ID_EFFECT_SHELVING_EQ_3,   ID_EFFECT_SHELVING_EQ_4,
    ID_EFFECT_PARAMETRIC_EQ_1, ID_EFFECT_PARAMETRIC_EQ_2, ID_EFFECT_PARAMETRIC_EQ_3,
    ID_EFFECT_PARAMETRIC_EQ_4,
};
// Effects 7-15 are not offered as a bus's send (only dropped there).
constexpr WORD kFirstUnofferedEffect = 7;

// The outputs submenu's positions.
constexpr int kAnalog12 = 0, kFrontDigital34 = 1, kAnalog34 = 2, kAnalog56 = 3, kDigital12 = 4,
              kMultiDigital34 = 5;

// Appends " [note]" to an item (by position or command) and disables it.
void MarkItem(CMenu& menu, UINT item, UINT byFlag, const std::string& note)
{
    // GetMenuState answers 0xFFFFFFFF for an item that is not in this menu, so such a position or
    // command is left alone.
    if (menu.GetMenuState(item, byFlag) == 0xFFFFFFFF) return;
    CString text;
    menu.GetMenuString(item, text, byFlag);
    // ModifyMenu needs the item's command id passed back: by command the id is the item itself,
    // and by position it is read from the menu.
    const UINT id = byFlag == MF_BYPOSITION ? menu.GetMenuItemID(static_cast<int>(item)) : item;
    // The note is appended to the current text, so an item marked twice keeps both notes, for
    // example an output pair in use that is also not connected.
    const std::string marked = std::string(text.c_str()) + " [" + note + "]";
    menu.ModifyMenu(item, byFlag | MF_STRING, id, marked.c_str());
    menu.EnableMenuItem(item, byFlag | MF_GRAYED);
}

void PrepareEffects(CMenu& effects, CMixerEngineCalls& engine)
{
    // Deleting by command leaves positions 0 to 6 holding effects 0 to 6, which is what lets the
    // usage loop below mark by position.
    for (WORD effect = kFirstUnofferedEffect; effect < 16; ++effect)
        effects.DeleteMenu(kEffectCommands[effect], MF_BYCOMMAND);
    std::vector<WORD> used;
    engine.GetEffectsWithInputInUse(used);
    for (WORD effect : used) {
        std::string user;
        // Positions from 7 on belong to the deleted items and are skipped.
        const WORD position = DescribeEffectUsage(effect, user, engine);
        if (position < kFirstUnofferedEffect) MarkItem(effects, position, MF_BYPOSITION, user);
    }
}

void PrepareOutputs(CMenu& outputs, CMixerEngineCalls& engine, const AuxMenuFacts& facts)
{
    std::vector<WORD> analog, digital;
    engine.GetUsedPhysicalAnalogOutputPairs(analog);
    engine.GetUsedPhysicalDigitalOutputPairs(digital);
    for (WORD first : analog) {
        // Analog pairs are named by their first output: 0, 2 and 4 go to positions 0, 2 and 3. Any
        // other first output has no item.
        const int position = first == 0 ? kAnalog12 : first == 2 ? kAnalog34 : first == 4 ? kAnalog56 : -1;
        if (position >= 0)
            MarkItem(outputs, position, MF_BYPOSITION, DescribeOutputUser(engine, FALSE, first));
    }
    for (WORD first : digital) {
        const std::string user = DescribeOutputUser(engine, TRUE, first);
        if (first == 0) MarkItem(outputs, kDigital12, MF_BYPOSITION, user);
        // Digital pair 2/3 appears twice in the submenu, as the front unit's and the multi-out
        // card's 3/4, so one user marks both items.
        if (first == 2) {
            MarkItem(outputs, kMultiDigital34, MF_BYPOSITION, user);
            MarkItem(outputs, kFrontDigital34, MF_BYPOSITION, user);
        }
    }
    const std::string missing = LoadResString(IDS_NOT_CONNECTED);
    // Hardware notes go by command and come after the usage notes, so they are added to any note
    // an item already carries.
    if (!facts.frontUnitConnected) MarkItem(outputs, ID_SEND_DIGITAL_34, MF_BYCOMMAND, missing);
    if (!facts.multiOutCard)
        for (UINT id : {ID_SEND_MULTI_DIGITAL_34, ID_SEND_ANALOG_34, ID_SEND_ANALOG_56})
            MarkItem(outputs, id, MF_BYCOMMAND, missing);
}

} // namespace

std::optional<WORD> EffectOfMenuCommand(UINT command)
{
    // A command's index in kEffectCommands is its EffectId: ID_EFFECT_COMPRESSOR, the eighth
    // entry, gives 7.
    const auto* found = std::find(std::begin(kEffectCommands), std::end(kEffectCommands), command);
    if (found == std::end(kEffectCommands)) return std::nullopt;
    return static_cast<WORD>(found - std::begin(kEffectCommands));
}

void PrepareSendMenu(CMenu& send, CMixerEngineCalls& engine, const AuxMenuFacts& facts)
{
    // Submenu 0 holds the effects and submenu 1 the outputs; a missing submenu is skipped.
    if (CMenu* effects = send.GetSubMenu(0)) PrepareEffects(*effects, engine);
    if (CMenu* outputs = send.GetSubMenu(1)) PrepareOutputs(*outputs, engine, facts);
    int digital = 0;
    WORD value = 0;
    // A send routing answer of 1 means the bus goes to an effect, and only then is Edit Effect
    // enabled.
    const bool sendsToEffect = engine.GetAuxBusSendRouting(facts.bus, &digital, &value) == 1;
    send.EnableMenuItem(ID_SEND_EDIT_EFFECT, MF_BYCOMMAND | (sendsToEffect ? MF_ENABLED : MF_GRAYED));
    WORD a = 10, b = 0;
    int variant = 0;
    const WORD mode = engine.GetRecordSelectMode(&a, &b, &variant);
    // Record Source is checked only when the mode selects an aux bus and its first value is this
    // bus. For example, mode kRecordSelectAuxBus with a equal to 3 checks it in bus 3's menu only.
    const bool recorded = mode == kRecordSelectAuxBus && a == facts.bus;
    send.CheckMenuItem(ID_SEND_RECORD_SOURCE, MF_BYCOMMAND | (recorded ? MF_CHECKED : MF_UNCHECKED));
}

void PrepareReturnMenu(CMenu& returns, CMixerEngineCalls& engine, const AuxMenuFacts& facts)
{
    std::vector<std::pair<int, std::string>> marks;
    std::vector<WORD> analog;
    engine.GetUsedPhysicalAnalogInputs(analog);
    for (std::size_t at = 0; at < analog.size(); ++at) {
        const WORD input = analog[at];
        // Only analog inputs 0 to 3 have return items, at position input/2: inputs 0 and 1 share
        // position 0, inputs 2 and 3 position 1.
        if (input > 3) continue;
        const int position = input / 2;
        int usedAsAux = 0;
        WORD index = 0;
        engine.FindWherePhysicalInputUsed(FALSE, input, &usedAsAux, &index);
        std::string user = DescribeInputUser(engine, FALSE, input);
        // An even input followed in the list by its odd partner is a used pair, e.g. inputs 2 and
        // 3, marked once at position 1.
        const bool pairedNext = at + 1 < analog.size() && analog[at + 1] == input + 1 && input % 2 == 0;
        if (pairedNext && !usedAsAux) {
            int secondAux = 0;
            WORD second = 0;
            engine.FindWherePhysicalInputUsed(FALSE, analog[at + 1], &secondAux, &second);
            // Two mono strips on one pair are named together: the first's name plus the second's
            // 1-based index, so a second strip index of 1 adds "+2".
            user += "+" + std::to_string(second + 1);
        }
        // A bus's return takes the pair; a strip pair is named once.
        if (usedAsAux || pairedNext) ++at;
        // Marks are collected first and applied after the digital pairs are added.
        marks.emplace_back(position, user);
    }
    std::vector<WORD> digital;
    engine.GetUsedPhysicalDigitalInputPairs(digital);
    // Digital pairs 0/1 and 2/3 take positions 2 and 3, after the two analog pairs.
    for (WORD first : digital)
        if (first == 0 || first == 2)
            marks.emplace_back(first == 0 ? 2 : 3, DescribeInputUser(engine, TRUE, first));
    for (const auto& [position, user] : marks)
        MarkItem(returns, static_cast<UINT>(position), MF_BYPOSITION, user);
    // Without the front unit, the analog 3/4 and digital 3/4 returns are noted by command, after
    // any usage notes.
    if (!facts.frontUnitConnected) {
        const std::string missing = LoadResString(IDS_NOT_CONNECTED);
        MarkItem(returns, ID_RETURN_ANALOG_34, MF_BYCOMMAND, missing);
        MarkItem(returns, ID_RETURN_DIGITAL_34, MF_BYCOMMAND, missing);
    }
}
