#include "engine/dsp/late_children.h"

#include "platform/os/errors.h"
#include "platform/os/process.h"

#include <algorithm>

void LateChildren::Track(int pid)
{
    if (pid > 0) pids_.push_back(pid);
}

void LateChildren::ReapEnded()
{
    // WaitProcess with no wait reaps an ended child; a pid that is no child of
    // ours any more (ERROR_INVALID_HANDLE) is dropped as well.
    std::erase_if(pids_, [](int pid) {
        if (WaitProcess(pid, 0, nullptr)) return true;
        return GetLastError() == ERROR_INVALID_HANDLE;
    });
}
