#pragma once
// The process's registry state behind the Win32-style functions: the hive
// stores (one per hive file) and the table of open key handles, all guarded
// by one mutex. A handle is a number, never a pointer, so a stale or foreign
// HKEY is recognised and refused instead of followed.

#include "platform/registry/hive_store.h"
#include "platform/registry/registry.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace registry_detail {

// What a handle names: a key by its path from its hive's root.
struct KeyRef {
    HiveStore* store = nullptr;
    std::vector<std::string> path;
    REGSAM access = 0;
    bool predefined = false;
};

class KeyTable {
  public:
    static KeyTable& Instance();

    // Recursive: an open RegBatch holds it, and its thread's calls enter again.
    std::recursive_mutex& Mutex() { return mutex_; }

    // The open batch (see RegBatch), all under Mutex(): BeginBatch nests;
    // Enlist marks a store the batch changes; EndBatch closes one level and,
    // at the outermost, writes (commit) or drops every enlisted store.
    void BeginBatch() { ++batchDepth_; }

    // The open read scope (see RegReadScope), under Mutex(): scopes nest;
    // ReadScope() is the outermost one's number, 0 while none is open.
    void BeginReadScope()
    {
        if (readScopeDepth_++ == 0) readScope_ = ++lastReadScope_;
    }
    void EndReadScope()
    {
        if (--readScopeDepth_ == 0) readScope_ = 0;
    }
    std::uint64_t ReadScope() const { return readScope_; }
    void RenewMutexInChild();
    void Enlist(HiveStore* store);
    LONG EndBatch(bool commit);

    // The key a handle names (predefined roots resolve to the current
    // places::RegistryDir()); false for an unknown handle. Call under Mutex().
    bool Resolve(HKEY key, KeyRef& out);
    HKEY Add(KeyRef ref);
    bool Remove(HKEY key);

  private:
    KeyTable();
    HiveStore& Store(const std::string& fileName, const std::string& title, std::vector<std::string> ensured);

    std::recursive_mutex mutex_;
    int batchDepth_ = 0;
    int readScopeDepth_ = 0;
    std::uint64_t readScope_ = 0;
    std::uint64_t lastReadScope_ = 0;
    bool batchDropped_ = false; // an inner batch ended without its commit
    std::vector<HiveStore*> batchStores_;
    std::map<std::string, std::unique_ptr<HiveStore>> stores_; // by full file path
    std::string placesEnvironment_;                            // what registryDir_ was resolved from
    std::filesystem::path registryDir_;
    std::unordered_map<std::uintptr_t, KeyRef> handles_;
    std::uintptr_t next_ = 0x1000;
};

} // namespace registry_detail
