/*
 * Builds descriptions of users for messages from the password database, falling back to the bare
 * uid: uid 0 named root gives "root (uid 0)" or "another user, root (uid 0)", and a uid with no
 * entry gives "uid <n>" or "another user (uid <n>)".
 */
#include "platform/os/user_names.h"

#include <pwd.h>
#include <vector>

namespace os_detail {
namespace {

// The name the password database gives uid; empty when it has none.
std::string NameOf(uid_t uid)
{
    // A lookup error, a missing entry or a buffer too small for the entry all yield the empty
    // name.
    std::vector<char> bytes(16384);
    struct passwd user {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(uid, &user, bytes.data(), bytes.size(), &found) != 0 || !found || !found->pw_name)
        return {};
    return found->pw_name;
}

} // namespace

std::string UserNamed(uid_t uid)
{
    const std::string name = NameOf(uid);
    const std::string number = "uid " + std::to_string(uid);
    return name.empty() ? number : name + " (" + number + ")";
}

std::string AnotherUserNamed(uid_t uid)
{
    const std::string name = NameOf(uid);
    return "another user" + (name.empty() ? std::string() : ", " + name) + " (uid " + std::to_string(uid) +
           ")";
}

} // namespace os_detail
