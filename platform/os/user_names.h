#pragma once
// How a refusal names a user of the system: by the name the password
// database gives and the uid, or by the uid alone where it has no name.
// Callable from any thread.

#include <sys/types.h>

#include <string>

namespace os_detail {

// "<name> (uid <n>)", or "uid <n>" for a uid the system has no name for.
std::string UserNamed(uid_t uid);

// "another user, <name> (uid <n>)", or "another user (uid <n>)".
std::string AnotherUserNamed(uid_t uid);

} // namespace os_detail
