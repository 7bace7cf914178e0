/*
 * Shows a modal dialog, built from a template in the given module, that lists latency choices in a
 * drop-down and returns the index the user settled on. DoModal hands `this` to DialogBoxParam, and
 * the static procedure saves it in the dialog's user slot on WM_INITDIALOG. The procedure then
 * forwards every later message to OnMessage, which fills the list at start and handles the
 * buttons. chosenIndex_ changes only when OK finds a valid selection, so Cancel or closing the
 * window answers the previous choice.
 */
#include "asio/latency_dialog.h"

#include "asio/asiodrv_ids.h"
#include "asio/mixdesk_launch.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/core/window.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/dialogs/dialogs.h"

#include <string>

namespace {

constexpr const char* kCannotOpen = "Qor Zarn ASIO: Error launching control panel.";
constexpr const char* kCaption = "Qor Zarn ASIO";
constexpr const char* kHelpCaption = "Qor Zarn ASIO Help";
constexpr const char* kHelpText =
    "This dialog box sets the Qor Zarn ASIO driver audio latency, which corresponds to the size of the audio "
    "buffers being passed from the driver to the ASIO client. The smaller the latency time, the smaller "
    "those "
    "buffers become, but the more CPU intensive the Zarn ASIO driver becomes. Setting the latency too small "
    "might cause audio artifacts. The minimum possible latency time is dependent on your system "
    "configuration "
    "and on what programs you have running. For control of ASIO audio routing, Launch Mixdesk. Mixdesk may "
    "be "
    "used to route ASIO Outputs to Zarn Hardware effects, and select points in the Zarn Effects Engine as "
    "ASIO "
    "inputs.";

} // namespace

CLatencyDialog::CLatencyDialog(HWND owner, std::span<const DWORD> choices, size_t initialIndex)
    : owner_(owner), initialIndex_(initialIndex), chosenIndex_(initialIndex),
      choices_(choices.begin(), choices.end())
{
}

size_t CLatencyDialog::DoModal(HMODULE resources)
{
    // Returns only once EndDialog has run. Its result of 0 carries nothing: the choice travels in
    // chosenIndex_, and -1 means the dialog could not be created.
    INT_PTR result = DialogBoxParam(resources, IDD_ASIOCP, owner_, &CLatencyDialog::LatencyDialogProc,
                                    reinterpret_cast<LPARAM>(this));
    if (result == -1) {
        MessageBox(owner_, kCannotOpen, kCaption, MB_OK);
        // chosenIndex_ is not reset between runs, so without this a failed run would answer the
        // choice of an earlier successful run.
        chosenIndex_ = initialIndex_;
    }
    return chosenIndex_;
}

INT_PTR CLatencyDialog::LatencyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages that arrive before WM_INITDIALOG find an empty slot and get FALSE, the default
    // handling.
    if (message == WM_INITDIALOG) SetWindowLongPtr(dialog, DWLP_USER, lParam);
    auto* self = reinterpret_cast<CLatencyDialog*>(GetWindowLongPtr(dialog, DWLP_USER));
    return self ? self->OnMessage(dialog, message, wParam) : FALSE;
}

void CLatencyDialog::FillList(HWND dialog)
{
    // Insert position i matches choices_[i], which TakeSelection relies on: choices {10, 20, 40}
    // show as "10", "20", "40" at positions 0 to 2.
    for (size_t i = 0; i < choices_.size(); ++i) {
        std::string text = std::to_string(choices_[i]);
        SendDlgItemMessage(dialog, IDC_ASIOCP_LATENCY, CB_INSERTSTRING, i,
                           reinterpret_cast<LPARAM>(text.c_str()));
    }
    // The list starts on the current choice, so a second DoModal on the same object opens on the
    // last accepted value.
    SendDlgItemMessage(dialog, IDC_ASIOCP_LATENCY, CB_SETCURSEL, chosenIndex_, 0);
}

void CLatencyDialog::TakeSelection(HWND dialog)
{
    LRESULT selected = SendDlgItemMessage(dialog, IDC_ASIOCP_LATENCY, CB_GETCURSEL, 0, 0);
    // No selection (CB_ERR) keeps what was there.
    if (selected >= 0 && static_cast<size_t>(selected) < choices_.size())
        chosenIndex_ = static_cast<size_t>(selected);
}

INT_PTR CLatencyDialog::OnMessage(HWND dialog, UINT message, WPARAM wParam)
{
    if (message == WM_INITDIALOG) {
        FillList(dialog);
        return TRUE;
    }
    // FALSE lets the system's default dialog handling take every other message.
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wParam)) {
    case IDC_ASIOCP_OK:
        TakeSelection(dialog);
        EndDialog(dialog, 0);
        break;
    case IDC_ASIOCP_CANCEL:
        EndDialog(dialog, 0);
        break;
    case IDC_ASIOCP_HELP:
        MessageBox(dialog, kHelpText, kHelpCaption, MB_OK);
        break;
    case IDC_ASIOCP_LAUNCH_MIXDESK:
        LaunchMixdesk(); // the dialog stays open
        break;
    default:
        break;
    }
    return TRUE;
}
