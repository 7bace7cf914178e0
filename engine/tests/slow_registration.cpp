// A stand-in host registration program that does not end in time, for the
// link's bounded wait: started with "-RegServer", it writes its pid to
// <runtime>/slow-registration.pid and runs on until
// <runtime>/slow-registration.release exists (30 s at most).

#include "platform/os/files.h"
#include "platform/os/places.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2 || std::string(argv[1]) != "-RegServer") return 2;
    const auto runtime = places::Runtime();
    if (!runtime) return 2;
    if (!AtomicReplaceFile(*runtime / "slow-registration.pid", std::to_string(::getpid()), nullptr)) return 2;
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::error_code ec;
    while (!std::filesystem::exists(*runtime / "slow-registration.release", ec) &&
           std::chrono::steady_clock::now() < give_up)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return 0;
}
