// The application's profile settings: the registry below the program's
// key when SetRegistryKey named one, else the program's INI file.
#include "platform/afx/win_app.h"

#include "platform/base/wide.h"
#include "platform/registry/ini.h"
#include "platform/registry/registry.h"
#include "platform/resources/resource_chain.h"

#include <cstdlib>
#include <vector>

namespace {

// A key handle closed when it goes.
class OpenKey {
  public:
    OpenKey() = default;
    ~OpenKey()
    {
        if (key_) RegCloseKey(key_);
    }
    // Copying is deleted so that one key handle is never closed by two objects.
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    // Out gives the handle's address to RegOpenKeyEx or RegCreateKeyEx to fill; the destructor
    // then closes whatever they stored there.
    HKEY* Out() { return &key_; }
    HKEY Get() const { return key_; }
    explicit operator bool() const { return key_ != nullptr; }

  private:
    HKEY key_ = nullptr;
};

// Builds the key path under HKEY_CURRENT_USER: registry key Vendor, profile Demo and section
// Settings give Software\Vendor\Demo\Settings, while a null or empty section stops at
// Software\Vendor\Demo.
std::string SectionPath(const std::string& registryKey, const std::string& profile, const char* section)
{
    std::string path = "Software\\" + registryKey + "\\" + profile;
    if (section && *section) path += std::string("\\") + section;
    return path;
}

} // namespace

void CWinApp::SetRegistryKey(const char* key)
{
    // A null key is kept as empty, and an empty key sends every profile call back to the INI file.
    registryKey_ = key ? key : "";
    // The profile name is copied from the application name at this call, so later changes to
    // appName_ do not move the settings.
    profileName_ = appName_;
}

void CWinApp::SetRegistryKey(UINT stringId)
{
    // Loads the string resource and converts it from wide characters to UTF-8 before storing it as
    // the key.
    SetRegistryKey(WideToUtf8(AfxLoadString(stringId)).c_str());
}

CString CWinApp::ProfileFileName() const
{
    // An executable named demo reads and writes demo.INI.
    return exeName_ + ".INI";
}

UINT CWinApp::GetProfileInt(const char* section, const char* entry, int defaultValue) const
{
    // Without a registry key the INI file answers, with the same default.
    if (registryKey_.empty())
        return GetPrivateProfileInt(section, entry, defaultValue, ProfileFileName().c_str());
    OpenKey key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, SectionPath(registryKey_, profileName_, section).c_str(), 0, KEY_READ,
                     key.Out()) != ERROR_SUCCESS)
        return static_cast<UINT>(defaultValue);
    DWORD value = 0;
    DWORD type = 0;
    DWORD size = sizeof value;
    // A failed query, a value that is not REG_DWORD or a value of another size gives the default,
    // cast to UINT, so a default of -1 comes back as 4294967295.
    if (RegQueryValueEx(key.Get(), entry, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
            ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof value)
        return static_cast<UINT>(defaultValue);
    return value;
}

BOOL CWinApp::WriteProfileInt(const char* section, const char* entry, int value)
{
    // In the INI file the number is stored as decimal text, so -5 is written as "-5".
    if (registryKey_.empty())
        return WritePrivateProfileString(section, entry, std::to_string(value).c_str(),
                                         ProfileFileName().c_str());
    OpenKey key;
    // Opens the section key, or creates it when it does not exist yet.
    if (RegCreateKeyEx(HKEY_CURRENT_USER, SectionPath(registryKey_, profileName_, section).c_str(), 0,
                       nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, key.Out(),
                       nullptr) != ERROR_SUCCESS)
        return FALSE;
    // In the registry the int is stored bit for bit as a DWORD, so -1 is written as 0xFFFFFFFF.
    DWORD data = static_cast<DWORD>(value);
    return RegSetValueEx(key.Get(), entry, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data), sizeof data) ==
           ERROR_SUCCESS;
}

CString CWinApp::GetProfileString(const char* section, const char* entry, const char* defaultValue) const
{
    std::string fallback = defaultValue ? defaultValue : "";
    if (registryKey_.empty()) {
        // The INI value is read into a 4096-byte buffer, and the string is built from the length
        // the call reports rather than by scanning for a NUL.
        std::vector<char> buffer(4096);
        DWORD length = GetPrivateProfileString(section, entry, fallback.c_str(), buffer.data(),
                                               static_cast<DWORD>(buffer.size()), ProfileFileName().c_str());
        return std::string(buffer.data(), length);
    }
    OpenKey key;
    if (RegOpenKeyEx(HKEY_CURRENT_USER, SectionPath(registryKey_, profileName_, section).c_str(), 0, KEY_READ,
                     key.Out()) != ERROR_SUCCESS)
        return fallback;
    DWORD type = 0;
    DWORD size = 0;
    // The first query asks only for the type and byte size; any type but REG_SZ gives the
    // fallback.
    if (RegQueryValueEx(key.Get(), entry, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_SZ)
        return fallback;
    std::string value(size, '\0');
    // A zero size skips the second read and yields an empty string; otherwise the data is read
    // into a buffer of exactly the reported size.
    if (size && RegQueryValueEx(key.Get(), entry, nullptr, &type, reinterpret_cast<BYTE*>(value.data()),
                                &size) != ERROR_SUCCESS)
        return fallback;
    value.resize(size);
    // The stored size counts the terminating NUL, so "abc" comes back as four bytes and is trimmed
    // to abc.
    while (!value.empty() && value.back() == '\0')
        value.pop_back();
    return value;
}

BOOL CWinApp::WriteProfileString(const char* section, const char* entry, const char* value)
{
    if (registryKey_.empty())
        return WritePrivateProfileString(section, entry, value, ProfileFileName().c_str());
    std::string path = SectionPath(registryKey_, profileName_, section);
    // A null entry removes the whole section key, and a section that is already missing counts as
    // success.
    if (!entry) {
        LONG result = RegDeleteKey(HKEY_CURRENT_USER, path.c_str());
        return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
    }
    OpenKey key;
    if (RegCreateKeyEx(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                       KEY_WRITE | KEY_READ, nullptr, key.Out(), nullptr) != ERROR_SUCCESS)
        return FALSE;
    // A null value removes only that entry, again treating a missing entry as success.
    if (!value) {
        LONG result = RegDeleteValue(key.Get(), entry);
        return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
    }
    std::string text(value);
    // The size includes the terminating NUL, which GetProfileString strips again when it reads the
    // value.
    return RegSetValueEx(key.Get(), entry, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                         static_cast<DWORD>(text.size() + 1)) == ERROR_SUCCESS;
}
