#pragma once
// CCmdUI carries a command's user-interface state to whatever shows the
// command: a menu item (this class) or a toolbar button or status pane (the
// bars' own kinds override the four setters). The frame asks for the state
// of every item of a popup menu as it opens and of its bars when the
// program is idle; the update handlers of the routing order answer through
// Enable, SetCheck, SetRadio and SetText.

#include "platform/afx/cmd_target.h"
#include "platform/win/menus/menu.h"

class CWnd;

class CCmdUI {
  public:
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL on = TRUE);
    // 0 unchecked, 1 checked, 2 indeterminate (shown as checked in menus).
    virtual void SetCheck(int check = 1);
    virtual void SetRadio(BOOL on = TRUE);
    virtual void SetText(const char* text);
    // Lets the update request go on to the next target of the routing order.
    void ContinueRouting() { continueRouting_ = true; }

    // Sends the update request along the routing order from `target`. When no
    // update handler changed the enabled state and no target handles the
    // command itself, disables the item (with disableIfNoHandler). TRUE when
    // an update handler ran.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    UINT Id() const { return id_; }
    UINT Index() const { return index_; }

    // What the request is about: command `id` at position `index` of `menu`
    // (menu nullptr for a bar's item, then `other` is the bar).
    void SetItem(UINT id, UINT index, HMENU menu, CWnd* other = nullptr);
    HMENU Menu() const { return menu_; }
    CWnd* Other() const { return other_; }
    // Whether the last handler asked for the routing to go on (clears the request).
    bool TakeContinueRouting()
    {
        bool requested = continueRouting_;
        continueRouting_ = false;
        return requested;
    }

  protected:
    UINT id_ = 0;
    UINT index_ = 0;
    HMENU menu_ = nullptr;
    CWnd* other_ = nullptr;
    bool enableChanged_ = false;
    bool continueRouting_ = false;
};

// Asks for the state of every item of `popup` (submenus are asked when they
// open), with `target` starting the routing; items with no handler anywhere
// are disabled when disableIfNoHandler.
void UpdateMenuCommandUI(HMENU popup, CCmdTarget* target, BOOL disableIfNoHandler);
