#pragma once
// COwnerDrawMenuItem: the record behind one owner-drawn menu item of the
// mixer (CQorOwnerDrawMenu makes them). It keeps the item's text as the menu
// held it (with its '&' markers, a tab and the accelerator text), a table
// font, the item's position in its menu, whether it is a title of a menu bar,
// and the skin picture that lies behind it. The owning window hands it
// WM_MEASUREITEM and WM_DRAWITEM (control id 0) through the structure's item
// data; FromItemData finds the record, and answers nullptr for item data
// that is no live record, so a stray or stale value is never used.
// User-interface thread only.

#include "controls/dib.h"
#include "controls/skin_layout.h"
#include "platform/afx/dc.h"
#include "platform/win/menus/menu.h"

#include <string_view>

class COwnerDrawMenuItem {
  public:
    // The longest text a record keeps, in bytes (longer texts are cut at a
    // character boundary).
    static constexpr int kMaxText = 127;
    // Every record draws in this table font.
    static constexpr int kFont = FontArial14;

    COwnerDrawMenuItem();
    virtual ~COwnerDrawMenuItem();
    COwnerDrawMenuItem(const COwnerDrawMenuItem&) = delete;
    COwnerDrawMenuItem& operator=(const COwnerDrawMenuItem&) = delete;

    // The record a menu item carries as its data; nullptr when the data is
    // 0 or anything but a live record.
    static COwnerDrawMenuItem* FromItemData(ULONG_PTR data);
    ULONG_PTR AsItemData() const { return reinterpret_cast<ULONG_PTR>(this); }

    // The skin and the point of it that lies behind the item; nullptr: a
    // plain light grey background.
    void SetSkin(CDib* skin, int skinX, int skinY);
    void SetText(std::string_view text);
    void SetFont(int font) { font_ = static_cast<WORD>(font); }
    void SetPosition(int position) { position_ = static_cast<WORD>(position); }
    void SetMenuBar(BOOL menuBar) { menuBar_ = menuBar; }

    const char* Text() const { return text_; }
    int Font() const { return font_; }
    int Position() const { return position_; }
    BOOL IsMenuBarItem() const { return menuBar_; }

    // The item's size from its whole text in its font on the DC: a popup
    // item is the text's extent + 30 wide, a menu-bar title its extent - 8;
    // both the extent + 6 high. A separator (empty text) is 2 high, a popup
    // separator 30 wide, a bar separator keeps the proposed width.
    void Measure(MEASUREITEMSTRUCT* item, CDC* dc) const;
    // Paints the item as the structure asks: a separator as an etched line
    // at its top; otherwise the whole item (ODA_DRAWENTIRE) and the
    // selection (ODA_SELECT) as a sunken edge around it. Nothing when the
    // structure names no menu. The DC is left as it was found.
    void Draw(const DRAWITEMSTRUCT* item) const;
    // Background, text and check mark of the item in that state (ODS_*).
    void DrawBody(CRect rect, UINT itemState, CDC* dc) const;
    // The skin from the skin point, cut to the rectangle's size, at the
    // rectangle; nothing without a skin.
    void DrawSkinBackground(CRect rect, CDC* dc) const;

  private:
    void DrawParts(CDC* dc, CRect rect, std::string_view left, std::string_view right) const;

    WORD font_ = kFont;
    char text_[kMaxText + 1] = {};
    WORD position_ = 0;
    BOOL menuBar_ = FALSE;
    CDib* skin_ = nullptr;
    int skinX_ = 0;
    int skinY_ = 0;
};
