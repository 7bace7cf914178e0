#pragma once
// What the test support that stands in front of the C library's file calls
// shares: the C library's own function of a name, and the real path of the
// file a call concerns.

#include <dlfcn.h>
#include <fcntl.h>

#include <string>

namespace testing_support {

// The next definition of `name` after the caller's (the C library's).
template <typename F> F RealCall(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

// The real path of an open descriptor (for a file made without a name and
// linked into its folder later, its name there), or of `name` in the open
// folder `fd` (AT_FDCWD: the current folder); empty when it cannot be told.
std::string CallPathOf(int fd, const char* name = nullptr);

} // namespace testing_support
