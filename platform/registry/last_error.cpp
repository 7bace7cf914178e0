/*
 * Keeps the reason for the last failed registry or INI call in a thread-local string, so each
 * thread sees only its own failures through RegLastErrorText.
 */
#include "platform/registry/last_error.h"

#include "platform/registry/registry.h"

#include "platform/os/places.h"

#include <cstdio>
#include <mutex>
#include <set>

namespace registry_detail {
namespace {

thread_local std::string t_errorText;

} // namespace

void ClearErrorText()
{
    t_errorText.clear();
}

void SetErrorText(std::string text)
{
    t_errorText = std::move(text);
}

void SetFileErrorText(std::string text)
{
    std::string refused;
    // The home folder's reason replaces the given text only when CheckedHome fails and supplies a
    // non-empty reason.
    if (!places::CheckedHome(&refused) && !refused.empty()) text = std::move(refused);
    SetErrorText(std::move(text));
}

void ReportErrorOnce(std::string text)
{
    static std::mutex mutex;
    static std::set<std::string> reported;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The mutex guards the process-wide set across threads; the set keeps every distinct text
        // for the life of the process.
        if (reported.insert(text).second) std::fprintf(stderr, "zarn registry: %s\n", text.c_str());
    }
    SetErrorText(std::move(text));
}

} // namespace registry_detail

const char* RegLastErrorText()
{
    // The pointer stays valid until this thread's error text changes again.
    return registry_detail::t_errorText.c_str();
}
