/*
 * Implements the hive's key. Each key owns its subkeys through unique_ptr in a vector kept sorted
 * by folded name and searched by binary search. Its values sit in a vector in creation order, with
 * a hash index from folded name to position. Every lookup folds the name first, so "Run" and "RUN"
 * find the same key or value, while the stored name keeps its first spelling. The index must
 * follow every change to the value vector: SetValue updates it directly and RemoveValue rebuilds
 * it.
 */
#include "platform/registry/hive.h"

#include "platform/base/ascii.h"

#include <algorithm>

namespace registry_detail {

std::string FoldName(std::string_view name)
{
    return AsciiLower(name);
}

bool IsValidKeyName(std::string_view name)
{
    return !name.empty() && name.size() <= kMaxKeyNameLength && name.find('\\') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

bool IsValidValueName(std::string_view name)
{
    return name.size() <= kMaxValueNameLength && name.find('\0') == std::string_view::npos;
}

HiveKey::HiveKey(std::string name) : name_(std::move(name)), folded_(FoldName(name_)) {}

// Children are held through unique_ptr, which cannot be copied, so each subtree is copied key by
// key.
HiveKey::HiveKey(const HiveKey& other)
    : name_(other.name_), folded_(other.folded_), values_(other.values_), valueIndex_(other.valueIndex_)
{
    children_.reserve(other.children_.size());
    for (const auto& child : other.children_)
        children_.push_back(std::make_unique<HiveKey>(*child));
}

HiveKey& HiveKey::operator=(const HiveKey& other)
{
    if (this != &other) {
        // Copies first and then moves the copy in, so an exception while copying leaves this key
        // as it was.
        HiveKey copy(other);
        *this = std::move(copy);
    }
    return *this;
}

HiveKey::~HiveKey() = default;

// A binary search that needs children_ sorted by folded_; it returns the position where folded is,
// or where it would be inserted.
std::size_t HiveKey::LowerBound(std::string_view folded) const
{
    auto it = std::lower_bound(
        children_.begin(), children_.end(), folded,
        [](const std::unique_ptr<HiveKey>& k, std::string_view f) { return k->folded_ < f; });
    return static_cast<std::size_t>(it - children_.begin());
}

HiveKey* HiveKey::FindSubkey(std::string_view name)
{
    std::string folded = FoldName(name);
    std::size_t i = LowerBound(folded);
    // Example: with children folded "alpha" and "beta", "BETA" folds to "beta" and LowerBound
    // gives 1, a match. "b" also gives 1 but does not match, so the result is null.
    return i < children_.size() && children_[i]->folded_ == folded ? children_[i].get() : nullptr;
}

const HiveKey* HiveKey::FindSubkey(std::string_view name) const
{
    return const_cast<HiveKey*>(this)->FindSubkey(name);
}

HiveKey& HiveKey::AddSubkey(std::string name)
{
    auto child = std::make_unique<HiveKey>(std::move(name));
    std::size_t i = LowerBound(child->folded_);
    // Inserting at the lower bound keeps the order; a name already present would appear twice.
    return **children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(i), std::move(child));
}

HiveKey& HiveKey::AppendSubkey(std::string name)
{
    children_.push_back(std::make_unique<HiveKey>(std::move(name)));
    return *children_.back();
}

// Recursive, so one call on the root orders every level after a series of AppendSubkey calls.
void HiveKey::SortSubkeys()
{
    std::sort(children_.begin(), children_.end(),
              [](const std::unique_ptr<HiveKey>& a, const std::unique_ptr<HiveKey>& b) {
                  return a->folded_ < b->folded_;
              });
    for (auto& child : children_)
        child->SortSubkeys();
}

bool HiveKey::RemoveSubkey(std::string_view name)
{
    std::string folded = FoldName(name);
    std::size_t i = LowerBound(folded);
    if (i >= children_.size() || children_[i]->folded_ != folded) return false;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
}

const RegValue* HiveKey::FindValue(std::string_view name) const
{
    auto it = valueIndex_.find(FoldName(name));
    // The index holds positions into values_, which stay valid only while the index is kept in
    // step with the vector.
    return it == valueIndex_.end() ? nullptr : &values_[it->second];
}

void HiveKey::SetValue(std::string_view name, DWORD type, std::string data)
{
    std::string folded = FoldName(name);
    auto it = valueIndex_.find(folded);
    if (it != valueIndex_.end()) {
        values_[it->second].type = type;
        values_[it->second].data = std::move(data);
        return;
    }
    // The position is values_.size() before the push, which is the index the new element will
    // have.
    valueIndex_.emplace(std::move(folded), values_.size());
    values_.push_back(RegValue{std::string(name), type, std::move(data)});
}

bool HiveKey::RemoveValue(std::string_view name)
{
    auto it = valueIndex_.find(FoldName(name));
    if (it == valueIndex_.end()) return false;
    values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(it->second));
    // Erasing shifts every later value down by one: with a, b, c at 0, 1, 2, removing b puts c at
    // 1, so the whole index is rebuilt.
    RebuildValueIndex();
    return true;
}

void HiveKey::RebuildValueIndex()
{
    valueIndex_.clear();
    for (std::size_t i = 0; i < values_.size(); ++i)
        valueIndex_.emplace(FoldName(values_[i].name), i);
}

bool operator==(const HiveKey& a, const HiveKey& b)
{
    // Names compare exactly rather than folded, and children are compared pairwise in their sorted
    // order.
    if (a.name_ != b.name_ || a.values_ != b.values_ || a.children_.size() != b.children_.size())
        return false;
    for (std::size_t i = 0; i < a.children_.size(); ++i)
        if (!(*a.children_[i] == *b.children_[i])) return false;
    return true;
}

const HiveKey* FindPath(const HiveKey& root, const std::vector<std::string>& path)
{
    const HiveKey* key = &root;
    // An empty path returns root itself.
    for (const auto& component : path) {
        key = key->FindSubkey(component);
        if (!key) return nullptr;
    }
    return key;
}

HiveKey* FindPath(HiveKey& root, const std::vector<std::string>& path)
{
    return const_cast<HiveKey*>(FindPath(static_cast<const HiveKey&>(root), path));
}

} // namespace registry_detail
