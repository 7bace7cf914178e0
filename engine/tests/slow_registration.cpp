// A stand-in host registration program that does not end in time, for the
// link's bounded wait: started with "-RegServer", it writes its pid to
// <runtime>/slow-registration.pid and runs on until
// <runtime>/slow-registration.release exists (a test's patience at most).

#include "platform/os/files.h"
#include "platform/os/places.h"
#include "platform/testing/patience.h"

#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2 || std::string(argv[1]) != "-RegServer") return 2;
    const auto runtime = places::Runtime();
    if (!runtime) return 2;
    if (!AtomicReplaceFile(*runtime / "slow-registration.pid", std::to_string(::getpid()), nullptr)) return 2;
    std::error_code ec;
    testing_support::Eventually(
        [&] { return std::filesystem::exists(*runtime / "slow-registration.release", ec); });
    return 0;
}
