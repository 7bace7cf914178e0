#pragma once
// zarn-asiohost's host: what an ASIO host does with a driver, over COM. It
// finds the drivers registered under HKEY_LOCAL_MACHINE\SOFTWARE\ASIO (a key
// per driver with its "CLSID" and "Description"), creates one in this
// process with CoCreateInstance (asking for its class id as the interface,
// as hosts do) and drives it, printing what it sees. Runs on the calling
// thread, with COM initialised there by the caller.

#include "asio/iasio.h"

#include <iosfwd>
#include <string>
#include <vector>

constexpr int kHostOk = 0;
constexpr int kHostFailed = 1;
constexpr int kHostUsage = 2;

struct RegisteredDriver {
    std::string name; // the key's name
    CLSID clsid{};
    std::string description;
};

// The drivers whose key holds a class id that parses, in the keys' order.
std::vector<RegisteredDriver> RegisteredDrivers();

struct RunOptions {
    std::string driver;       // a key name, case-insensitive; empty: the first registered
    int switches = 8;         // buffer switches to wait for
    LONG bufferSize = 0;      // samples per half buffer; 0: the driver's preferred size
    double rate = 0;          // set before the buffers are made; 0: keep the card's
    LONG channels = 2;        // inputs and outputs each
    bool manualClock = false; // the simulated card's clock moved by hand, one period per switch
};

// The whole sequence: init, the driver's name and version, channels,
// latencies, buffer sizes, rates, clock sources, the channels' records,
// createBuffers, start, the buffer switches (each with its half, sample
// position and time stamp; the outputs filled with a 440 Hz tone), stop,
// disposeBuffers and the release. kHostFailed at the first step that fails,
// with the reason on `err`.
int RunDriver(const RunOptions& options, std::ostream& out, std::ostream& err);

// init and the driver's control panel, shown on the display (which the
// caller started); then the driver is released.
int ShowControlPanel(const std::string& driver, std::ostream& out, std::ostream& err);
