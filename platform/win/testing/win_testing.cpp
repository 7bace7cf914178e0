/*
 * Test hooks that read or change the process-wide WindowSystem singleton, its post office and its
 * thread queues. The reset clears each subsystem through its own reset call.
 */
#include "platform/win/testing/win_testing.h"

#include "platform/win/core/window_system.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/menus/menu_data.h"
#include "platform/win/menus/menu_popup.h"
#include "platform/win/shell/shell_testing.h"
#include "platform/win/transfer/ole_internal.h"

namespace win_testing {

void ResetWindowSystem()
{
    // Besides the WindowSystem, the reset clears menus, open pop-ups, scripts, shell, drag and
    // drop, clipboard, metrics and input, since each of these keeps state of its own.
    win_detail::WindowSystem::Get().ResetForTesting();
    win_detail::MenuTable::Get().Clear();
    win_detail::ForgetOpenPopups();
    win_script::Reset();
    win_shell::Reset();
    win_detail::ResetDragDrop();
    ResetClipboard();
    ResetSystemMetrics();
    ResetInput();
}

DWORD OwnSlot()
{
    auto& sys = win_detail::WindowSystem::Get();
    // OwnSlotLocked is called with the system's mutex held; without a slot the answer is 0.
    std::lock_guard lock(sys.mutex());
    return sys.OwnSlotLocked().value_or(0);
}

std::size_t PendingPostsFor(DWORD slot)
{
    return win_detail::WindowSystem::Get().postOffice().PendingFor(slot);
}

bool InboxIsHolding()
{
    return win_detail::WindowSystem::Get().postOffice().IsHolding();
}

std::uint64_t PostOfficeWakeUps()
{
    return win_detail::WindowSystem::Get().postOffice().WakeUps();
}

bool PostOfficeSleeps()
{
    return win_detail::WindowSystem::Get().postOffice().SleepsWithoutTimeout();
}

void PausePostOfficeReads(bool paused)
{
    win_detail::WindowSystem::Get().postOffice().PauseThreadReads(paused);
}

bool ThreadWaitsForMessages(DWORD threadId)
{
    const auto queue = win_detail::WindowSystem::Get().QueueOfThread(threadId);
    // A thread with no queue answers false.
    return queue && queue->OwnerWaits();
}

} // namespace win_testing
