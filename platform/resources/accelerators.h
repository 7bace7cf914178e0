#pragma once
// Accelerator tables (RT_ACCELERATOR). LoadAccelerators hands out one handle
// per table and module, kept for the life of the process as the table's data
// is; the window layer's TranslateAccelerator reads it with
// CopyAcceleratorTable.

#include "platform/resources/module_resources.h"

#include <optional>
#include <span>
#include <vector>

// Flags of an accelerator.
constexpr BYTE FVIRTKEY = 0x01;  // key is a virtual-key code, else a character
constexpr BYTE FNOINVERT = 0x02; // the menu item is not highlighted
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
    BYTE fVirt = 0;
    WORD key = 0;
    WORD cmd = 0;
    bool operator==(const ACCEL&) const = default;
};

using HACCEL = struct AcceleratorTableHandle*;

constexpr std::size_t kMaxAccelerators = 1024;

std::vector<BYTE> EncodeAccelerators(std::span<const ACCEL> table);
// nullopt with *why for bytes that are not a table within the cap.
std::optional<std::vector<ACCEL>> DecodeAccelerators(std::span<const BYTE> bytes, std::string* why);

// Accelerator table `id` of the module; nullptr with the last error set
// (ERROR_RESOURCE_NAME_NOT_FOUND, ERROR_RESOURCE_FAILED).
HACCEL LoadAccelerators(HINSTANCE module, UINT id);

// Copies up to `capacity` entries of the table into `out` and returns how
// many it copied; with out == nullptr, the number of entries. 0 with
// ERROR_INVALID_HANDLE for an unknown handle.
int CopyAcceleratorTable(HACCEL table, ACCEL* out, int capacity);
