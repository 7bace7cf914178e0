#pragma once
// The card libraries' call log, for tests: every call of a Cardhrm, Cardsrm
// or Cardvxc function made in this process, in order, with its arguments and
// its result. Pointer arguments are left out (their sizes and counts are
// kept); a pointer result is logged as 1 when set and 0 when null.
//
// Calls are recorded only while a CardCallRecording lives: a test that reads
// the log makes one, and a program that makes none (the engine server and
// every other product) records nothing and spends nothing on it. The log
// keeps the newest kCardCallLogLimit calls. Thread-safe.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CardCall {
    std::string function;           // e.g. "mxrSetControlValue"
    std::vector<std::int64_t> args; // 32-bit arguments, signed ones keep their sign
    std::int64_t result = 0;

    // "mxrSetControlValue(0x5A4D0001, 12, 43794) -> 0": handles in hex, the rest in decimal.
    std::string ToString() const;
    bool operator==(const CardCall&) const = default;
};

constexpr std::size_t kCardCallLogLimit = 65536;

// Card calls are recorded while at least one of these lives (any thread).
class CardCallRecording {
  public:
    CardCallRecording();
    ~CardCallRecording();
    CardCallRecording(const CardCallRecording&) = delete;
    CardCallRecording& operator=(const CardCallRecording&) = delete;
};

// Whether card calls are being recorded now.
bool CardCallLogRecording();

// The calls logged so far, oldest first.
std::vector<CardCall> CardCallLog();

// The logged calls of one function, oldest first.
std::vector<CardCall> CardCallLogOf(const std::string& function);

// Forgets every logged call.
void CardCallLogClear();

// Used by the card libraries: records the call while a recording lives.
void CardCallLogAdd(CardCall call);
