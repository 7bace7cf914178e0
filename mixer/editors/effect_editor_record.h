#pragma once
// One record per effect editor: everything the shared panel mechanism
// (effect_panel_view.h) needs to build, draw and drive an editor. The knob
// and display tables are the ones the skin generator draws the panels around
// (mixer/mixtext/editor_layout.h); the record adds what only the program
// needs: labels, toggle buttons, presets and the help topic.
//
// Adding an editor: write its record as a constant in its own source file,
// derive its view from CEffectPanelView passing the record, and register the
// view class by the name CEffectsFrameWnd creates for its effect
// (effects_frame_wnd.h, kEditorViewClassNames). An editor that differs from
// the mechanism overrides the panel's virtual steps.
// Plain constants only.

#include "mixer/mixtext/editor_layout.h"

#include "controls/skin_layout.h"
#include "platform/base/types.h"

#include <span>

// A text drawn by the view over its panel (font 2): from the resource
// library (textId) or a literal (text, for the compressor's scale figures).
// With a wrap box, the text is word-wrapped and centred vertically in it;
// otherwise it is drawn in one line from (x, y).
struct EditorLabel {
    int textId = 0;
    const char* text = nullptr;
    int x = 0;
    int y = 0;
    int color = ColorBlack;
    SkinRect wrap{0, 0, 0, 0};
    constexpr bool Wraps() const { return wrap.right > wrap.left; }
};

// A two-way choice parameter shown as a skin toggle switch, written straight
// to the engine (no parameter object models it).
struct EditorToggle {
    int x;
    int y;
    UINT command;
    WORD parameter;
};

// The built-in presets: submenu `submenu` of the presets menu, whose items
// carry the commands firstCommand, firstCommand + 1, ... One row of values
// per preset, written in the order of `order` (the engine parameters).
struct EditorPresets {
    int submenu = 0;
    UINT firstCommand = 0;
    std::span<const WORD> order;
    std::span<const double> values; // rows x order.size(), row by row

    constexpr int RowCount() const
    {
        return order.empty() ? 0 : static_cast<int>(values.size() / order.size());
    }
    constexpr bool Holds(UINT command) const
    {
        return command >= firstCommand && command < firstCommand + static_cast<UINT>(RowCount());
    }
    // The value of the parameter at position `column` of `order` in row `row`.
    constexpr double Value(int row, int column) const { return values[row * order.size() + column]; }
};

struct EffectEditorRecord {
    WORD effect;
    SkinPoint panelOrigin; // where the panel picture starts in the skin
    std::span<const EditorKnob> knobs;
    std::span<const EditorDisplay> displays;
    std::span<const EditorLabel> labels;
    std::span<const EditorToggle> toggles;
    EditorPresets presets;
    DWORD helpContext;
    int displayFont = FontSmall10;  // the value displays' font
    DWORD extraExStyle = 0;         // added to the view's window
};
