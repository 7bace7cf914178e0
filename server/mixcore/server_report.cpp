/*
 * Prefixes each server line with "mixcore: " and sends it to the right stream. Loads string-table
 * text, and builds the card's wording and the command lines that the server's messages quote.
 */
#include "server/mixcore/server_report.h"

#include "server/mixcore/server_window.h"
#include "varimix/varimix_events.h"

#include "platform/os/places.h"
#include "platform/resources/resources.h"

#include <cstdio>

namespace mixcore {

void Announce(const std::string& line)
{
    std::FILE* to = ServerWindow().announce ? stdout : stderr;
    std::fprintf(to, "mixcore: %s\n", line.c_str());
    // The line is flushed at once, so it is written even when the server ends right after it.
    std::fflush(to);
}

void ReportFailure(const std::string& line)
{
    std::fprintf(stderr, "mixcore: %s\n", line.c_str());
}

std::string LoadText(HINSTANCE module, UINT id)
{
    // A string longer than 259 characters comes back cut to fit. When the load fails, the zeroed
    // buffer gives an empty string.
    char buffer[260] = {};
    LoadStringA(module, id, buffer, sizeof buffer);
    return buffer;
}

const char* CardGoneWord(DWORD cause)
{
    // Every cause other than unplugged, unknown ones included, reads as disabled.
    return cause == VarimixCardGoneUnplugged ? "unplugged" : "disabled";
}

std::string CardCommand(const char* arguments)
{
    return "'" + (places::InstallDir() / "zarn-card").string() + " " + arguments + "'";
}

} // namespace mixcore
