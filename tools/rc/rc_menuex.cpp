/*
 * Parses the brace-enclosed body of a menuex statement into a tree of MenuTemplateItem. Items
 * reads one level and recurses for each popup with a depth one greater, bounded by kMaxMenuDepth.
 * Arguments reads the optional comma-led id, type and state. Type and State reject bits outside
 * kKnownTypes or kKnownStates, then unpack the masks into the item's flags.
 */
#include "tools/rc/rc_menuex.h"

#include "platform/win/menus/menu.h"

namespace {

// Any set bit outside these masks is an error rather than being dropped.
constexpr UINT kKnownTypes =
    MFT_SEPARATOR | MFT_MENUBREAK | MFT_MENUBARBREAK | MFT_RADIOCHECK | MFT_OWNERDRAW | MFT_RIGHTJUSTIFY;
constexpr UINT kKnownStates = MFS_GRAYED | MFS_CHECKED | MFS_HILITE | MFS_DEFAULT;

class MenuExParser {
  public:
    explicit MenuExParser(RcParser& p) : p_(p) {}

    void Items(std::vector<MenuTemplateItem>& items, std::size_t depth)
    {
        if (depth > kMaxMenuDepth) p_.Error("menu nested too deeply");
        p_.Expect(RcToken::LeftBrace, "{");
        // At the End token neither keyword matches, so a missing closing brace is reported as
        // "expected popup or menuitem".
        while (p_.Peek().kind != RcToken::RightBrace) {
            MenuTemplateItem item;
            if (p_.TakeWord("popup")) {
                item.text = p_.WideText();
                Arguments(item, true);
                Items(item.children, depth + 1);
                // Checked after the children are read, so the error points just past the popup's
                // closing brace.
                if (item.children.empty()) p_.Error("empty popup");
            } else if (p_.TakeWord("menuitem")) {
                if (p_.TakeWord("separator"))
                    item.separator = true;
                else {
                    item.text = p_.WideText();
                    Arguments(item, false);
                }
            } else {
                p_.Error("expected popup or menuitem");
            }
            items.push_back(std::move(item));
        }
        p_.Next();
    }

  private:
    // The optional id, type, state and (popups) help id, each after a comma.
    void Arguments(MenuTemplateItem& item, bool popup)
    {
        // Each optional value is read only when a comma precedes it, and Id and Dword skip that
        // comma themselves. Only a popup may take a fifth value, its help id.
        if (p_.Peek().kind != RcToken::Comma) return;
        item.id = p_.Id();
        if (p_.Peek().kind != RcToken::Comma) return;
        Type(item, p_.Dword());
        if (p_.Peek().kind != RcToken::Comma) return;
        State(item, p_.Dword());
        if (popup && p_.Peek().kind == RcToken::Comma) item.helpId = p_.Dword();
    }

    void Type(MenuTemplateItem& item, DWORD type)
    {
        if (type & ~kKnownTypes) p_.Error("unknown menu item type bits");
        // A text item given the MFT_SEPARATOR type is also marked as a separator, the same flag
        // that "menuitem separator" sets.
        item.separator = type & MFT_SEPARATOR;
        item.menuBreak = type & MFT_MENUBREAK;
        item.menuBarBreak = type & MFT_MENUBARBREAK;
        item.radioCheck = type & MFT_RADIOCHECK;
        item.ownerDraw = type & MFT_OWNERDRAW;
        item.rightJustify = type & MFT_RIGHTJUSTIFY;
    }

    void State(MenuTemplateItem& item, DWORD state)
    {
        if (state & ~kKnownStates) p_.Error("unknown menu item state bits");
        item.grayed = (state & MFS_GRAYED) != 0;
        item.checked = state & MFS_CHECKED;
        item.highlighted = state & MFS_HILITE;
        item.isDefault = state & MFS_DEFAULT;
    }

    RcParser& p_;
};

} // namespace

MenuTemplate ParseMenuEx(RcParser& parser)
{
    MenuTemplate menu;
    MenuExParser(parser).Items(menu.items, 0);
    return menu;
}
