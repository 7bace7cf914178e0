#pragma once
// CRegistrySettings: the mixer's settings (window positions, remembered
// folders, panel states, preferences) in the registry. It holds a root key
// and a base path; every operation names a subkey path relative to the base
// and a value name. The application object owns one; the frame, views and
// dialogs use it through the application. A caller that needs another place
// (file associations under HKEY_CLASSES_ROOT, other keys of the machine)
// saves root and base path, changes them, does its work and puts them back.
//
// A full key path is the base path followed by the subkey path; its
// components are separated by backslashes and empty components (a leading,
// trailing or doubled backslash) are skipped. It holds at most
// kMaxKeyPathChars characters: a longer one is refused like a key that
// cannot be opened. Every operation opens its key afresh and closes it
// before returning. Failures are not reported: a write that cannot reach its
// key does nothing, a read gives an empty text or 0xFFFFFFFF. Texts are
// UTF-8. One thread at a time (the user-interface thread).

#include "platform/base/geometry.h"
#include "platform/registry/registry.h"

#include <optional>
#include <string>

class CRegistrySettings {
  public:
    static constexpr std::size_t kMaxKeyPathChars = 259;
    // GetString's buffer, terminating NUL included.
    static constexpr std::size_t kStringCapacity = 260;
    // The access every key is opened or created with: KEY_READ |
    // KEY_SET_VALUE | KEY_CREATE_SUB_KEY.
    static constexpr REGSAM kAccess = 0x2001F;
    // What GetDword reads for a missing or unreadable value.
    static constexpr DWORD kMissingDword = 0xFFFFFFFF;

    // Root HKEY_LOCAL_MACHINE, the mixer's key as base path.
    CRegistrySettings();

    HKEY GetRoot() const { return root_; }
    void SetRoot(HKEY root) { root_ = root; }
    // The base path; empty makes subkeys relative to the root.
    std::string GetBasePath() const { return basePath_; }
    void SetBasePath(const std::string& path) { basePath_ = path; }

    // The text of a REG_SZ or REG_EXPAND_SZ value into out, cut at the
    // length stored (a value stored without its NUL reads back whole) and
    // always NUL-terminated inside the buffer: a 260-byte value without a NUL
    // keeps its first 259 characters. Empty when the key or value is missing,
    // the value is longer than 260 bytes, or it is not a text.
    void GetString(const char* subkey, const char* valueName, char (&out)[kStringCapacity]) const;
    // The same text as a string.
    std::string GetString(const char* subkey, const char* valueName) const;
    // The value's bytes read into out's four, whatever its type (the mixer's
    // own values are REG_DWORD): out starts as kMissingDword, and a value
    // of fewer than four bytes replaces only its low bytes. kMissingDword
    // when the key or the value is missing or the value is longer.
    void GetDword(const char* subkey, const char* valueName, DWORD* out) const;
    // Create the key path as needed and write the text as REG_SZ with its
    // terminating NUL / the value as a 4-byte REG_DWORD.
    void SetString(const char* subkey, const char* valueName, const char* text) const;
    void SetDword(const char* subkey, const char* valueName, DWORD value) const;
    // Deletes the key of that name directly below the base path (with its
    // subkeys and values); the base path is not created. An empty or null
    // name deletes nothing (it would name the base key itself).
    void DeleteKey(const char* subkey) const;
    // Deletes one value; the key stays and is not created.
    void DeleteValue(const char* subkey, const char* valueName) const;

    // A window's place as "Left", "Top", "Width" and "Height" under the
    // subkey, written in one registry commit.
    void SaveWindowRect(const std::string& subkey, const RECT* rect) const;
    // The four values read back in a RECT whose slots hold left, top, width
    // and height (not right and bottom); a missing one reads as -1.
    RECT LoadWindowRect(const std::string& subkey) const;

    // Opens (or creates) every component of the path below the root in turn;
    // the last component's key, which the caller closes, or null when any
    // component fails or the path is too long.
    static HKEY CreateKeyPath(const char* path, HKEY root);
    // The same without creating anything.
    static HKEY OpenKeyPath(const char* path, HKEY root);

  private:
    // Base path + subkey; nothing when the result is too long.
    std::optional<std::string> FullPath(const char* subkey) const;

    HKEY root_;
    std::string basePath_;
};

// Points a settings object at another root and base path for its own life
// and puts the previous ones back when it goes: how a user of the
// application's settings reaches a key of its own (file classes under
// HKEY_CLASSES_ROOT, the bank manager's key).
class CRegistrySettingsPlace {
  public:
    CRegistrySettingsPlace(CRegistrySettings& settings, HKEY root, const std::string& basePath)
        : settings_(settings), root_(settings.GetRoot()), base_(settings.GetBasePath())
    {
        settings_.SetRoot(root);
        settings_.SetBasePath(basePath);
    }
    ~CRegistrySettingsPlace()
    {
        settings_.SetRoot(root_);
        settings_.SetBasePath(base_);
    }
    CRegistrySettingsPlace(const CRegistrySettingsPlace&) = delete;
    CRegistrySettingsPlace& operator=(const CRegistrySettingsPlace&) = delete;

  private:
    CRegistrySettings& settings_;
    HKEY root_;
    std::string base_;
};
