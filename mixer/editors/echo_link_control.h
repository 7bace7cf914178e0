#pragma once
// CEchoLinkControl: the stereo echo editor's link button with the link it
// drives (CEchoDelayLink over the document's two delay parameters) and the
// choice remembered from one run to the next. The editor view creates it
// with its controls, routes command 43 to OnLinkButton, brackets a settings
// load of its own with BeginLoad / EndLoad, and calls Save as its window
// goes. User-interface thread only.

#include "mixer/editors/echo_delay_link.h"

#include "controls/owner_draw_button.h"

class CDib;
class CMixdeskDoc;

class CEchoLinkControl {
  public:
    static constexpr UINT kCommand = 43;
    static constexpr POINT kPlace{124, 79}; // view coordinates

    CEchoLinkControl() = default;
    ~CEchoLinkControl();
    CEchoLinkControl(const CEchoLinkControl&) = delete;
    CEchoLinkControl& operator=(const CEchoLinkControl&) = delete;

    // Attaches the link to the document's echo delays (parameters 0 and 1),
    // creates the button in `view` (toggle, pictures 4236 / 4237 through
    // mask 4282 over `skin` at the panel's place `panelOrigin` + the
    // button's place less the header), and restores the remembered choice:
    // pressed and linked exactly when it is 1. FALSE when the button could
    // not be made.
    BOOL Create(CWnd* view, CMixdeskDoc* document, CDib* skin, POINT panelOrigin);

    // Command 43: the button has flipped itself; the link follows it.
    void OnLinkButton();
    // A settings load of the editor's own: the link is suspended until
    // EndLoad, which puts it back as the button shows, whatever the load did.
    void BeginLoad();
    void EndLoad();
    // The window goes: the button's state is remembered and the link lets
    // go of the document's parameters.
    void Save();

    COwnerDrawButton& Button() { return button_; }
    const CEchoDelayLink& Link() const { return link_; }

  private:
    COwnerDrawButton button_;
    CEchoDelayLink link_;
};
