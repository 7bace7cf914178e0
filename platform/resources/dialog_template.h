#pragma once
// Dialog templates (RT_DIALOG): a dialog's frame and its controls in dialog
// units, from which the window layer creates the dialog. An extended template
// (a script's DIALOGEX) also carries context help ids, for the dialog and for
// each control, and the weight, italic flag and character set of its font;
// it is stored behind the words 1, 0xFFFF, which no plain template starts
// with (its first field is the style, never 0xFFFF0001).

#include "platform/base/wide.h"
#include "platform/resources/module_resources.h"

#include <optional>
#include <span>
#include <vector>

struct DialogItemTemplate {
    WString className{}; // "BUTTON", "EDIT", "STATIC", "LISTBOX", "COMBOBOX", ... or a registered class
    WString text{};
    UINT id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    SHORT x = 0, y = 0, cx = 0, cy = 0; // dialog units
    DWORD helpId = 0;                   // extended templates only: the control's context help id
    bool operator==(const DialogItemTemplate&) const = default;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    SHORT x = 0, y = 0, cx = 0, cy = 0; // dialog units
    WString caption{};
    WString className{};    // empty: the standard dialog class
    UINT menuId = 0;        // 0: no menu
    WORD fontPointSize = 0; // 0: no font given (the system font)
    WString fontFace{};
    std::vector<DialogItemTemplate> items{};
    // An extended template: the fields below and the controls' help ids count.
    bool extended = false;
    DWORD helpId = 0;     // the dialog's context help id
    WORD fontWeight = 0;  // 0: normal (FW_NORMAL)
    bool fontItalic = false;
    BYTE fontCharset = 1; // DEFAULT_CHARSET
    bool operator==(const DialogTemplate&) const = default;
};

constexpr std::size_t kMaxDialogItems = 1024;

std::vector<BYTE> EncodeDialogTemplate(const DialogTemplate& dialog);
// nullopt with *why for bytes that are not a well-formed dialog within the cap.
std::optional<DialogTemplate> DecodeDialogTemplate(std::span<const BYTE> bytes, std::string* why);

// Dialog template `id` of the module; nullopt with the last error set
// (ERROR_RESOURCE_NAME_NOT_FOUND, ERROR_RESOURCE_FAILED).
std::optional<DialogTemplate> LoadDialogTemplate(HINSTANCE module, UINT id);
