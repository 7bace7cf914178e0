// A second engine for the card-watcher tests: starts and stops the card
// watcher of this process the given number of times, against the card of the
// inherited runtime folder, each time leaving its thread waiting a moment so
// that the watchers of two such engines wait side by side. Exit 0 when every
// start succeeded.

#include "engine/lifecycle/card_watcher.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    const int cycles = argc == 3 && std::string(argv[1]) == "cycles" ? std::atoi(argv[2]) : 0;
    if (cycles <= 0) {
        std::fprintf(stderr, "usage: enginetest_watcher cycles <count>\n");
        return 64;
    }
    for (int n = 0; n < cycles; ++n) {
        if (!StartCardWatcher()) return 1;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        StopCardWatcher();
    }
    return 0;
}
