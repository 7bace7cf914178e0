// A second program asking for the About box: loads the credits library by
// the name the bank manager uses and calls ShowCredits; its result is the
// exit code (1 opened, 0 an open dialog came forward, 3 no library).

#include "platform/os/module.h"

#include <cstdio>

int main()
{
    HMODULE library = LoadLibrary("CREDITROLL.DLL");
    if (!library) return 3;
    auto show = reinterpret_cast<int (*)()>(GetProcAddress(library, "ShowCredits"));
    auto end = reinterpret_cast<int (*)()>(GetProcAddress(library, "EndCredits"));
    if (!show || !end) return 3;
    const int shown = show();
    end();
    std::printf("%d\n", shown);
    return shown;
}
