/*
 * Turns a MenuTemplate tree into a compact byte form, reads it back, and loads it from a module's
 * RT_MENU resource. Each level is a word count followed by its items. Each item is a flag word,
 * its command id, its text, an optional help id and then its children's level, written
 * recursively, so a leaf ends with a zero count. DecodeItems mirrors EncodeItems field for field
 * and shares one running total across the whole tree to enforce the depth and item caps.
 */
#include "platform/resources/menu_template.h"

#include "platform/resources/byte_io.h"
#include "platform/resources/typed_resource.h"

namespace {

// Item flags in the encoding.
enum : WORD {
    kSeparator = 1 << 0,
    kGrayed = 1 << 1,
    kDisabled = 1 << 2,
    kChecked = 1 << 3,
    kMenuBreak = 1 << 4,
    kMenuBarBreak = 1 << 5,
    kRightJustify = 1 << 6,
    kRadioCheck = 1 << 7,
    kOwnerDraw = 1 << 8,
    kDefault = 1 << 9,
    kHighlighted = 1 << 10,
    kHasHelpId = 1 << 11, // a DWORD help id follows the text
    // The decoder refuses any bit from bit 12 up.
    kKnownFlags = (1 << 12) - 1,
};

void EncodeItems(ByteWriter& w, const std::vector<MenuTemplateItem>& items)
{
    w.U16(static_cast<WORD>(items.size()));
    for (const MenuTemplateItem& item : items) {
        // A help id of 0 sets no flag and writes nothing, so it decodes as 0 again.
        WORD flags = (item.separator ? kSeparator : 0) | (item.grayed ? kGrayed : 0) |
                     (item.disabled ? kDisabled : 0) | (item.checked ? kChecked : 0) |
                     (item.menuBreak ? kMenuBreak : 0) | (item.menuBarBreak ? kMenuBarBreak : 0) |
                     (item.rightJustify ? kRightJustify : 0) | (item.radioCheck ? kRadioCheck : 0) |
                     (item.ownerDraw ? kOwnerDraw : 0) | (item.isDefault ? kDefault : 0) |
                     (item.highlighted ? kHighlighted : 0) | (item.helpId ? kHasHelpId : 0);
        w.U16(flags);
        w.U32(item.id);
        w.Text(item.text);
        if (item.helpId) w.U32(item.helpId);
        // Every item writes its children's count, even when that count is zero.
        EncodeItems(w, item.children);
    }
}

bool DecodeItems(ByteReader& r, std::vector<MenuTemplateItem>& items, std::size_t depth, std::size_t& total,
                 std::string* why)
{
    WORD count = r.U16();
    // Both caps are checked before any item is read. The top level is depth 0, so nine levels
    // pass, and total counts items across all levels rather than per popup.
    if (depth > kMaxMenuDepth || total + count > kMaxMenuItems) {
        *why = "menu nested too deeply or with too many items";
        return false;
    }
    total += count;
    for (WORD i = 0; i < count && r.Ok(); ++i) {
        MenuTemplateItem item;
        WORD flags = r.U16();
        item.id = r.U32();
        item.text = r.Text();
        // Unknown bits are refused rather than ignored.
        if (flags & ~kKnownFlags) {
            *why = "unknown menu item flags";
            return false;
        }
        item.separator = flags & kSeparator;
        item.grayed = flags & kGrayed;
        item.disabled = flags & kDisabled;
        item.checked = flags & kChecked;
        item.menuBreak = flags & kMenuBreak;
        item.menuBarBreak = flags & kMenuBarBreak;
        item.rightJustify = flags & kRightJustify;
        item.radioCheck = flags & kRadioCheck;
        item.ownerDraw = flags & kOwnerDraw;
        item.isDefault = flags & kDefault;
        item.highlighted = flags & kHighlighted;
        if (flags & kHasHelpId) item.helpId = r.U32();
        if (!DecodeItems(r, item.children, depth + 1, total, why)) return false;
        items.push_back(std::move(item));
    }
    // A short read at any point ends the loop early and is reported here as truncation.
    if (!r.Ok()) *why = "menu data truncated";
    return r.Ok();
}

} // namespace

std::vector<BYTE> EncodeMenuTemplate(const MenuTemplate& menu)
{
    ByteWriter w;
    EncodeItems(w, menu.items);
    return w.Take();
}

std::optional<MenuTemplate> DecodeMenuTemplate(std::span<const BYTE> bytes, std::string* why)
{
    ByteReader r(bytes);
    MenuTemplate menu;
    std::size_t total = 0;
    if (!DecodeItems(r, menu.items, 0, total, why)) return std::nullopt;
    if (!r.AtEnd()) {
        *why = "trailing bytes after the menu";
        return std::nullopt;
    }
    return menu;
}

std::optional<MenuTemplate> LoadMenuTemplate(HINSTANCE module, UINT id)
{
    return resources_detail::LoadTyped(module, id, RT_MENU, "menu", DecodeMenuTemplate);
}
