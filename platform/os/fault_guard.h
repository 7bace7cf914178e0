#pragma once
// Guarded file views. A page of a mapped file that lies beyond the file's end
// (another process cut the file short) or cannot be read (an I/O error)
// raises SIGBUS on access, which would end the process. Views registered here
// are guarded instead: the process's SIGBUS handler replaces the view from
// the faulting page to its end with zero pages, marks the view as faulted and
// lets the access go on, so the owner sees the fault as a read error of that
// file when it checks ViewFaulted. A fault anywhere else is passed to the
// handler that was there before (the default one ends the process, as it
// would have without us). Thread-safe; the handler takes no locks.

#include <cstddef>

namespace os_detail {

// The most views guarded at one time.
constexpr std::size_t kMaxGuardedViews = 1024;

// Guards [address, address + length) mapped with the protection prot
// (PROT_* bits), installing the handler on first use. Returns the guard's
// slot, or -1 when every slot is taken (the view is then not guarded and
// should not be used).
int GuardView(void* address, std::size_t length, int prot);
// Ends the guard of a slot GuardView returned; call before the view is unmapped.
void UnguardView(int slot);
// Whether an access of the slot's view has faulted since it was guarded.
bool GuardedViewFaulted(int slot);

} // namespace os_detail
