// zarn-card: plug, enable, disable and inspect the simulated sound card.

#include "tools/zarn-card/card_console.h"

#include <iostream>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return RunCardConsole(args, std::cout, std::cerr);
}
