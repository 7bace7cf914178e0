// Waiting on events, mutexes and threads. A waiter checks its objects and
// sleeps on one wake word until something is announced there: the object's
// own word for a single object, the shared word of the objects' domain for
// several. Objects from different domains, or objects that can change
// silently (named mutexes), make the sleep end every kPollSliceMs as well.

#include "platform/os/kernel_object.h"
#include "platform/os/sync.h"

#include <chrono>
#include <vector>

namespace os_detail {
namespace {

constexpr int kPollSliceMs = 20;

using Clock = std::chrono::steady_clock;

// Takes the lowest signalled object (any) or all of them (all); the index
// taken, 0 for all, or -1.
int TryTakeObjects(const std::vector<std::shared_ptr<Waitable>>& objects, bool all)
{
    if (!all) {
        for (size_t i = 0; i < objects.size(); ++i)
            if (objects[i]->TryTake()) return static_cast<int>(i);
        return -1;
    }
    for (auto& o : objects)
        if (!o->IsSignalled()) return -1;
    for (size_t i = 0; i < objects.size(); ++i) {
        if (!objects[i]->TryTake()) {
            while (i-- > 0)
                objects[i]->GiveBack();
            return -1;
        }
    }
    return 0;
}

DWORD WaitObjects(const std::vector<std::shared_ptr<Waitable>>& objects, bool all, DWORD ms)
{
    bool single = objects.size() == 1 && !objects[0]->NeedsPolling();
    WakeWord& word = single ? objects[0]->OwnWord() : objects[0]->Domain().Word();
    bool poll = false;
    for (auto& o : objects)
        poll = poll || o->NeedsPolling() || &o->Domain() != &objects[0]->Domain();

    const bool forever = ms == INFINITE;
    const auto deadline = Clock::now() + std::chrono::milliseconds(forever ? 0 : ms);
    WaiterScope waiter(word);
    for (;;) {
        std::uint32_t seen = waiter.Snapshot();
        int taken = TryTakeObjects(objects, all);
        if (taken >= 0) return WAIT_OBJECT_0 + static_cast<DWORD>(taken);

        int sleepMs = -1;
        if (!forever) {
            auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) return WAIT_TIMEOUT;
            sleepMs = static_cast<int>(std::min<long long>(left, 1 << 30));
        }
        if (poll && (sleepMs < 0 || sleepMs > kPollSliceMs)) sleepMs = kPollSliceMs;
        waiter.Sleep(seen, sleepMs);
    }
}

// The waitable objects of the handles, or an empty vector when one is not.
std::vector<std::shared_ptr<Waitable>> WaitablesOf(const HANDLE* handles, DWORD count)
{
    std::vector<std::shared_ptr<Waitable>> objects;
    objects.reserve(count);
    for (DWORD i = 0; i < count; ++i) {
        auto o = FindHandleOf<Waitable>(handles[i]);
        if (!o) return {};
        objects.push_back(std::move(o));
    }
    return objects;
}

}  // namespace
}  // namespace os_detail

using namespace os_detail;

DWORD WaitForSingleObject(HANDLE handle, DWORD ms) { return WaitForMultipleObjects(1, &handle, FALSE, ms); }

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms)
{
    if (count == 0 || count > MAXIMUM_WAIT_OBJECTS || !handles) return Fail(ERROR_INVALID_PARAMETER, WAIT_FAILED);
    auto objects = WaitablesOf(handles, count);
    if (objects.empty()) return Fail(ERROR_INVALID_HANDLE, WAIT_FAILED);
    if (waitAll) {
        for (size_t i = 0; i < objects.size(); ++i)
            for (size_t j = i + 1; j < objects.size(); ++j)
                if (objects[i] == objects[j]) return Fail(ERROR_INVALID_PARAMETER, WAIT_FAILED);
    }
    return WaitObjects(objects, waitAll != FALSE, ms);
}
