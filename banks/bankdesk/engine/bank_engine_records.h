#pragma once
// What CBankEngine's sources share: a path record as the engine takes it, a
// text record as the engine fills it, and the raising of a refusal.

#include "banks/bankdesk/engine/cpvosk_exception.h"
#include "platform/card/bankengine/bank_engine_protocol.h"

#include <cstring>
#include <string>

namespace bank_engine_detail {

inline void Raise(DWORD result)
{
    if (result != ZMR_OK) throw CCPVoskException(static_cast<int>(result));
}

// The synthesizer hands a file's path back in a text of kZarnTextCapacity
// bytes, its terminating zero included: a longer path would come back cut
// (and a bank put back from it would be another file), so a load of such a
// file is refused before anything is sent.
inline void RequirePathFits(const std::string& path)
{
    if (path.size() >= kZarnTextCapacity) throw CCPVoskException(BDE_PATH_TOO_LONG);
}

// {length + 1, path, value, 0}.
struct PathRecord {
    explicit PathRecord(const std::string& path, DWORD value = 0)
        : text(path), record{static_cast<DWORD>(path.size() + 1), text.data(), value, 0}
    {
    }
    PathRecord(const PathRecord&) = delete;
    DWORD_PTR Param() { return reinterpret_cast<DWORD_PTR>(&record); }

    std::string text;
    ZarnManagerBuffer record;
};

// {260, a 260-byte buffer (first byte 0), 0, bank}.
struct TextRecord {
    explicit TextRecord(WORD bank = 0) : record{kZarnTextCapacity, text, 0, bank} {}
    TextRecord(const TextRecord&) = delete;
    DWORD_PTR Param() { return reinterpret_cast<DWORD_PTR>(&record); }
    std::string Text() const { return std::string(text, strnlen(text, sizeof text)); }

    char text[kZarnTextCapacity] = {};
    ZarnManagerBuffer record;
};

} // namespace bank_engine_detail
