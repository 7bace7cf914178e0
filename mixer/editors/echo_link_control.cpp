/*
 * Ties the link button's pressed state to a CEchoDelayLink over the stereo echo's two delay
 * parameters and keeps that choice from one run to the next. Create attaches the link and puts the
 * remembered choice into both button and link. Each later step reads the button first, so the
 * button decides the link's choice until Save detaches the link.
 */
#include "mixer/editors/echo_link_control.h"

#include "mixer/app/mixdesk_doc.h"
#include "mixer/mixtext/mixtext_resource_ids.h"

#include "controls/dib.h"
#include "controls/skin_layout.h"
#include "varimix/varimix_ids.h"

namespace {

constexpr WORD kLeftDelay = 0;
constexpr WORD kRightDelay = 1;
// A value the button record carries that the button does not read.
constexpr int kUnusedRecordValue = 168;

} // namespace

CEchoLinkControl::~CEchoLinkControl()
{
    // Detaching again on destruction covers a control whose Save never ran.
    link_.Detach();
}

BOOL CEchoLinkControl::Create(CWnd* view, CMixdeskDoc* document, CDib* skin, POINT panelOrigin)
{
    CEffectParamSet* set = document ? document->GetEffectParamSet(EffectStereoEcho) : nullptr;
    // Without a document or an effect set the link stays unattached, but the button is still made.
    if (set) link_.Attach(set->GetParam(kLeftDelay), set->GetParam(kRightDelay));
    ButtonDibImages images;
    images.normalId = IDB_LINK;
    images.pressedId = IDB_LINK_PRESSED;
    images.disabledId = 0;
    images.dibLook = 1;
    images.pressedMaskId = IDB_LINK_BUTTON_MASK;
    images.normalMaskId = IDB_LINK_BUTTON_MASK;
    images.keyIndex = SkinKeyIndex;
    images.unused = kUnusedRecordValue;
    images.backgroundX = panelOrigin.x + kPlace.x;
    // The skin point is the panel's place plus the button's offset, less the header band, the same
    // sum the panel view's PanelBackground makes.
    images.backgroundY = panelOrigin.y + kPlace.y - kEditorPanelTop;
    images.background = skin;
    button_.SetDibImages(&images);
    if (!button_.Create(view, kCommand, kPlace.x, kPlace.y, WS_CHILD | WS_VISIBLE | WS_TABSTOP)) return FALSE;
    button_.SetToggleMode();
    const bool remembered = LoadRememberedEchoLink();
    button_.SetPressed(remembered);
    link_.SetChosen(remembered);
    return TRUE;
}

void CEchoLinkControl::OnLinkButton()
{
    link_.SetChosen(button_.IsPressed() != FALSE);
}

void CEchoLinkControl::BeginLoad()
{
    // The choice is copied from the button before the link is suspended, so EndLoad puts back what
    // the button shows.
    link_.SetChosen(button_.IsPressed() != FALSE);
    link_.BeginLoad();
}

void CEchoLinkControl::EndLoad()
{
    link_.EndLoad();
}

void CEchoLinkControl::Save()
{
    // This is read before the link is detached, so the remembered value is the button's last
    // state.
    const bool pressed = button_.IsPressed() != FALSE;
    link_.Detach();
    SaveRememberedEchoLink(pressed);
}
