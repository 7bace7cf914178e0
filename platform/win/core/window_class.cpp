/*
 * Keeps the process's window classes in one vector guarded by a mutex and hands them out as
 * shared_ptr. Register builds the class record before locking, then rejects a name already present
 * (ASCII case ignored) and hands out atoms counting up from 0xC000. Unregister refuses while the
 * class's windows counter is above zero. Find returns the shared record, so a holder keeps it
 * alive after Unregister or Clear.
 */
#include "platform/win/core/window_class.h"

#include "platform/base/ascii.h"
#include "platform/os/errors.h"

#include <algorithm>

namespace win_detail {

ATOM ClassRegistry::Register(const WNDCLASS& wc, HICON smallIcon)
{
    if (!wc.lpszClassName || !*wc.lpszClassName || !wc.lpfnWndProc || wc.cbWndExtra < 0 ||
        wc.cbClsExtra < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto cls = std::make_shared<WindowClass>();
    cls->name = wc.lpszClassName;
    cls->proc = wc.lpfnWndProc;
    cls->style = wc.style;
    cls->classExtra = wc.cbClsExtra;
    cls->windowExtra = wc.cbWndExtra;
    cls->instance = wc.hInstance;
    cls->icon = wc.hIcon;
    cls->smallIcon = smallIcon;
    cls->cursor = wc.hCursor;
    cls->background = wc.hbrBackground;
    const auto menuValue = reinterpret_cast<std::uintptr_t>(wc.lpszMenuName);
    // A pointer value from 1 to 0xFFFF is a resource ordinal: 0x65 is stored as menuOrdinal 0x65
    // and never dereferenced as text.
    if (menuValue != 0 && menuValue < 0x10000)
        cls->menuOrdinal = menuValue;
    else if (wc.lpszMenuName)
        cls->menuName = wc.lpszMenuName;

    std::lock_guard lock(mutex_);
    for (const auto& c : classes_)
        if (AsciiEqualIgnoringCase(c->name, cls->name)) {
            SetLastError(ERROR_CLASS_ALREADY_EXISTS);
            return 0;
        }
    // Atoms stop before 0xFFFF, so at most 0x3FFF registrations succeed in total; unregistering
    // does not give an atom back.
    if (nextAtom_ == 0xFFFF) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    cls->atom = nextAtom_++;
    classes_.push_back(cls);
    return cls->atom;
}

BOOL ClassRegistry::Unregister(const char* name)
{
    std::lock_guard lock(mutex_);
    auto it = std::find_if(classes_.begin(), classes_.end(),
                           [&](const auto& c) { return name && AsciiEqualIgnoringCase(c->name, name); });
    if (it == classes_.end()) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    if ((*it)->windows.load() > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    classes_.erase(it);
    return TRUE;
}

std::shared_ptr<WindowClass> ClassRegistry::Find(const char* name) const
{
    if (!name) return nullptr;
    std::lock_guard lock(mutex_);
    for (const auto& c : classes_)
        if (AsciiEqualIgnoringCase(c->name, name)) return c;
    return nullptr;
}

void ClassRegistry::Clear()
{
    std::lock_guard lock(mutex_);
    classes_.clear();
}

} // namespace win_detail
