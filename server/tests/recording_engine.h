#pragma once
// A recording engine: a table of functions with the engine's own signatures
// (one per IZarnVarimix slot) that writes down each call (slot and arguments
// as text) and answers a scripted result. Pointers it receives are written:
// the k-th pointer argument of a call gets OutValue<T>(slot, k), a char
// buffer (followed by its size) gets BufferText(slot).
//
// Arguments as text: numbers in decimal (doubles as %g), texts as they are
// ("null" for none), a char buffer as "buf", any other pointer as "&" and
// the value it held on entry.

#include "server/object/varimix_engine.h"

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace varimix_tests {

struct EngineCall {
    std::size_t slot;
    std::vector<std::string> args;
    bool operator==(const EngineCall&) const = default;
};

template <class T> T OutValue(std::size_t slot, int k)
{
    if constexpr (std::is_floating_point_v<T>)
        return static_cast<T>(slot) + k + 0.25;
    else if constexpr (std::is_signed_v<T>)
        return static_cast<T>(-(30000 + 100 * k + static_cast<int>(slot)));
    else
        return static_cast<T>(30000 + 100 * k + slot);
}

inline std::string BufferText(std::size_t slot)
{
    return "text-" + std::to_string(slot);
}

class RecordingEngine {
  public:
    RecordingEngine();
    ~RecordingEngine();

    varimix::EngineTable Table() const;

    // The result the next calls answer (cast to the function's result type).
    void Answer(long long result);
    std::vector<EngineCall> TakeCalls();

    // Used by the recorders.
    static RecordingEngine& Current();
    void Record(EngineCall call);
    long long answer() const;

  private:
    mutable std::mutex mutex_;
    std::vector<EngineCall> calls_;
    long long answer_ = 0;
};

} // namespace varimix_tests
