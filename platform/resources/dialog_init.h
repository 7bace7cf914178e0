#pragma once
// Dialog-init resources (RT_DLGINIT, the id of the dialog they fill): the
// strings a dialog's list and combo boxes start with, each as the message that
// adds it (LB_ADDSTRING or CB_ADDSTRING) to the control of that id, in order.
// The window layer sends them when the dialog is made (ExecuteDlgInit).
// Bytes, per entry: WORD control id, WORD message, DWORD length, the UTF-8
// text and its NUL; then WORD 0.

#include "platform/resources/module_resources.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

constexpr UINT RT_DLGINIT = 240;
constexpr std::size_t kMaxDialogInitEntries = 4096;
// The messages an entry may carry: the string-adding messages of list boxes
// and combo boxes (the window layer's LB_ADDSTRING and CB_ADDSTRING).
constexpr UINT kDialogInitListBoxAdd = 0x0180;
constexpr UINT kDialogInitComboBoxAdd = 0x0143;

struct DialogInitEntry {
    UINT controlId = 0;
    UINT message = 0; // kDialogInitListBoxAdd or kDialogInitComboBoxAdd
    std::string text{};
    bool operator==(const DialogInitEntry&) const = default;
};

std::vector<BYTE> EncodeDialogInit(const std::vector<DialogInitEntry>& entries);
// nullopt with *why for bytes that are not a well-formed list: another
// message, a text without its NUL, with a NUL inside or running past the end,
// too many entries, bytes after the end mark.
std::optional<std::vector<DialogInitEntry>> DecodeDialogInit(std::span<const BYTE> bytes, std::string* why);

// The dialog-init list `id` of the module; nullopt with the last error set
// (ERROR_RESOURCE_NAME_NOT_FOUND when the dialog has none, ERROR_RESOURCE_FAILED).
std::optional<std::vector<DialogInitEntry>> LoadDialogInit(HINSTANCE module, UINT id);
