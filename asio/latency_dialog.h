#pragma once
// CLatencyDialog: the ASIO driver's control panel, a modal dialog from the
// driver library's own resources (IDD_ASIOCP in asiodrv.rc) that the host
// opens through controlPanel. It offers the latency choices in a drop-down
// list, shows a help text, and starts the mixer (Mixdesk) for ASIO routing.
// Runs on the host's thread, inside controlPanel.
//
// The dialog finds its object through the pointer handed over with
// WM_INITDIALOG, so any number of panels (one per driver object) can be
// served at once.

#include "platform/os/module.h"
#include "platform/win/core/window_types.h"

#include <span>
#include <vector>

class CLatencyDialog {
  public:
    CLatencyDialog(HWND owner, std::span<const DWORD> choices, size_t initialIndex);

    // Runs the dialog from `resources` (the driver library) owned by the
    // owner window and answers the chosen index: the list's selection when
    // the user pressed OK, else the initial index. When the dialog cannot
    // be made, says so in a message box owned by the owner window and
    // answers the initial index.
    size_t DoModal(HMODULE resources);

  private:
    static INT_PTR LatencyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnMessage(HWND dialog, UINT message, WPARAM wParam);
    void FillList(HWND dialog);
    void TakeSelection(HWND dialog);

    HWND owner_;
    size_t initialIndex_;
    size_t chosenIndex_;
    std::vector<DWORD> choices_;
};
