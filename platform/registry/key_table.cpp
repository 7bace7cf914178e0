#include "platform/registry/key_table.h"

#include "platform/os/places.h"

#include <pthread.h>

#include <cstdlib>
#include <new>

namespace registry_detail {
namespace {

void LockForFork()
{
    KeyTable::Instance().Mutex().lock();
}
void UnlockInParent()
{
    KeyTable::Instance().Mutex().unlock();
}
void UnlockInChild()
{
    KeyTable::Instance().RenewMutexInChild();
}

// The variables places::RegistryDir() is computed from.
std::string PlacesEnvironment()
{
    std::string key;
    for (const char* name : {"ZARN_HOME", "XDG_DATA_HOME", "HOME"}) {
        const char* v = std::getenv(name);
        key += v ? v : "";
        key += '\0';
    }
    return key;
}

} // namespace

KeyTable& KeyTable::Instance()
{
    static KeyTable table;
    return table;
}

KeyTable::KeyTable()
{
    // A child forked while another thread is inside a registry call would
    // inherit a locked mutex; holding it across fork keeps the state whole.
    // No file descriptor is kept open, so the child shares no lock with us.
    ::pthread_atfork(LockForFork, UnlockInParent, UnlockInChild);
}

void KeyTable::RenewMutexInChild()
{
    // The child's thread has a new id, so it cannot unlock the recursive mutex
    // its parent's thread locked: it gets a new one, held once for each batch
    // the forking thread had open.
    new (&mutex_) std::recursive_mutex();
    for (int i = 0; i < batchDepth_; ++i)
        mutex_.lock();
}

HiveStore& KeyTable::Store(const std::string& fileName, const std::string& title,
                           std::vector<std::string> ensured)
{
    // Resolving the folder creates it and costs several system calls; do it
    // again only when the environment that places it changed.
    std::string environment = PlacesEnvironment();
    if (environment != placesEnvironment_ || registryDir_.empty()) {
        registryDir_ = places::RegistryDir();
        placesEnvironment_ = std::move(environment);
    }
    // Joined as text: every registry call comes here, and a path object
    // would take the folder's name apart again each time.
    std::string file = registryDir_.native();
    if (!file.empty() && file.back() != '/') file += '/';
    file += fileName;
    auto it = stores_.find(file);
    if (it == stores_.end())
        it = stores_.emplace(file, std::make_unique<HiveStore>(file, title, std::move(ensured))).first;
    return *it->second;
}

void KeyTable::Enlist(HiveStore* store)
{
    if (batchDepth_ == 0) return;
    for (HiveStore* s : batchStores_)
        if (s == store) return;
    store->BeginBatch();
    batchStores_.push_back(store);
}

LONG KeyTable::EndBatch(bool commit)
{
    if (!commit) batchDropped_ = true;
    if (--batchDepth_ > 0) return ERROR_SUCCESS;
    const bool write = commit && !batchDropped_;
    LONG first = write ? ERROR_SUCCESS : ERROR_CANTWRITE;
    for (HiveStore* store : batchStores_) {
        LONG result = store->EndBatch(write);
        if (first == ERROR_SUCCESS) first = result;
    }
    batchStores_.clear();
    batchDropped_ = false;
    return commit ? first : ERROR_SUCCESS;
}

bool KeyTable::Resolve(HKEY key, KeyRef& out)
{
    if (key == HKEY_LOCAL_MACHINE || key == HKEY_CLASSES_ROOT) {
        out.store = &Store("machine.hive", "HKEY_LOCAL_MACHINE", {"Software", "Classes"});
        out.path = key == HKEY_CLASSES_ROOT ? std::vector<std::string>{"Software", "Classes"}
                                            : std::vector<std::string>{};
        out.access = KEY_ALL_ACCESS;
        out.predefined = true;
        Enlist(out.store);
        return true;
    }
    if (key == HKEY_CURRENT_USER) {
        out.store = &Store("user.hive", "HKEY_CURRENT_USER", {"Software"});
        out.path.clear();
        out.access = KEY_ALL_ACCESS;
        out.predefined = true;
        Enlist(out.store);
        return true;
    }
    auto it = handles_.find(reinterpret_cast<std::uintptr_t>(key));
    if (it == handles_.end()) return false;
    out = it->second;
    Enlist(out.store);
    return true;
}

HKEY KeyTable::Add(KeyRef ref)
{
    std::uintptr_t id = next_;
    next_ += 4;
    handles_.emplace(id, std::move(ref));
    return reinterpret_cast<HKEY>(id);
}

bool KeyTable::Remove(HKEY key)
{
    return handles_.erase(reinterpret_cast<std::uintptr_t>(key)) > 0;
}

} // namespace registry_detail
