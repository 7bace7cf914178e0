/*
 * Keeps two lookups from window handles to CWnd objects. The permanent one is process-wide,
 * guarded by a single mutex, and lets each handle be linked only once. The temporary one is per
 * thread and makes wrapper objects on demand; dropping a wrapper detaches it and leaves the window
 * alone.
 */
#include "platform/afx/handle_map.h"

#include "platform/afx/wnd.h"
#include "platform/win/core/window.h"

#include <map>
#include <memory>
#include <mutex>

namespace afx_detail {
namespace {

struct HandleMap {
    std::mutex mutex;
    std::map<HWND, CWnd*> objects;
};

HandleMap& Permanent()
{
    static HandleMap map;
    return map;
}

// A temporary object only wraps the handle: it never owns the window.
class TemporaryWnd : public CWnd {
  public:
    ~TemporaryWnd() override { Detach(); }
};

thread_local std::map<HWND, std::unique_ptr<TemporaryWnd>> t_temporary;

} // namespace

CWnd* PermanentObject(HWND hwnd)
{
    HandleMap& map = Permanent();
    std::lock_guard lock(map.mutex);
    auto found = map.objects.find(hwnd);
    return found == map.objects.end() ? nullptr : found->second;
}

bool LinkObject(HWND hwnd, CWnd* object)
{
    HandleMap& map = Permanent();
    std::lock_guard lock(map.mutex);
    // emplace fails on a handle already present, and the first object stays linked.
    return map.objects.emplace(hwnd, object).second;
}

void UnlinkObject(HWND hwnd)
{
    HandleMap& map = Permanent();
    std::lock_guard lock(map.mutex);
    map.objects.erase(hwnd);
}

CWnd* TemporaryObject(HWND hwnd)
{
    auto found = t_temporary.find(hwnd);
    if (found != t_temporary.end()) {
        // A cached wrapper is reused only while it still holds the same handle; otherwise it is
        // replaced.
        if (found->second->GetSafeHwnd() == hwnd) return found->second.get();
        t_temporary.erase(found);
    }
    auto object = std::make_unique<TemporaryWnd>();
    // A temporary object is not in the permanent map: it wraps the handle only.
    object->AttachTemporary(hwnd);
    CWnd* result = object.get();
    t_temporary.emplace(hwnd, std::move(object));
    return result;
}

void DropTemporaryObjects()
{
    // Clearing destroys each wrapper, and each one detaches from its window as it goes.
    t_temporary.clear();
}

} // namespace afx_detail
