// mixcore_arg_recorder: stands in for a program the engine server starts. It
// appends one line to <runtime>/recorded_args: its arguments after the
// program, each in brackets.

#include "platform/os/places.h"

#include <fstream>

int main(int argc, char** argv)
{
    std::optional<std::filesystem::path> runtime = places::Runtime();
    if (!runtime) return 1;
    std::ofstream out(*runtime / "recorded_args", std::ios::app);
    for (int i = 1; i < argc; ++i)
        out << '[' << argv[i] << ']';
    out << '\n';
    return out.good() ? 0 : 1;
}
