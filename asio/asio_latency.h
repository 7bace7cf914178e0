#pragma once
// The ASIO driver's one setting, its buffer latency in milliseconds: kept in
// the registry under the driver's ASIO key (HKEY_LOCAL_MACHINE
// "SOFTWARE\ASIO\Qor Zarn ASIO", value "Latency", REG_DWORD), read when a
// driver object is made, sent to the card driver when an instance opens, and
// changed by the user in the control panel (latency_dialog.h).

#include "platform/base/types.h"

#include <array>
#include <cstddef>

constexpr const char* kAsioDriverKey = "SOFTWARE\\ASIO\\Qor Zarn ASIO";
constexpr const char* kAsioLatencyValue = "Latency";
constexpr DWORD kAsioDefaultLatencyMs = 40;

// The choices the control panel offers, in its list's order.
constexpr std::array<DWORD, 11> kAsioLatencyChoices{8, 9, 10, 15, 20, 25, 30, 35, 40, 50, 60};
// The entry shown when the latency is none of the choices (10 ms).
constexpr size_t kAsioFallbackLatencyIndex = 2;

// The index of `ms` among the choices, or kAsioFallbackLatencyIndex.
size_t AsioLatencyIndexOf(DWORD ms);

// Opens the key with all access, creating it when missing, and answers
// "Latency" when it is a REG_DWORD; kAsioDefaultLatencyMs otherwise, and
// when the key cannot be opened. Any number is taken, also one that is none
// of the choices.
DWORD ReadLatencySetting();

// Writes "Latency" as a REG_DWORD under the key, creating it when missing;
// false (nothing written) when the key cannot be opened or written.
bool WriteLatencySetting(DWORD ms);
