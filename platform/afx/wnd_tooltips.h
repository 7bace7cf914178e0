#pragma once
// Inside the framework: the tooltip a window keeps for EnableToolTips.

#include "platform/afx/wnd.h"
#include "platform/win/controls/common_controls.h"

struct CWnd::ToolTips {
    ToolTips() = default;
    ToolTips(const ToolTips&) = delete;
    ToolTips& operator=(const ToolTips&) = delete;
    // The tooltip goes with its window's object or window.
    ~ToolTips();

    HWND tooltip = nullptr;
    bool enabled = false;
    // The tool the mouse was last on (lastHit -1: none), as given to the tooltip.
    INT_PTR lastHit = -1;
    TOOLINFO lastTool{};
};
