#pragma once
// The in-memory tree of one registry hive: keys with case-insensitive,
// case-preserving names, each holding subkeys and typed values. Subkeys are
// kept sorted by folded name (so enumeration order is stable whatever order
// they were created in); values keep their creation order.
//
// Not thread-safe by itself: the registry guards every hive with its mutex.

#include "platform/base/types.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace registry_detail {

// Limits of names and data; anything beyond is refused, never truncated.
constexpr std::size_t kMaxKeyNameLength = 255;
constexpr std::size_t kMaxValueNameLength = 16383;
constexpr std::size_t kMaxValueSize = 1u << 20;
constexpr std::size_t kMaxKeyDepth = 512;
constexpr std::size_t kMaxHiveFileSize = 64u << 20;

// ASCII case folding: names compare equal when their folds do.
std::string FoldName(std::string_view name);

// A key name component: 1..255 bytes, no backslash, no NUL.
bool IsValidKeyName(std::string_view name);
// A value name: 0..16383 bytes (empty is the key's default value), no NUL.
bool IsValidValueName(std::string_view name);

struct RegValue {
    std::string name;
    DWORD type = 0;
    std::string data; // the bytes exactly as stored

    friend bool operator==(const RegValue&, const RegValue&) = default;
};

class HiveKey {
  public:
    explicit HiveKey(std::string name = {});
    HiveKey(const HiveKey& other);
    HiveKey& operator=(const HiveKey& other);
    HiveKey(HiveKey&&) noexcept = default;
    HiveKey& operator=(HiveKey&&) noexcept = default;
    ~HiveKey();

    const std::string& Name() const { return name_; }

    std::size_t SubkeyCount() const { return children_.size(); }
    const HiveKey& SubkeyAt(std::size_t index) const { return *children_[index]; }
    HiveKey* FindSubkey(std::string_view name);
    const HiveKey* FindSubkey(std::string_view name) const;
    // Adds a subkey (the caller has checked that none of that name exists).
    HiveKey& AddSubkey(std::string name);
    // Removes the subkey and its whole subtree; false when there is none.
    bool RemoveSubkey(std::string_view name);

    // For building a large tree fast: AppendSubkey adds at the end, out of
    // order (the caller has checked the name is new); SortSubkeys then puts
    // every level of the tree in order again. Nothing else may be called in
    // between.
    HiveKey& AppendSubkey(std::string name);
    void SortSubkeys();

    std::size_t ValueCount() const { return values_.size(); }
    const RegValue& ValueAt(std::size_t index) const { return values_[index]; }
    const RegValue* FindValue(std::string_view name) const;
    // Replaces or adds; a replaced value keeps its name's spelling and position.
    void SetValue(std::string_view name, DWORD type, std::string data);
    bool RemoveValue(std::string_view name);

    // Same names (exactly), values in the same order, same subtrees.
    friend bool operator==(const HiveKey& a, const HiveKey& b);

  private:
    std::size_t LowerBound(std::string_view folded) const;
    void RebuildValueIndex();

    std::string name_;
    std::string folded_;
    std::vector<std::unique_ptr<HiveKey>> children_; // sorted by folded_
    std::vector<RegValue> values_;
    std::unordered_map<std::string, std::size_t> valueIndex_; // folded name -> position
};

// The key at `path` below root (each component matched case-insensitively), or null.
const HiveKey* FindPath(const HiveKey& root, const std::vector<std::string>& path);
HiveKey* FindPath(HiveKey& root, const std::vector<std::string>& path);

} // namespace registry_detail
