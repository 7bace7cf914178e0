/*
 * Writes card errors to standard error, skipping any text identical to the one written just
 * before.
 */
#include "platform/card/card_report.h"

#include <cstdio>
#include <mutex>

void CardReportError(const std::string& text)
{
    static std::mutex mutex;
    static std::string last;
    std::lock_guard hold(mutex);
    if (text == last) return;
    last = text;
    std::fprintf(stderr, "zarn card: %s\n", text.c_str());
}
