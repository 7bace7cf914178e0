#pragma once
// Menu resources (RT_MENU): a typed description of a menu bar or popup tree,
// from which the window layer builds its menu objects.

#include "platform/base/wide.h"
#include "platform/resources/module_resources.h"

#include <optional>
#include <span>
#include <vector>

struct MenuTemplateItem {
    WString text{}; // with its '&' markers and any tab and accelerator text
    UINT id = 0;    // command id (0 for popups and separators)
    bool separator = false;
    bool grayed = false;
    bool disabled = false;
    bool checked = false;
    bool menuBreak = false;                   // starts a new column
    bool menuBarBreak = false;                // starts a new column with a dividing line
    bool rightJustify = false;                // on a menu bar: this and the following items at the right
    // Extended menus (a MENUEX of the script) also give:
    bool radioCheck = false; // checked with a bullet instead of a tick
    bool ownerDraw = false;  // drawn by the owner window (WM_MEASUREITEM, WM_DRAWITEM)
    bool isDefault = false;  // the menu's default item, shown in bold
    bool highlighted = false;
    DWORD helpId = 0; // popups: the help context of the popup menu
    std::vector<MenuTemplateItem> children{}; // a popup when not empty

    bool IsPopup() const { return !children.empty(); }
    bool operator==(const MenuTemplateItem&) const = default;
};

struct MenuTemplate {
    std::vector<MenuTemplateItem> items{};
    bool operator==(const MenuTemplate&) const = default;
};

// Caps beyond which a menu resource is refused as damaged.
constexpr std::size_t kMaxMenuDepth = 8;
constexpr std::size_t kMaxMenuItems = 4096; // in the whole tree

std::vector<BYTE> EncodeMenuTemplate(const MenuTemplate& menu);
// nullopt with *why for bytes that are not a well-formed menu within the caps.
std::optional<MenuTemplate> DecodeMenuTemplate(std::span<const BYTE> bytes, std::string* why);

// Menu `id` of the module; nullopt with the last error set
// (ERROR_RESOURCE_NAME_NOT_FOUND, ERROR_RESOURCE_FAILED for a damaged one).
std::optional<MenuTemplate> LoadMenuTemplate(HINSTANCE module, UINT id);
