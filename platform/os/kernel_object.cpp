#include "platform/os/kernel_object.h"

#include "platform/os/errors.h"
#include "platform/os/handle.h"
#include "platform/os/places.h"
#include "platform/os/safe_open.h"

#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>
#include <utility>

namespace os_detail {
namespace {

struct HandleTable {
    std::mutex lock;
    std::unordered_map<HANDLE, std::shared_ptr<KernelObject>> objects;
};

HandleTable& Handles()
{
    static HandleTable* table = new HandleTable;  // outlives every static destructor
    return *table;
}

class LocalDomain : public WakeDomain {
public:
    LocalDomain() { word_ = &local_; }

private:
    WakeWord local_ {};
};

class SharedDomain : public WakeDomain {
public:
    static constexpr size_t kSize = 4096;
    explicit SharedDomain(void* map) { word_ = static_cast<WakeWord*>(map); }
};

// The wake word file of a runtime folder, mapped; nullptr when that fails.
std::shared_ptr<WakeDomain> MapDomain(const std::filesystem::path& runtime)
{
    int fd = OpenFile(runtime / "wake-word", O_RDWR | O_CREAT, 0600, nullptr).release();
    if (fd < 0) return nullptr;
    struct stat st {};
    // Only ever grown, never shrunk, so concurrent first users agree.
    bool ok = ::fstat(fd, &st) == 0 &&
              (st.st_size >= static_cast<off_t>(SharedDomain::kSize) || ::ftruncate(fd, SharedDomain::kSize) == 0);
    void* map = ok ? ::mmap(nullptr, SharedDomain::kSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0) : MAP_FAILED;
    ::close(fd);
    if (map == MAP_FAILED) return nullptr;
    return std::make_shared<SharedDomain>(map);
}

}  // namespace

std::shared_ptr<WakeDomain> CurrentWakeDomain()
{
    static std::mutex lock;
    // Keyed by the folder's identity, not its path: a folder removed and made
    // anew under the same path is a new domain.
    static auto* domains = new std::map<std::pair<dev_t, ino_t>, std::shared_ptr<WakeDomain>>;
    static auto local = std::make_shared<LocalDomain>();

    auto runtime = places::Runtime();
    struct stat st {};
    if (!runtime || ::lstat(runtime->c_str(), &st) != 0) return local;
    std::lock_guard<std::mutex> hold(lock);
    auto& slot = (*domains)[{st.st_dev, st.st_ino}];
    if (!slot) slot = MapDomain(*runtime);
    return slot ? slot : local;
}

HANDLE AddHandle(std::shared_ptr<KernelObject> object)
{
    HANDLE h = object.get();
    auto& t = Handles();
    std::lock_guard<std::mutex> hold(t.lock);
    t.objects.emplace(h, std::move(object));
    return h;
}

std::shared_ptr<KernelObject> FindHandle(HANDLE handle)
{
    auto& t = Handles();
    std::lock_guard<std::mutex> hold(t.lock);
    auto it = t.objects.find(handle);
    return it == t.objects.end() ? nullptr : it->second;
}

}  // namespace os_detail

BOOL CloseHandle(HANDLE handle)
{
    std::shared_ptr<os_detail::KernelObject> object;
    {
        auto& t = os_detail::Handles();
        std::lock_guard<std::mutex> hold(t.lock);
        auto it = t.objects.find(handle);
        if (it == t.objects.end()) return os_detail::Fail(ERROR_INVALID_HANDLE, FALSE);
        object = std::move(it->second);
        t.objects.erase(it);
    }
    // The object is destroyed here, outside the table's lock, unless a waiter
    // still holds it.
    return TRUE;
}
