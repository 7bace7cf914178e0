// The library's menus have the shape the mixer's windows rely on: the
// submenus they track by index, the items they find by position, and the
// commands their windows handle.

#include "mixer/mixtext/tests/mixtext_module.h"
#include "platform/resources/menu_template.h"

#include <functional>
#include <set>
#include <vector>

namespace {

using Items = std::vector<MenuTemplateItem>;

// Every command id below the items, at any depth.
void Commands(const Items& items, std::set<UINT>& out)
{
    for (const MenuTemplateItem& item : items) {
        if (item.IsPopup())
            Commands(item.children, out);
        else if (!item.separator)
            out.insert(item.id);
    }
}

std::vector<UINT> IdsAt(const Items& items)
{
    std::vector<UINT> out;
    for (const MenuTemplateItem& item : items)
        out.push_back(item.id);
    return out;
}

class MixtextMenus : public MixtextTest {
  protected:
    // Submenu `index` of menu `id` (its popup entries in order).
    Items Submenu(UINT id, std::size_t index)
    {
        auto menu = LoadMenuTemplate(Module(), id);
        EXPECT_TRUE(menu.has_value()) << "menu " << id;
        if (!menu || index >= menu->items.size() || !menu->items[index].IsPopup()) {
            ADD_FAILURE() << "menu " << id << " has no submenu " << index;
            return {};
        }
        return menu->items[index].children;
    }
    void ExpectCommands(const Items& items, std::initializer_list<UINT> ids, UINT menu)
    {
        std::set<UINT> all;
        Commands(items, all);
        for (UINT id : ids)
            EXPECT_TRUE(all.count(id)) << "menu " << menu << " lacks command " << id;
    }
};

TEST_F(MixtextMenus, TheMainMenuOffersTheProgramsCommands)
{
    auto menu = LoadMenuTemplate(Module(), 128);
    ASSERT_TRUE(menu.has_value());
    for (const MenuTemplateItem& item : menu->items)
        EXPECT_TRUE(item.IsPopup()) << WideToUtf8(item.text);
    ExpectCommands(menu->items, {57601, 57603, 57604, 61449, 32774, 32773, 32775, 32776, 32777,
                                 32779, 32781, 32792, 32794, 32796, 61440, 61441, 61442, 61444,
                                 61445, 61446, 61447, 61448, 33050, 33051, 33052, 33053, 57664},
                   128);
}

TEST_F(MixtextMenus, PopupMenusHaveTheirItemsWhereTheWindowsLookForThem)
{
    // The command panel's view options: no submenu at position 8 (the view
    // annotates a submenu there in the record menu only).
    const Items view = Submenu(4280, 0);
    ExpectCommands(view, {32872, 32873, 32874, 32889, 32890, 32882}, 4280);
    EXPECT_TRUE(view.size() <= 8 || !view[8].IsPopup());

    // The record source menu and its record output submenu.
    const Items record = Submenu(197, 0);
    ExpectCommands(record,
                   {32808, 32810, 32811, 32812, 32813, 32814, 33032, 33033, 33034, 33035, 33036, 33037,
                    33038, 33039, 33040, 33041, 33042, 33043, 33044, 33045, 33046, 33061, 33062, 32879},
                   197);
    ASSERT_GT(record.size(), 8u);
    ASSERT_TRUE(record[8].IsPopup());
    ASSERT_GT(record[8].children.size(), 1u);
    ASSERT_TRUE(record[8].children[1].IsPopup());
    EXPECT_EQ(IdsAt(record[8].children[1].children), (std::vector<UINT>{33063, 33064, 33065, 33066}));

    // A mono strip's inputs at positions 0-3.
    const Items mono = Submenu(157, 0);
    ASSERT_GE(mono.size(), 4u);
    EXPECT_EQ(IdsAt(Items(mono.begin(), mono.begin() + 4)), (std::vector<UINT>{32825, 32826, 32827, 32828}));
    ExpectCommands(mono, {33047, 32800, 32876}, 157);
    ExpectCommands(Submenu(189, 0), {33047}, 189);

    // A digital strip's pairs at positions 0 and 1, a user strip's sources,
    // a digital pair's source.
    const Items digital = Submenu(194, 0);
    ASSERT_GE(digital.size(), 2u);
    EXPECT_EQ(digital[0].id, 32802u);
    EXPECT_EQ(digital[1].id, 32804u);
    ExpectCommands(digital, {33047, 32806, 32878}, 194);
    const Items user = Submenu(194, 1);
    ExpectCommands(user, {33047, 32835, 32987, 32983, 32984, 32985, 32986}, 194);
    std::vector<std::vector<UINT>> channelMenus;
    for (const MenuTemplateItem& item : user)
        if (item.IsPopup()) channelMenus.push_back(IdsAt(item.children));
    ASSERT_EQ(channelMenus.size(), 3u);
    for (int device = 0; device < 2; ++device) {
        ASSERT_EQ(channelMenus[device].size(), 19u) << device; // the strip tells the devices by 19 items
        for (UINT channel = 0; channel < 16; ++channel)
            EXPECT_EQ(channelMenus[device][channel], 32840 + 16 * device + channel);
    }
    EXPECT_EQ(channelMenus[2], (std::vector<UINT>{33055, 33056, 33057, 33058, 33059, 33060}));
    EXPECT_NE(user.size(), 19u);
    EXPECT_NE(user.size(), 6u);
    ExpectCommands(Submenu(194, 2), {32837, 32838, 32839, 32877}, 194);

    // The stereo mix's output pairs at positions 0-5.
    const Items stereo = Submenu(195, 0);
    ASSERT_GE(stereo.size(), 6u);
    EXPECT_EQ(IdsAt(Items(stereo.begin(), stereo.begin() + 6)),
              (std::vector<UINT>{32786, 32788, 33068, 33069, 32787, 33067}));
    ExpectCommands(stereo, {32790, 33031, 32881}, 195);

    // An aux bus's send: the effects in effect order (also the insert
    // popup's add menu), the output pairs in the stereo mix's order.
    const Items send = Submenu(196, 0);
    ASSERT_GE(send.size(), 2u);
    ASSERT_TRUE(send[0].IsPopup());
    ASSERT_TRUE(send[1].IsPopup());
    EXPECT_EQ(IdsAt(send[0].children),
              (std::vector<UINT>{32789, 32791, 32820, 32793, 32822, 32823, 32824, 61450, 61451, 61452, 61455,
                                 61456, 61453, 61454, 61457, 61458}));
    EXPECT_EQ(IdsAt(send[1].children), (std::vector<UINT>{32795, 32798, 33071, 33072, 32797, 33070}));
    ExpectCommands(send, {32799, 32836, 33030, 32884}, 196);

    // An aux bus's return: the input pairs at positions 0-3.
    const Items ret = Submenu(198, 0);
    ASSERT_GE(ret.size(), 4u);
    EXPECT_EQ(IdsAt(Items(ret.begin(), ret.begin() + 4)), (std::vector<UINT>{32801, 32803, 32805, 32807}));
    ExpectCommands(ret, {32809, 32883}, 198);

    ExpectCommands(Submenu(4110, 0), {32829, 32880}, 4110);
}

TEST_F(MixtextMenus, EachEditorsPresetsAreItsSubmenuInCommandOrder)
{
    struct Presets {
        UINT first;
        std::size_t count;
    } const editors[8] = {{32989, 25}, {32911, 7}, {32919, 9},  {32929, 11},
                          {33014, 16}, {32940, 9}, {32949, 18}, {32967, 16}};
    auto menu = LoadMenuTemplate(Module(), 4320);
    ASSERT_TRUE(menu.has_value());
    ASSERT_EQ(menu->items.size(), 8u);
    for (std::size_t sub = 0; sub < 8; ++sub) {
        const Items& items = menu->items[sub].children;
        ASSERT_EQ(items.size(), editors[sub].count) << sub;
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].id, editors[sub].first + i) << sub;
            EXPECT_FALSE(items[i].text.empty()) << sub;
        }
    }
}

TEST_F(MixtextMenus, ItemTextsFitTheOwnerDrawnRecords)
{
    // An owner-drawn item keeps at most 127 characters of its text.
    for (UINT id : {128, 157, 189, 194, 195, 196, 197, 198, 4110, 4280, 4320}) {
        auto menu = LoadMenuTemplate(Module(), id);
        ASSERT_TRUE(menu.has_value()) << id;
        std::function<void(const Items&)> walk = [&](const Items& items) {
            for (const MenuTemplateItem& item : items) {
                EXPECT_LE(item.text.size(), 127u) << id;
                walk(item.children);
            }
        };
        walk(menu->items);
    }
}

} // namespace
