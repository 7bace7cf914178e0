#pragma once
// What the synthesizer's tests share: small banks and samples written by
// code, the loaded bank engine's entry point, and the card's synthesizer
// set up with factory banks of the test's own.

#include "platform/card/bankengine/bank_engine_protocol.h"

#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

namespace synth_fixture {

struct PresetRow {
    std::string name;
    WORD bank = 0;
    WORD preset = 0;
};

// A SoundFont 2 bank whose presets each play one sample of `points` points.
std::string BankBytes(const std::vector<PresetRow>& presets, std::size_t points = 100, bool rom = false);

// A 16-bit PCM WAVE file of `frames` frames and `channels` channels.
std::string WaveBytes(std::uint32_t frames, std::uint16_t channels = 1);

// Writes bytes to a file of the test's own folder; its absolute path.
std::string WriteTestFile(const std::string& name, const std::string& bytes);

// Puts bytes into the system folder as factory bank `name`.
void WriteFactoryBank(const char* name, const std::string& bytes);

// The entry point of the bank engine loaded from the install folder.
VirUrevManagerProc Entry();

// A parameter as the entry point takes it: a pointer or a number.
template <class T> DWORD_PTR Param(T value)
{
    if constexpr (std::is_pointer_v<T>) return reinterpret_cast<DWORD_PTR>(value);
    else return static_cast<DWORD_PTR>(value);
}

// A call through the entry point.
template <class A, class B> DWORD Call(DWORD handle, DWORD message, A p1, B p2)
{
    return Entry()(handle, message, Param(p1), Param(p2));
}

// An engine handle opened on device 0 (0 when the open failed).
DWORD OpenEngine(DWORD device = 0);

// A buffer that carries a path, and one that receives a text.
struct PathBuffer {
    explicit PathBuffer(const std::string& path, DWORD value = 0)
        : text(path), record{static_cast<DWORD>(path.size() + 1), text.data(), value, 0}
    {
    }
    std::string text;
    ZarnManagerBuffer record;
};
struct TextBuffer {
    explicit TextBuffer(WORD bank = 0) : record{kZarnTextCapacity, text, 0, bank} {}
    char text[kZarnTextCapacity] = {};
    ZarnManagerBuffer record;
};

} // namespace synth_fixture
