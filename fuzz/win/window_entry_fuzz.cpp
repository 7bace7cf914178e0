// Any bytes as a window table entry another process wrote: the reader accepts
// only a well-formed entry, and an entry written from what it read is read
// back as the same window.

#include "platform/win/core/window_table.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    using namespace win_detail;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto window = ParseWindowEntry(0x00010001, text);
    if (!window) return 0;
    const auto again = ParseWindowEntry(window->hwnd, WindowEntryText(*window));
    if (!again || again->processId != window->processId ||
        window->className.rfind(again->className, 0) != 0 || window->title.rfind(again->title, 0) != 0)
        std::abort();
    return 0;
}
