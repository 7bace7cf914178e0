#pragma once
// Registration scripts as data: the keys a server writes under
// HKEY_CLASSES_ROOT when it registers and removes when it unregisters. Texts
// may carry placeholders ("%MODULE%") that the caller's replacements fill.

#include "platform/base/hresult.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct RegistrarValue {
    std::string name; // a named REG_SZ value of the key
    std::string value;
};

struct RegistrarKey {
    std::string path;                        // below HKEY_CLASSES_ROOT, '\\'-separated
    std::optional<std::string> defaultValue; // the key's default value, when it has one
    std::vector<RegistrarValue> values;
    // A shared key (CLSID, AppID) that only holds the others: written when
    // missing, never removed.
    bool noRemove = false;
};

using RegistrarScript = std::vector<RegistrarKey>;
using RegistrarReplacements = std::map<std::string, std::string>;

// Writes every key of the script in order. The first failing write ends it
// with its HRESULT.
HRESULT RegistrarApply(const RegistrarScript& script, const RegistrarReplacements& replacements);

// Removes the script's keys, whole, in reverse order, except the shared ones;
// keys already gone are no error.
HRESULT RegistrarRemove(const RegistrarScript& script, const RegistrarReplacements& replacements);
