/*
 * Applies and undoes registration scripts under HKEY_CLASSES_ROOT. Every path and value first
 * passes through Expand, which fills in the caller's placeholders, and all writes or deletions go
 * into one RegBatch that is committed once at the end.
 */
#include "platform/com/registrar.h"

#include "platform/registry/registry.h"

namespace {

std::string Expand(std::string text, const RegistrarReplacements& replacements)
{
    for (const auto& [placeholder, value] : replacements) {
        // Placeholders are filled in the map's sorted key order, and each search resumes after the
        // inserted value, so a value that holds its own placeholder is not expanded again; a later
        // placeholder is still filled inside an earlier one's value.
        for (std::size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + value.size()))
            text.replace(at, placeholder.size(), value);
    }
    return text;
}

} // namespace

HRESULT RegistrarApply(const RegistrarScript& script, const RegistrarReplacements& replacements)
{
    RegBatch batch;  // the whole script in one write, or nothing
    for (const RegistrarKey& key : script) {
        const std::string path = Expand(key.path, replacements);
        HKEY handle = nullptr;
        // The key is created even when it carries no value, and the handle is closed at once
        // because the values are set by path.
        RETURN_IF_FAILED(HRESULT_FROM_WIN32(RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE,
                                                  nullptr, &handle, nullptr)));
        RegCloseKey(handle);
        if (key.defaultValue)
            RETURN_IF_FAILED(HRESULT_FROM_WIN32(RegSetString(HKEY_CLASSES_ROOT, path.c_str(), nullptr,
                                                    Expand(*key.defaultValue, replacements))));
        for (const RegistrarValue& value : key.values)
            RETURN_IF_FAILED(HRESULT_FROM_WIN32(RegSetString(HKEY_CLASSES_ROOT, path.c_str(), value.name.c_str(),
                                                    Expand(value.value, replacements))));
    }
    // A failing write returns early through RETURN_IF_FAILED, so Commit is reached only when every
    // key and value was set.
    return HRESULT_FROM_WIN32(batch.Commit());
}

HRESULT RegistrarRemove(const RegistrarScript& script, const RegistrarReplacements& replacements)
{
    RegBatch batch;
    HRESULT result = S_OK;
    // Going backwards removes a key listed after its parent before the parent itself.
    for (auto it = script.rbegin(); it != script.rend(); ++it) {
        if (it->noRemove) continue;
        LONG error = RegDeleteKey(HKEY_CLASSES_ROOT, Expand(it->path, replacements).c_str());
        if (error != ERROR_SUCCESS && error != ERROR_FILE_NOT_FOUND && SUCCEEDED(result))
            result = HRESULT_FROM_WIN32(error);
    }
    // Commit runs even after a failed delete, so whatever was removed is written; the first delete
    // error outranks a commit error.
    HRESULT written = HRESULT_FROM_WIN32(batch.Commit());
    return FAILED(result) ? result : written;
}
