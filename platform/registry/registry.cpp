// The Win32-style registry functions over the key table and the hive stores.

#include "platform/registry/registry.h"

#include "platform/registry/key_table.h"
#include "platform/registry/last_error.h"

#include <algorithm>
#include <cstring>

using namespace registry_detail;

namespace {

// Splits a subkey path at backslashes, skipping empty components, and checks
// every name and the resulting depth below a key `baseDepth` deep.
LONG SplitSubKey(const char* subKey, std::size_t baseDepth, std::vector<std::string>& out)
{
    // out is cleared first; a null subKey means the key itself, with no components.
    out.clear();
    if (!subKey) return ERROR_SUCCESS;
    std::string_view rest(subKey);
    while (!rest.empty()) {
        std::size_t cut = rest.find('\\');
        std::string_view part = rest.substr(0, cut);
        // Empty parts from a doubled or trailing backslash are skipped, giving the same components
        // as the path written without them.
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        if (part.empty()) continue;
        // The check runs before the push, so the full path of baseDepth plus out.size() names
        // never exceeds kMaxKeyDepth.
        if (!IsValidKeyName(part) || baseDepth + out.size() >= kMaxKeyDepth) return ERROR_INVALID_PARAMETER;
        out.emplace_back(part);
    }
    return ERROR_SUCCESS;
}

std::string_view ValueName(const char* name)
{
    // A null value name is the same as the empty name.
    return name ? std::string_view(name) : std::string_view();
}

// Runs `body` under the registry mutex with the key the handle names, after
// the access check. Every public call goes through here or KeyTable directly.
template <class Body> LONG WithKey(HKEY key, REGSAM need, Body&& body)
{
    // The text is cleared first, so a call that succeeds never shows an earlier failure.
    ClearErrorText();
    KeyTable& table = KeyTable::Instance();
    // Being recursive, this lock also succeeds inside a RegBatch or RegReadScope that this thread
    // holds.
    std::lock_guard<std::recursive_mutex> lock(table.Mutex());
    KeyRef ref;
    if (!table.Resolve(key, ref)) return ERROR_INVALID_HANDLE;
    // A need of 0 passes any handle; the create, open and delete calls use it.
    if ((ref.access & need) != need) return ERROR_ACCESS_DENIED;
    return body(table, ref);
}

// The current tree's key for a handle (after a refresh), or the error.
LONG ReadKey(const KeyRef& ref, const HiveKey*& key)
{
    // Refresh gets the current read scope number, which is 0 outside a scope. A handle whose path
    // no longer exists after the refresh gets ERROR_KEY_DELETED.
    LONG result = ref.store->Refresh(KeyTable::Instance().ReadScope());
    if (result != ERROR_SUCCESS) return result;
    key = FindPath(ref.store->Root(), ref.path);
    return key ? ERROR_SUCCESS : ERROR_KEY_DELETED;
}

// Copies a name into a caller's buffer of *size bytes by the enumeration rules.
LONG CopyName(const std::string& name, char* out, DWORD* size)
{
    // The size counts the NUL: a 5-byte name needs *size 6, and on success *size is set to 5, the
    // length without it.
    if (name.size() + 1 > *size) {
        *size = static_cast<DWORD>(name.size() + 1);
        return ERROR_MORE_DATA;
    }
    std::memcpy(out, name.data(), name.size());
    out[name.size()] = '\0';
    *size = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// Hands out value data by the RegQueryValueEx rules.
LONG CopyData(const RegValue& value, DWORD* type, BYTE* data, DWORD* size)
{
    if (type) *type = value.type;
    const auto needed = static_cast<DWORD>(value.data.size());
    // With data null only the type and size are returned, which is how a caller learns the needed
    // size. A short buffer gets ERROR_MORE_DATA and the needed size, and nothing is copied.
    if (data) {
        if (*size < needed) {
            *size = needed;
            return ERROR_MORE_DATA;
        }
        std::memcpy(data, value.data.data(), value.data.size());
    }
    if (size) *size = needed;
    return ERROR_SUCCESS;
}

} // namespace

LONG RegCreateKeyEx(HKEY key, const char* subKey, DWORD /*reserved*/, char* /*cls*/, DWORD options,
                    REGSAM sam, void* /*security*/, HKEY* result, DWORD* disposition)
{
    // *result is nulled before any check, so a failed call never leaves an old handle in it.
    if (result) *result = nullptr;
    if (!result || options != REG_OPTION_NON_VOLATILE) return ERROR_INVALID_PARAMETER;
    return WithKey(key, 0, [&](KeyTable& table, const KeyRef& ref) -> LONG {
        std::vector<std::string> relative;
        LONG r = SplitSubKey(subKey, ref.path.size(), relative);
        if (r != ERROR_SUCCESS) return r;
        const HiveKey* base = nullptr;
        if ((r = ReadKey(ref, base)) != ERROR_SUCCESS) return r;

        // The new handle carries the sam given here, not the parent's access.
        KeyRef opened{ref.store, ref.path, sam, false};
        bool created = false;
        // This first walk only reads: when every component exists, nothing is written and
        // KEY_CREATE_SUB_KEY is not required. opened.path takes each key's stored spelling, not
        // the caller's.
        const HiveKey* existing = base;
        for (const auto& name : relative) {
            existing = existing ? existing->FindSubkey(name) : nullptr;
            if (existing) opened.path.push_back(existing->Name());
        }
        if (!existing) {
            if (!(ref.access & KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
            // Inside Modify the walk starts again from the handle's path on the live root, and
            // opened.path is rebuilt from that walk.
            r = ref.store->Modify([&](HiveKey& root, bool& changed) -> LONG {
                HiveKey* k = FindPath(root, ref.path);
                if (!k) return ERROR_KEY_DELETED;
                opened.path = ref.path;
                for (const auto& name : relative) {
                    HiveKey* next = k->FindSubkey(name);
                    // Only the last component decides created, so the disposition tells whether
                    // the final key is new.
                    created = !next;
                    k = next ? next : &k->AddSubkey(name);
                    opened.path.push_back(k->Name());
                }
                changed = true;
                return ERROR_SUCCESS;
            });
            if (r != ERROR_SUCCESS) return r;
        }
        *result = table.Add(std::move(opened));
        if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        return ERROR_SUCCESS;
    });
}

LONG RegOpenKeyEx(HKEY key, const char* subKey, DWORD /*options*/, REGSAM sam, HKEY* result)
{
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    return WithKey(key, 0, [&](KeyTable& table, const KeyRef& ref) -> LONG {
        std::vector<std::string> relative;
        LONG r = SplitSubKey(subKey, ref.path.size(), relative);
        if (r != ERROR_SUCCESS) return r;
        const HiveKey* k = nullptr;
        if ((r = ReadKey(ref, k)) != ERROR_SUCCESS) return r;
        KeyRef opened{ref.store, ref.path, sam, false};
        for (const auto& name : relative) {
            // k is non-null here: ReadKey succeeded, and each miss returns at once.
            k = k->FindSubkey(name);
            if (!k) return ERROR_FILE_NOT_FOUND;
            opened.path.push_back(k->Name());
        }
        *result = table.Add(std::move(opened));
        return ERROR_SUCCESS;
    });
}

LONG RegCloseKey(HKEY key)
{
    // Leaves the error text alone: closing after a failed call must not hide why it failed.
    if (key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER || key == HKEY_CLASSES_ROOT)
        return ERROR_SUCCESS;
    // Predefined roots are never in the table, so they returned above without taking the lock.
    KeyTable& table = KeyTable::Instance();
    std::lock_guard<std::recursive_mutex> lock(table.Mutex());
    return table.Remove(key) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegSetValueEx(HKEY key, const char* name, DWORD /*reserved*/, DWORD type, const BYTE* data, DWORD size)
{
    return WithKey(key, KEY_SET_VALUE, [&](KeyTable&, const KeyRef& ref) -> LONG {
        std::string_view valueName = ValueName(name);
        if (!IsValidValueName(valueName) || size > kMaxValueSize || (!data && size > 0))
            return ERROR_INVALID_PARAMETER;
        // With data null and size 0 the value gets no bytes, and the pointer is not read.
        std::string bytes(reinterpret_cast<const char*>(data), data ? size : 0);
        return ref.store->Modify([&](HiveKey& root, bool& changed) -> LONG {
            HiveKey* k = FindPath(root, ref.path);
            if (!k) return ERROR_KEY_DELETED;
            const RegValue* old = k->FindValue(valueName);
            // When type and bytes already match, changed stays false and the key is left
            // untouched.
            changed = !old || old->type != type || old->data != bytes;
            if (changed) k->SetValue(valueName, type, bytes); // a copy: a change may be applied twice
            return ERROR_SUCCESS;
        });
    });
}

LONG RegQueryValueEx(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size)
{
    // data without size leaves no buffer length to check, so the call is refused before taking the
    // lock.
    if (reserved || (data && !size)) return ERROR_INVALID_PARAMETER;
    return WithKey(key, KEY_QUERY_VALUE, [&](KeyTable&, const KeyRef& ref) -> LONG {
        const HiveKey* k = nullptr;
        LONG r = ReadKey(ref, k);
        if (r != ERROR_SUCCESS) return r;
        const RegValue* value = k->FindValue(ValueName(name));
        if (!value) return ERROR_FILE_NOT_FOUND;
        return CopyData(*value, type, data, size);
    });
}

LONG RegDeleteKey(HKEY key, const char* subKey)
{
    // A null subKey is refused here, although SplitSubKey would accept it as the key itself.
    if (!subKey) return ERROR_INVALID_PARAMETER;
    return WithKey(key, 0, [&](KeyTable&, const KeyRef& ref) -> LONG {
        std::vector<std::string> relative;
        LONG r = SplitSubKey(subKey, ref.path.size(), relative);
        if (r != ERROR_SUCCESS) return r;
        // An empty subkey would delete the handle's own key, which predefined roots refuse.
        if (relative.empty() && ref.predefined) return ERROR_ACCESS_DENIED;
        std::vector<std::string> target = ref.path;
        target.insert(target.end(), relative.begin(), relative.end());
        if (ref.store->IsEnsured(target)) return ERROR_ACCESS_DENIED; // a root's home, or the hive's root
        return ref.store->Modify([&](HiveKey& root, bool& changed) -> LONG {
            if (!FindPath(root, ref.path)) return ERROR_KEY_DELETED;
            // The parent is found from the target path without its last name, after checking that
            // the handle's own key still exists.
            HiveKey* parent = FindPath(root, std::vector<std::string>(target.begin(), target.end() - 1));
            if (!parent || !parent->RemoveSubkey(target.back())) return ERROR_FILE_NOT_FOUND;
            changed = true;
            return ERROR_SUCCESS;
        });
    });
}

LONG RegDeleteValue(HKEY key, const char* name)
{
    return WithKey(key, KEY_SET_VALUE, [&](KeyTable&, const KeyRef& ref) -> LONG {
        return ref.store->Modify([&](HiveKey& root, bool& changed) -> LONG {
            HiveKey* k = FindPath(root, ref.path);
            if (!k) return ERROR_KEY_DELETED;
            // changed doubles as the result: removing a value that is not there gives
            // ERROR_FILE_NOT_FOUND and reports no change.
            changed = k->RemoveValue(ValueName(name));
            return changed ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
        });
    });
}

LONG RegEnumKeyEx(HKEY key, DWORD index, char* name, DWORD* nameLen, DWORD* /*reserved*/, char* cls,
                  DWORD* clsLen, void* /*lastWriteTime*/)
{
    if (!name || !nameLen) return ERROR_INVALID_PARAMETER;
    return WithKey(key, KEY_ENUMERATE_SUB_KEYS, [&](KeyTable&, const KeyRef& ref) -> LONG {
        const HiveKey* k = nullptr;
        LONG r = ReadKey(ref, k);
        if (r != ERROR_SUCCESS) return r;
        // Callers enumerate from index 0 up to ERROR_NO_MORE_ITEMS, in the key's own subkey order.
        if (index >= k->SubkeyCount()) return ERROR_NO_MORE_ITEMS;
        r = CopyName(k->SubkeyAt(index).Name(), name, nameLen);
        // No class is stored, so a successful call returns an empty class with length 0.
        if (r == ERROR_SUCCESS && cls && clsLen && *clsLen > 0) cls[0] = '\0';
        if (r == ERROR_SUCCESS && clsLen) *clsLen = 0;
        return r;
    });
}

LONG RegEnumValue(HKEY key, DWORD index, char* name, DWORD* nameLen, DWORD* /*reserved*/, DWORD* type,
                  BYTE* data, DWORD* dataLen)
{
    if (!name || !nameLen || (data && !dataLen)) return ERROR_INVALID_PARAMETER;
    return WithKey(key, KEY_QUERY_VALUE, [&](KeyTable&, const KeyRef& ref) -> LONG {
        const HiveKey* k = nullptr;
        LONG r = ReadKey(ref, k);
        if (r != ERROR_SUCCESS) return r;
        if (index >= k->ValueCount()) return ERROR_NO_MORE_ITEMS;
        const RegValue& value = k->ValueAt(index);
        // The name is copied first; if it does not fit, the data is left alone and only *nameLen
        // is updated.
        r = CopyName(value.name, name, nameLen);
        if (r != ERROR_SUCCESS) return r;
        return CopyData(value, type, data, dataLen);
    });
}

LONG RegQueryInfoKey(HKEY key, DWORD* subKeys, DWORD* maxSubKeyLen, DWORD* values, DWORD* maxValueNameLen,
                     DWORD* maxValueLen)
{
    return WithKey(key, KEY_QUERY_VALUE, [&](KeyTable&, const KeyRef& ref) -> LONG {
        const HiveKey* k = nullptr;
        LONG r = ReadKey(ref, k);
        if (r != ERROR_SUCCESS) return r;
        std::size_t longestKey = 0, longestName = 0, longestData = 0;
        // Lengths are in bytes without the NUL, the same count that CopyName reports on success.
        for (std::size_t i = 0; i < k->SubkeyCount(); ++i)
            longestKey = std::max(longestKey, k->SubkeyAt(i).Name().size());
        for (std::size_t i = 0; i < k->ValueCount(); ++i) {
            longestName = std::max(longestName, k->ValueAt(i).name.size());
            longestData = std::max(longestData, k->ValueAt(i).data.size());
        }
        if (subKeys) *subKeys = static_cast<DWORD>(k->SubkeyCount());
        if (maxSubKeyLen) *maxSubKeyLen = static_cast<DWORD>(longestKey);
        if (values) *values = static_cast<DWORD>(k->ValueCount());
        if (maxValueNameLen) *maxValueNameLen = static_cast<DWORD>(longestName);
        if (maxValueLen) *maxValueLen = static_cast<DWORD>(longestData);
        return ERROR_SUCCESS;
    });
}

RegBatch::RegBatch()
{
    KeyTable& table = KeyTable::Instance();
    // The mutex stays locked for the whole batch, so other threads wait while this thread's calls
    // enter it again.
    table.Mutex().lock();
    table.BeginBatch();
}

RegBatch::~RegBatch()
{
    KeyTable& table = KeyTable::Instance();
    // A batch destroyed without Commit ends its level as a drop, which marks the whole outer batch
    // as dropped.
    if (open_) table.EndBatch(false);
    table.Mutex().unlock();
}

LONG RegBatch::Commit()
{
    if (!open_) return ERROR_SUCCESS;
    ClearErrorText();
    // open_ is cleared before EndBatch so the destructor does not end the same level again; a
    // second Commit returns success and does nothing.
    open_ = false;
    return KeyTable::Instance().EndBatch(true);
}

RegReadScope::RegReadScope()
{
    KeyTable& table = KeyTable::Instance();
    table.Mutex().lock();
    // Calls made within the scope share the same scope number, which ReadKey passes to Refresh.
    table.BeginReadScope();
}

RegReadScope::~RegReadScope()
{
    KeyTable& table = KeyTable::Instance();
    // The scope ends before the unlock, so no other thread ever sees this scope's number.
    table.EndReadScope();
    table.Mutex().unlock();
}
