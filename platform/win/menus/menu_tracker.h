#pragma once
// One run of a menu, from opening to choice or dismissal: the popups open
// (each a window of its own), the highlight in each, the menu bar's item when
// the bar is tracked, and the modal loop that takes the thread's input, the
// script's steps and, with nobody at the display, ends once nothing more
// comes. Runs on the owner's thread; see menu.h for what the person does.

#include "platform/win/dialogs/script_internal.h"
#include "platform/win/menus/menu_data.h"

#include <optional>
#include <vector>

namespace win_detail {

class MenuTracker {
  public:
    enum class Kind { Popup, System, Bar };

    // Starts: WM_ENTERMENULOOP (and WM_INITMENU of the bar or system menu)
    // and the mouse capture.
    MenuTracker(HWND owner, UINT flags, POINT at, Kind kind);
    ~MenuTracker();
    MenuTracker(const MenuTracker&) = delete;
    MenuTracker& operator=(const MenuTracker&) = delete;

    // Opens the first popup: a screen point and TPM_ alignment (TrackPopupMenu
    // and the system menu).
    void OpenFirst(HMENU menu, POINT at, UINT align);
    // Highlights an item of the bar, opening its popup when `open` (with its
    // first item highlighted when `selectFirst`); a command on the bar is
    // only highlighted.
    void SelectBarItem(std::size_t position, bool open, bool selectFirst);
    // A press on an item of the bar: its popup opens, a command on the bar is chosen.
    void PressBarItem(std::size_t position);
    // A character typed at the bar (Alt+letter): the item whose mnemonic it
    // is opens (or is chosen); none leaves the menu.
    void TypeOnBar(char32_t c);

    // Runs until a choice or a dismissal; the chosen command, 0 for none.
    UINT Run();
    bool Done() const { return done_; }

  private:
    struct Level {
        HMENU menu = nullptr;
        HWND window = nullptr;
    };
    using MenuOutcome = win_script::MenuOutcome;

    void Finish(MenuOutcome outcome, UINT chosen);
    void Leave();

    // Popups.
    std::optional<MenuData> Open(HMENU menu, UINT position);
    void OpenSubmenu(std::size_t level, std::size_t position, bool selectFirst);
    void CloseFrom(std::size_t level);
    void Select(std::size_t level, int position);
    void SelectFirst(std::size_t level);
    void SelectNext(std::size_t level, int step);
    int Selected(std::size_t level) const;
    std::optional<std::size_t> LevelAt(POINT screen) const;
    // Acts on an item as a click or Enter does: a submenu opens, an enabled
    // command is chosen. An unusable item ends a scripted run (ItemDisabled).
    void Activate(std::size_t level, std::size_t position, bool selectFirst, bool scripted);
    void ActivateOnBar(std::size_t position, bool selectFirst, bool scripted);

    // Input.
    void Handle(MSG& msg);
    void Mouse(UINT message, POINT screen);
    // Answers whether the key moved or ended the menu.
    bool Key(WPARAM key);
    void Character(char32_t c, bool scripted);
    bool ChoosesWith(UINT buttonUp) const;

    // The script.
    void Step(const MenuStep& step);
    void ChooseCommand(UINT command);
    void AskHelp(UINT command);
    // Help about an item (F1 or the script): WM_HELP to the owner with
    // HELPINFO_MENUITEM; the menu stays as it is.
    void SendHelp(HMENU menu, UINT command);
    // F1: help about the highlighted item, the innermost one highlighted.
    void HelpOnHighlighted();
    // The innermost open popup, or the bar when none is open.
    HMENU CurrentMenu() const;

    HWND owner_;
    UINT flags_;
    Kind kind_;
    bool notify_;
    HWND capture_ = nullptr; // the window that holds the capture for the menu
    HMENU bar_ = nullptr;
    std::optional<std::size_t> barItem_;
    std::vector<Level> open_;
    bool done_ = false;
    bool left_ = false;
    bool altDown_ = false;     // Alt went down in the menu: its release leaves
    bool buttonDown_ = false;  // a button is held (dragging through the menu)
    bool personActed_ = false; // real input reached the menu
    win_script::TrackedMenu record_;
};

} // namespace win_detail
