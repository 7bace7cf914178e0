#include "credits/credits_shared.h"

#include "platform/os/places.h"
#include "platform/os/section.h"
#include "platform/os/thread.h"
#include "platform/win/core/window.h"

#include <map>
#include <mutex>
#include <string>

namespace {

HWND AsWindow(DWORD value)
{
    return HwndFromValue(value);
}

} // namespace

CreditsSharedRecord* CreditsShared::Record()
{
    // Mapped once per runtime folder and kept until the process ends: the
    // view is what the other processes of the session see. (Tests move the
    // runtime folder between cases.)
    static std::mutex mutex;
    static std::map<std::string, CreditsSharedRecord*> records;
    const auto runtime = places::Runtime();
    if (!runtime) return nullptr;
    std::lock_guard lock(mutex);
    auto [at, added] = records.try_emplace(runtime->string(), nullptr);
    if (added) {
        HANDLE section = CreateFileMapping(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                           sizeof(CreditsSharedRecord), "CREDITS");
        if (section)
            at->second = static_cast<CreditsSharedRecord*>(
                MapViewOfFile(section, FILE_MAP_ALL_ACCESS, 0, 0, sizeof(CreditsSharedRecord)));
    }
    return at->second;
}

bool CreditsShared::FindOpenDialog(HWND* window, HWND* owner)
{
    CreditsSharedRecord* record = Record();
    if (!record || !record->open) return false;
    if (!IsWindow(AsWindow(record->window))) {
        *record = {}; // its process is gone, or closed it without saying
        return false;
    }
    *window = AsWindow(record->window);
    *owner = AsWindow(record->owner);
    return true;
}

void CreditsShared::Publish(HWND window, HWND owner)
{
    if (CreditsSharedRecord* record = Record()) {
        record->window = HwndValue(window);
        record->owner = HwndValue(owner);
        record->processId = GetCurrentProcessId();
        record->open = 1;
    }
}

void CreditsShared::Withdraw(HWND window)
{
    CreditsSharedRecord* record = Record();
    if (record && record->open && record->processId == GetCurrentProcessId() &&
        record->window == HwndValue(window))
        *record = {};
}
