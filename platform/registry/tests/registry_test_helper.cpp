// A second process for the registry tests. It works on HKEY_LOCAL_MACHINE in
// the places it inherits (ZARN_HOME), and reports through its exit code and
// standard output:
//   set <subkey> <name> <text>            write one REG_SZ
//   get <subkey> <name>                   print one REG_SZ (exit 3 when missing)
//   write-many <subkey> <prefix> <count>  write <prefix><i> = "value-<prefix><i>"
//   write-forever <subkey> <n>            write v<i> = Payload(i), then "last" = i,
//                                         for ever; print "ready" after n rounds
//   batch-forever <subkey> <n>            in batches: b<r>-<j> = Payload(j) for j < 20, then
//                                         "round" = r, one commit per round r, for ever;
//                                         print "ready" after n rounds
//   ini-many <file> <prefix> <count>      write key <prefix><i> = <i> in section "Keys"

#include "platform/registry/ini.h"
#include "platform/registry/registry.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string Payload(long i)
{
    std::string p;
    for (long k = 0; k < 4 + i % 8; ++k)
        p += "payload-" + std::to_string(i) + ";";
    return p;
}

int Fail(const char* what, LONG code)
{
    std::fprintf(stderr, "registry_test_helper: %s failed with %d: %s\n", what, static_cast<int>(code),
                 RegLastErrorText());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "set" && argc == 5) {
        LONG r = RegSetString(HKEY_LOCAL_MACHINE, argv[2], argv[3], argv[4]);
        return r == ERROR_SUCCESS ? 0 : Fail("set", r);
    }
    if (command == "get" && argc == 4) {
        auto value = RegGetString(HKEY_LOCAL_MACHINE, argv[2], argv[3]);
        if (!value) return 3;
        std::fwrite(value->data(), 1, value->size(), stdout);
        return 0;
    }
    if (command == "write-many" && argc == 5) {
        const long count = std::atol(argv[4]);
        for (long i = 0; i < count; ++i) {
            const std::string name = argv[3] + std::to_string(i);
            LONG r = RegSetString(HKEY_LOCAL_MACHINE, argv[2], name.c_str(), "value-" + name);
            if (r != ERROR_SUCCESS) return Fail(name.c_str(), r);
        }
        return 0;
    }
    if (command == "write-forever" && argc == 4) {
        const long signalAfter = std::atol(argv[3]);
        for (long i = 0; i < 1000000; ++i) {
            const std::string name = "v" + std::to_string(i);
            LONG r = RegSetString(HKEY_LOCAL_MACHINE, argv[2], name.c_str(), Payload(i));
            if (r == ERROR_SUCCESS)
                r = RegSetDword(HKEY_LOCAL_MACHINE, argv[2], "last", static_cast<DWORD>(i));
            if (r != ERROR_SUCCESS) return Fail(name.c_str(), r);
            if (i + 1 == signalAfter) {
                std::fputs("ready\n", stdout);
                std::fflush(stdout);
            }
        }
        return 2; // never killed: the test went wrong
    }
    if (command == "batch-forever" && argc == 4) {
        const long signalAfter = std::atol(argv[3]);
        for (long round = 0; round < 1000000; ++round) {
            RegBatch batch;
            for (long j = 0; j < 20; ++j) {
                const std::string name = "b" + std::to_string(round) + "-" + std::to_string(j);
                LONG r = RegSetString(HKEY_LOCAL_MACHINE, argv[2], name.c_str(), Payload(j));
                if (r != ERROR_SUCCESS) return Fail(name.c_str(), r);
            }
            LONG r = RegSetDword(HKEY_LOCAL_MACHINE, argv[2], "round", static_cast<DWORD>(round));
            if (r == ERROR_SUCCESS) r = batch.Commit();
            if (r != ERROR_SUCCESS) return Fail("batch", r);
            if (round + 1 == signalAfter) {
                std::fputs("ready\n", stdout);
                std::fflush(stdout);
            }
        }
        return 2;
    }
    if (command == "ini-many" && argc == 5) {
        const long count = std::atol(argv[4]);
        for (long i = 0; i < count; ++i) {
            const std::string key = argv[3] + std::to_string(i);
            if (!WritePrivateProfileString("Keys", key.c_str(), std::to_string(i).c_str(), argv[2]))
                return Fail(key.c_str(), 0);
        }
        return 0;
    }
    std::fprintf(stderr, "registry_test_helper: bad arguments\n");
    return 64;
}
