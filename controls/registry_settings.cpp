/*
 * Reaches registry values by joining the base path and a subkey into a full key path and walking
 * it, component by component, to a key handle. It then does one query, write or delete on that key
 * and closes it through OpenKey. FullPath enforces the length limit before any key is touched.
 * Writes use the creating walk; reads and deletes use the opening one, so reading never leaves
 * keys behind.
 */
#include "controls/registry_settings.h"

#include <cstring>
#include <string_view>

namespace {

constexpr const char* kMixerKey = "\\Software\\Qor Systems, Inc.\\Qor Zarn\\Mixdesk\\Zarn Mixer\\";

// Walks the path's non-empty components below the root, opening each (and
// creating it when `create` is set and it cannot be opened).
HKEY WalkKeyPath(const char* path, HKEY root, bool create)
{
    // A path over the limit fails here too, for callers of the public static walkers.
    if (!path || std::strlen(path) > CRegistrySettings::kMaxKeyPathChars) return nullptr;
    constexpr REGSAM access = CRegistrySettings::kAccess;
    HKEY current = nullptr;
    // Opening the root with no subkey gives a handle of its own, so the loop can close each
    // current handle without ever closing the caller's root; an empty path returns this handle.
    if (RegOpenKeyEx(root, nullptr, 0, access, &current) != ERROR_SUCCESS) {
        if (!create || RegCreateKeyEx(root, nullptr, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr,
                                      &current, nullptr) != ERROR_SUCCESS)
            return nullptr;
    }
    std::string_view rest(path);
    while (!rest.empty()) {
        // Example: "\A\B\" yields "", "A" and "B", then stops on an empty rest; the empty
        // component is skipped.
        std::size_t cut = rest.find('\\');
        std::string component(rest.substr(0, cut));
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        if (component.empty()) continue;
        HKEY next = nullptr;
        LONG result = RegOpenKeyEx(current, component.c_str(), 0, access, &next);
        if (result != ERROR_SUCCESS && create) {
            char noClass[] = "";
            result = RegCreateKeyEx(current, component.c_str(), 0, noClass, REG_OPTION_NON_VOLATILE, access,
                                    nullptr, &next, nullptr);
        }
        // The parent is closed whether or not the step worked, so a failed step returns with no
        // handle left open.
        RegCloseKey(current);
        if (result != ERROR_SUCCESS) return nullptr;
        current = next;
    }
    return current;
}

// A key handle closed when it goes.
class OpenKey {
  public:
    explicit OpenKey(HKEY key) : key_(key) {}
    ~OpenKey()
    {
        if (key_) RegCloseKey(key_);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    explicit operator bool() const { return key_ != nullptr; }
    HKEY get() const { return key_; }

  private:
    HKEY key_;
};

} // namespace

CRegistrySettings::CRegistrySettings() : root_(HKEY_LOCAL_MACHINE), basePath_(kMixerKey) {}

std::optional<std::string> CRegistrySettings::FullPath(const char* subkey) const
{
    std::string path = basePath_ + (subkey ? subkey : "");
    // Example: a 60-character base and a 200-character subkey make 260 characters and are refused.
    if (path.size() > kMaxKeyPathChars) return std::nullopt;
    return path;
}

HKEY CRegistrySettings::CreateKeyPath(const char* path, HKEY root)
{
    return WalkKeyPath(path, root, true);
}

HKEY CRegistrySettings::OpenKeyPath(const char* path, HKEY root)
{
    return WalkKeyPath(path, root, false);
}

void CRegistrySettings::GetString(const char* subkey, const char* valueName,
                                  char (&out)[kStringCapacity]) const
{
    out[0] = '\0';
    auto path = FullPath(subkey);
    if (!path) return;
    OpenKey key(OpenKeyPath(path->c_str(), root_));
    if (!key) return;
    BYTE data[kStringCapacity];
    // size goes in as the buffer's 260 bytes and comes back as the stored length; a longer value
    // makes the query fail and out stays empty.
    DWORD size = sizeof data, type = REG_NONE;
    if (RegQueryValueEx(key.get(), valueName, nullptr, &type, data, &size) != ERROR_SUCCESS) return;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return;
    // The stored length without its NUL; a full buffer without one loses its last byte.
    std::size_t length = size;
    if (length == kStringCapacity) length = kStringCapacity - 1;
    std::memcpy(out, data, length);
    out[length] = '\0';
}

std::string CRegistrySettings::GetString(const char* subkey, const char* valueName) const
{
    char text[kStringCapacity] = {};
    GetString(subkey, valueName, text);
    return text;
}

void CRegistrySettings::GetDword(const char* subkey, const char* valueName, DWORD* out) const
{
    if (!out) return;
    *out = kMissingDword;
    auto path = FullPath(subkey);
    if (!path) return;
    OpenKey key(OpenKeyPath(path->c_str(), root_));
    if (!key) return;
    // Whatever the value's type, its bytes (at most four) land on the -1
    // that out holds, low bytes first; a longer value fails the query.
    BYTE bytes[sizeof(DWORD)];
    // Example: a two-byte value 0x1234 leaves out at 0xFFFF1234.
    std::memcpy(bytes, out, sizeof bytes);
    DWORD size = sizeof bytes;
    if (RegQueryValueEx(key.get(), valueName, nullptr, nullptr, bytes, &size) != ERROR_SUCCESS) return;
    std::memcpy(out, bytes, sizeof bytes);
}

void CRegistrySettings::SetString(const char* subkey, const char* valueName, const char* text) const
{
    auto path = FullPath(subkey);
    if (!path || !text) return;
    OpenKey key(CreateKeyPath(path->c_str(), root_));
    if (!key) return;
    // The byte count includes the terminating NUL, so "ab" is stored as three bytes.
    RegSetValueEx(key.get(), valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                  static_cast<DWORD>(std::strlen(text) + 1));
}

void CRegistrySettings::SetDword(const char* subkey, const char* valueName, DWORD value) const
{
    auto path = FullPath(subkey);
    if (!path) return;
    OpenKey key(CreateKeyPath(path->c_str(), root_));
    if (!key) return;
    RegSetValueEx(key.get(), valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

void CRegistrySettings::DeleteKey(const char* subkey) const
{
    if (!subkey || !*subkey) return;
    auto base = FullPath(nullptr);
    if (!base) return;
    OpenKey key(OpenKeyPath(base->c_str(), root_));
    // Only the base key is opened, so the name is deleted relative to it; a missing base deletes
    // nothing.
    if (key) RegDeleteKey(key.get(), subkey);
}

void CRegistrySettings::DeleteValue(const char* subkey, const char* valueName) const
{
    auto path = FullPath(subkey);
    if (!path) return;
    OpenKey key(OpenKeyPath(path->c_str(), root_));
    if (key) RegDeleteValue(key.get(), valueName);
}

void CRegistrySettings::SaveWindowRect(const std::string& subkey, const RECT* rect) const
{
    if (!rect) return;
    RegBatch batch;
    // Negative coordinates survive the round trip: left -8 is stored as 0xFFFFFFF8, and
    // LoadWindowRect's LONG cast gives -8 back. A stored -1 reads the same as a missing value.
    SetDword(subkey.c_str(), "Left", static_cast<DWORD>(rect->left));
    SetDword(subkey.c_str(), "Top", static_cast<DWORD>(rect->top));
    SetDword(subkey.c_str(), "Width", static_cast<DWORD>(rect->right - rect->left));
    SetDword(subkey.c_str(), "Height", static_cast<DWORD>(rect->bottom - rect->top));
    batch.Commit();
}

RECT CRegistrySettings::LoadWindowRect(const std::string& subkey) const
{
    DWORD left, top, width, height;
    GetDword(subkey.c_str(), "Left", &left);
    GetDword(subkey.c_str(), "Top", &top);
    GetDword(subkey.c_str(), "Width", &width);
    GetDword(subkey.c_str(), "Height", &height);
    // right and bottom hold the width and height as read, not the far corner: 10, 20, 300, 200
    // means a window 300 wide that ends at x 310.
    return RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(width),
                static_cast<LONG>(height)};
}
