// zarn-asiohost: a small ASIO host for the simulated card. It creates the
// registered ASIO driver through COM, in its own process as every ASIO host
// does, drives it through the whole sequence and prints what it sees. It is
// the ASIO driver's end-to-end test and a tool to try the driver by hand.

#include "asio/asio_install.h"
#include "platform/com/com.h"
#include "platform/display/display.h"
#include "platform/os/places.h"
#include "platform/os/tool_convention.h"
#include "platform/win/core/quit_signals.h"
#include "tools/zarn-asiohost/asio_host.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

// The usage text goes to standard output for --help and to standard error after every complaint.
constexpr const char* kUsage =
    "usage: zarn-asiohost COMMAND [OPTIONS]\n"
    "An ASIO host for the simulated card: creates a registered ASIO driver through COM and drives it.\n"
    "\n"
    "commands:\n"
    "  list                  the ASIO drivers registered for this user\n"
    "  run [OPTIONS]         init, the driver's queries, createBuffers, start, buffer switches, stop,\n"
    "                        disposeBuffers and release, printing what the driver answers\n"
    "      --driver NAME     the driver to use (default: the first registered)\n"
    "      --switches N      buffer switches to wait for, 1-100000 (default 8)\n"
    "      --buffer N        samples per half buffer (default: the driver's preferred size)\n"
    "      --rate HZ         set this sample rate first\n"
    "      --channels N      inputs and outputs each, 1-32 (default 2)\n"
    "      --manual-clock    move the simulated card's clock by hand, one buffer period per switch,\n"
    "                        so that the output is the same on every run\n"
    "  panel [--driver NAME] the driver's control panel (needs a display: DISPLAY)\n"
    "  install               register Asiodrv of the install folder, as its installation does\n"
    "  uninstall             remove that registration\n"
    "  --help                show this text\n"
    "\n"
    "Exit status: 0 done, 1 failed, 2 wrong command line.\n";

// Every command-line error ends here, so all of them exit with status 2 after the complaint and
// the full usage text.
int Usage(const std::string& complaint)
{
    std::cerr << "zarn-asiohost: " << complaint << "\n" << kUsage;
    return kHostUsage;
}

// from_chars must consume the whole text as a decimal number within [min, max]: "8x" stops at 'x'
// and is refused, "0" with min 1 is refused, and a value too large for long sets an error.
std::optional<long> Number(const std::string& text, long min, long max)
{
    long value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < min || value > max)
        return std::nullopt;
    return value;
}

// The options of run and panel; a complaint when one is wrong.
std::optional<std::string> ParseOptions(const std::vector<std::string>& args, bool panel, RunOptions* options)
{
    // The loop starts at 1 because args[0] is the command itself.
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& option = args[i];
        // --manual-clock is the only option without a value. For panel it is not taken here, so it
        // is treated like any other option: it is missing its value if it comes last, and is
        // unknown for panel otherwise.
        if (option == "--manual-clock" && !panel) {
            options->manualClock = true;
            continue;
        }
        // Every other option, known or not, consumes the next argument as its value before it is
        // checked.
        if (i + 1 >= args.size()) return "unknown option or missing value: " + option;
        const std::string& value = args[++i];
        std::optional<long> number;
        // --driver is taken for both commands, and a later --driver replaces an earlier one.
        if (option == "--driver") {
            options->driver = value;
        } else if (panel) {
            return "unknown option for panel: " + option;
        } else if (option == "--switches" && (number = Number(value, 1, 100000))) {
            options->switches = static_cast<int>(*number);
        } else if (option == "--buffer" && (number = Number(value, 1, 1 << 20))) {
            options->bufferSize = *number;
        } else if (option == "--rate" && (number = Number(value, 1, 10000000))) {
            // Rates are whole hertz, and 0 cannot be given, so keeping the card's rate is only
            // possible by leaving --rate out.
            options->rate = double(*number);
        } else if (option == "--channels" && (number = Number(value, 1, 32))) {
            options->channels = *number;
        } else {
            return "unknown option or value out of range: " + option + " " + value;
        }
    }
    return std::nullopt;
}

// An empty registry is reported but is not a failure.
int List()
{
    std::vector<RegisteredDriver> drivers = RegisteredDrivers();
    if (drivers.empty()) std::cout << "no ASIO driver is registered\n";
    for (const RegisteredDriver& d : drivers)
        std::cout << d.name << " " << GuidToString(d.clsid) << " \"" << d.description << "\"\n";
    return kHostOk;
}

int Install(bool install)
{
    // The library path is built for both commands, but only install passes it on.
    const auto library = places::InstallDir() / kAsioDriverLibrary;
    LONG result = install ? InstallAsioDriver(library) : UninstallAsioDriver();
    if (result != ERROR_SUCCESS) {
        std::cerr << "zarn-asiohost: the registry refused the change (error " << result << ")\n";
        return kHostFailed;
    }
    std::cout << (install ? "installed " + library.string() : std::string("uninstalled")) << "\n";
    return kHostOk;
}

// COM for the calling thread while the object lives.
class ComScope {
  public:
    // ok_ records whether CoInitialize succeeded, so the destructor balances only a successful
    // initialise.
    ComScope() : ok_(SUCCEEDED(CoInitialize(nullptr))) {}
    ~ComScope()
    {
        if (ok_) CoUninitialize();
    }
    bool Ok() const { return ok_; }

  private:
    bool ok_;
};

} // namespace

// Help and the registry commands come first, and neither needs COM; run and panel parse their
// options before any folder check or COM start-up.
int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage("no command given");
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        std::cout << kUsage;
        return kHostOk;
    }
    if (command == "install" || command == "uninstall" || command == "list") {
        // Arguments are checked before the folders, so a wrong command line exits with 2 even
        // where the folders would be refused.
        if (args.size() != 1) return Usage(command + " takes no options");
        if (const std::optional<int> refused = RefuseUnusableFolders("zarn-asiohost")) return *refused;
        return command == "list" ? List() : Install(command == "install");
    }
    if (command != "run" && command != "panel") return Usage("unknown command: " + command);
    RunOptions options;
    if (auto complaint = ParseOptions(args, command == "panel", &options)) return Usage(*complaint);
    if (const std::optional<int> refused = RefuseUnusableFolders("zarn-asiohost")) return *refused;
    // com lives until main returns, so COM stays initialised on this thread through RunDriver and
    // ShowControlPanel, as asio_host.h requires of its caller.
    ComScope com;
    if (!com.Ok()) {
        std::cerr << "zarn-asiohost: COM cannot be initialised\n";
        return kHostFailed;
    }
    if (command == "run") return RunDriver(options, std::cout, std::cerr);
    std::string why;
    // Only an X11 display will do; why may be empty, and then no reason follows the message.
    if (StartDisplay(&why) != DisplayKind::X11) {
        std::cerr << "zarn-asiohost: the control panel needs a display (DISPLAY)"
                  << (why.empty() ? "" : ": " + why) << "\n";
        return kHostFailed;
    }
    // SIGINT and SIGTERM end the panel as its Cancel does (quit_signals.h),
    // and the host through its normal end.
    RouteQuitSignals([](int) {});
    int result = ShowControlPanel(options.driver, std::cout, std::cerr);
    // Once the panel returns, the signals are unrouted and then the display is stopped.
    UnrouteQuitSignals();
    StopDisplay();
    // A display lost while the panel ran replaces the panel's own result with kToolDisplayLost.
    return LostDisplay().empty() ? result : kToolDisplayLost;
}
