#pragma once
// COwnerDrawCombo: the bank manager's drop-down lists, black with each item
// in its own colour (font 3 of the drawing tables), the selected item on
// navy with a focus rectangle. The owners of the variation banks and the
// user presets (owner-drawn without CBS_HASSTRINGS) give each item a
// ComboItemData record as its data; the other lists (synthesizer modes,
// audition bank and preset, controllers) hold plain strings, which are drawn
// in the lists' green. An item's data is read as a record only in a list
// that holds records, so a plain list's data is never taken for one. The
// owners create and free the records; a record outlives its item.

#include "platform/afx/combo_box.h"
#include "platform/gdi/gdi_types.h"

// The data of an item of a list that holds records.
struct ComboItemData {
    const char* text = nullptr; // zero-terminated
    COLORREF colour = 0;        // of the text
};

class COwnerDrawCombo : public CComboBox {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // Draws one item as the Part's rules say (see the source); an item of a
    // plain list, or one without a record, in the lists' green.
    void DrawItem(DRAWITEMSTRUCT* item) override;
    // Every item is 16 pixels high.
    void MeasureItem(MEASUREITEMSTRUCT* item) override;

    // Selects the first item of the whole list whose text begins with
    // `text`, ignoring case (the records' texts in a list of records); the
    // index, or CB_ERR with the selection unchanged when none does.
    int SelectItemText(const char* text);

    // Whether the list's items are records: owner-drawn without CBS_HASSTRINGS.
    bool HoldsRecords() const;
    // An item's text and colour as DrawItem shows them (empty for no item).
    std::string ItemText(int index, ULONG_PTR data) const;
    COLORREF ItemColour(ULONG_PTR data) const;

  protected:
    // The whole client area black.
    BOOL OnEraseBkgnd(HDC dc);
};
