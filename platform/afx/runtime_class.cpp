/*
 * Walks class chains through base accessors and keeps one mutex-guarded, name-keyed map of
 * creatable classes, built on first use so registrations from namespace-scope initialisers in
 * other files find it ready.
 */
#include "platform/afx/runtime_class.h"

#include <map>
#include <mutex>
#include <string>

namespace {

struct ClassRegistry {
    std::mutex mutex;
    std::map<std::string, const CRuntimeClass*> byName;
};

ClassRegistry& Registry()
{
    static ClassRegistry registry;
    return registry;
}

} // namespace

std::unique_ptr<CObject> CRuntimeClass::CreateObject() const
{
    return factory_ ? factory_() : nullptr;
}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // The walk starts at the class itself, so a class counts as derived from itself; CObject's
    // null base accessor ends it.
    for (const CRuntimeClass* cls = this; cls; cls = cls->Base()) {
        if (cls == base) return true;
    }
    return false;
}

void CRuntimeClass::Register() const
{
    ClassRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    registry.byName[name_] = this;
}

const CRuntimeClass* CRuntimeClass::FromName(const char* name)
{
    if (!name) return nullptr;
    ClassRegistry& registry = Registry();
    std::lock_guard lock(registry.mutex);
    auto found = registry.byName.find(name);
    return found == registry.byName.end() ? nullptr : found->second;
}

const CRuntimeClass* CObject::Class()
{
    // CObject has no base and no factory, so it ends every chain and cannot be created by name.
    static const CRuntimeClass cls("CObject", nullptr, nullptr);
    return &cls;
}
