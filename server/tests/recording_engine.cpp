/*
 * Supplies a fake engine whose function table logs every call and answers a scripted result. Table
 * puts a Recorder in each slot of varimix::EngineTable, specialised on that slot's function type.
 * A call logs the slot and its rendered arguments, writes OutValue or BufferText through the
 * caller's pointers, then returns the value last given to Answer. Recorders reach their engine
 * through a global set by the constructor, so a RecordingEngine must be alive whenever the table
 * is called.
 */
#include "server/tests/recording_engine.h"

#include <cstdio>
#include <cstring>
#include <type_traits>
#include <utility>

namespace varimix_tests {

namespace {

// The engine every Recorder writes to: set by the latest constructor, cleared by any destructor.
RecordingEngine* g_current = nullptr;

// A non-char pointer renders as "&" plus the value it holds on entry, so a WORD* holding 7 gives
// "&7"; a double 0.5 gives "0.5".
template <class T> std::string Render(T value)
{
    if constexpr (std::is_same_v<T, const char*>) {
        return value ? std::string(value) : "null";
    } else if constexpr (std::is_same_v<T, char*>) {
        return "buf";
    } else if constexpr (std::is_pointer_v<T>) {
        return "&" + Render(*value);
    } else if constexpr (std::is_floating_point_v<T>) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return text;
    } else {
        return std::to_string(value);
    }
}

template <std::size_t Slot, class Function> struct Recorder;
// Table matches this on each slot's function pointer type, so Call has exactly that slot's
// parameters and result.
template <std::size_t Slot, class R, class... A> struct Recorder<Slot, R (*)(A...)> {
    static R Call(A... a)
    {
        RecordingEngine& engine = RecordingEngine::Current();
        engine.Record({Slot, {Render(a)...}});
        const std::tuple<A...> args{a...};
        // k numbers the pointer outs written in this call, skipping buffers and const pointers: in
        // slot 5, a WORD* and then an int* get 30005 and -30105.
        int k = 0;
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            (Write<I>(args, k), ...);
        }
        (std::index_sequence_for<A...>{});
        // Every non-void slot casts the one stored answer, so after Answer(1) an HRESULT slot
        // returns 1.
        if constexpr (!std::is_void_v<R>) return static_cast<R>(engine.answer());
    }

    template <std::size_t I> static void Write(const std::tuple<A...>& args, int& k)
    {
        using T = std::tuple_element_t<I, std::tuple<A...>>;
        if constexpr (std::is_same_v<T, char*>) {
            // A buffer is followed by its size.
            int size = std::get<I + 1>(args);
            // The buffer's size must be the next argument; with size 4, slot 5's "text-5" gives n
            // = min(6, 3) = 3 and the buffer holds "tex".
            std::string text = BufferText(Slot);
            if (size > 0) {
                std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(size) - 1);
                std::memcpy(std::get<I>(args), text.data(), n);
                std::get<I>(args)[n] = '\0';
            }
        } else if constexpr (std::is_pointer_v<T> && !std::is_const_v<std::remove_pointer_t<T>>) {
            *std::get<I>(args) = OutValue<std::remove_pointer_t<T>>(Slot, k++);
        }
    }
};

} // namespace

RecordingEngine::RecordingEngine()
{
    g_current = this;
}
RecordingEngine::~RecordingEngine()
{
    g_current = nullptr;
}

RecordingEngine& RecordingEngine::Current()
{
    return *g_current;
}

// Uses no member: the recorders it returns reach whichever engine is current when they are called.
varimix::EngineTable RecordingEngine::Table() const
{
    return []<std::size_t... Slot>(std::index_sequence<Slot...>)
    {
        return varimix::EngineTable{
            &Recorder<Slot, std::tuple_element_t<Slot, varimix::EngineTable>>::Call...};
    }
    (std::make_index_sequence<std::tuple_size_v<varimix::EngineTable>>{});
}

void RecordingEngine::Answer(long long result)
{
    std::lock_guard hold(mutex_);
    answer_ = result;
}

long long RecordingEngine::answer() const
{
    std::lock_guard hold(mutex_);
    return answer_;
}

void RecordingEngine::Record(EngineCall call)
{
    std::lock_guard hold(mutex_);
    calls_.push_back(std::move(call));
}

std::vector<EngineCall> RecordingEngine::TakeCalls()
{
    std::lock_guard hold(mutex_);
    return std::exchange(calls_, {});
}

} // namespace varimix_tests
