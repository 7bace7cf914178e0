// credits_mixer: makes the credits mixer snapshot, Tesselcrd.mxs, at build time
// (credits/CMakeLists.txt runs it):
//   credits_mixer <install folder> <file>.mxs
// The engine itself builds the mixer and writes the file: the tool starts it
// in-process on a simulated card of a private, temporary home and runtime
// folder (plugged in and enabled there), sets the credits mixer up from the
// default mixer and saves it through the engine's own snapshot writer, so the
// file is exactly what the engine reads back. The engine loads its effects
// only from the folder of the running program, so the tool first runs again
// from a temporary install folder holding hard links to the given install
// folder's files and to itself. Nothing outside the temporary folders and the
// output file is touched; the folders are removed at the end.
// --help prints the usage; a wrong command line exits 2, a failure 1.
//
// The credits mixer plays the soundtrack (the MIDI strip) forward with a long
// hall on the reverb bus and a slow, wide chorus beside it; the Wave strip
// sits underneath, the analog and digital strips are gone, and the stereo
// mix goes to the first analog output pair as in the default mixer.

#include "engine/mixcore.h"
#include "platform/card/card_store.h"
#include "platform/os/places.h"
#include "platform/os/process.h"
#include "platform/os/temporary_folder.h"
#include "platform/os/tool_convention.h"
#include "varimix/varimix_ids.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace {

constexpr std::string_view kTool = "credits_mixer";
constexpr std::string_view kUsage = "usage: credits_mixer <install folder> <file>.mxs\n"
                                    "Builds the credits mixer with the engine on a simulated card of a\n"
                                    "temporary home and writes it as a mixer snapshot.\n";

// Levels in the engine's 0-65535 taper.
constexpr WORD kMidiLevel = 52000;
constexpr WORD kWaveLevel = 24000;
constexpr WORD kReverbSend = 38000;
constexpr WORD kChorusSend = 22000;
constexpr WORD kReturnLevel = 50000;
constexpr WORD kCentre = 32768;

// The reverb as a concert hall: decay time, early reflections, level, late
// delay, diffusion and the two decay factors (the reverb editor's units).
constexpr double kHall[] = {4.9, 37, 50, 196, 100, 3, 0};

// The switch of the second run, from the temporary install folder.
constexpr std::string_view kInPlace = "--in-place";

// The simulated card of the private runtime folder, plugged in and enabled.
bool PlugInTheCard(std::string* error)
{
    return CardUpdateState(
               [](CardState& card) {
                   card.present = true;
                   card.enabled = true;
                   return CARD_OK;
               },
               error) == CARD_OK;
}

void BuildCreditsMixer()
{
    while (ZarnGetStripCount(StripMonoAnalog) > 0)
        ZarnRemoveMonoAnalogInputStrip(0);
    while (ZarnGetStripCount(StripStereoDigital) > 0)
        ZarnRemoveStereoDigitalInputStrip(0);
    while (ZarnGetStripCount(StripUser) > 0)
        ZarnRemoveUserInputStrip(0);

    ZarnSetStripLevel(StripMidi, 0, kMidiLevel);
    ZarnSetStripPan(StripMidi, 0, kCentre);
    ZarnSetStripMute(StripMidi, 0, 0);
    ZarnSetStripUserTag(StripMidi, 0, "Credits");
    ZarnSetStripAuxSendAmount(StripMidi, 0, 0, kReverbSend);
    ZarnSetStripAuxSendAmount(StripMidi, 0, 1, kChorusSend);

    ZarnSetStripLevel(StripWave, 0, kWaveLevel);
    ZarnSetStripAuxSendAmount(StripWave, 0, 0, kReverbSend / 2);
    ZarnSetStripAuxSendAmount(StripWave, 0, 1, 0);

    ZarnSetAuxBusReturnLevel(0, kReturnLevel);
    ZarnSetAuxBusReturnLevel(1, kReturnLevel);
    for (WORD param = 0; param < std::size(kHall); ++param)
        ZarnSetEffectParam(EffectReverb, param, kHall[param], 1);
    ZarnSetStereoMixMute(0);
}

// Links (or, across file systems, copies) every file of the install folder
// and this program (`self`) into `folder`.
bool MirrorInstallFolder(const std::filesystem::path& install, const std::filesystem::path& self,
                         const std::filesystem::path& folder, std::string* error)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // A file that another build step removed or renamed meanwhile is not needed.
    auto place = [&](const fs::path& file) {
        fs::create_hard_link(file, folder / file.filename(), ec);
        if (ec && ec != std::errc::no_such_file_or_directory) {
            ec.clear();
            fs::copy_file(file, folder / file.filename(), ec);
        }
        if (ec == std::errc::no_such_file_or_directory) ec.clear();
        if (ec) *error = file.string() + ": " + ec.message();
        return !ec;
    };
    for (const fs::directory_entry& entry : fs::directory_iterator(install, ec)) {
        if (entry.is_regular_file(ec) && !place(entry.path())) return false;
    }
    if (ec) {
        *error = install.string() + ": " + ec.message();
        return false;
    }
    return place(self);
}

// The second run: the engine started from this program's folder.
int BuildInPlace(const std::filesystem::path& output, const std::filesystem::path& scratch)
{
    // The engine and the card read their folders from the environment each time.
    setenv("ZARN_HOME", (scratch / "home").c_str(), 1);
    setenv("ZARN_RUNTIME", (scratch / "runtime").c_str(), 1);

    std::string cardError;
    if (!PlugInTheCard(&cardError)) return ToolFailure(kTool, "the simulated card: " + cardError);
    if (ZarnInitializeVarimix() != 1) return ToolFailure(kTool, "the engine did not start");
    if (ZarnVarimixInitialisedOk() != 1) {
        ZarnUninitializeVarimix();
        return ToolFailure(kTool, "the engine started without its effects");
    }
    BuildCreditsMixer();
    // The engine writes beside the output and renames into place: the file
    // is whole or absent.
    const WORD status = ZarnSaveMixerSnapShot(output.c_str());
    ZarnUninitializeVarimix();
    if (status != VarimixStatusOk) return ToolFailure(kTool, "the engine could not write " + output.string());
    return kToolOk;
}

} // namespace

int main(int argc, char** argv)
{
    namespace fs = std::filesystem;
    if (argc == 2 && IsHelpSwitch(argv[1])) return ToolHelp(kUsage);
    if (argc == 4 && argv[1] == kInPlace) return BuildInPlace(argv[2], argv[3]);
    if (argc != 3) return ToolUsageError(kTool, "an install folder and one output file expected", kUsage);
    std::error_code error;
    const fs::path install = fs::absolute(argv[1], error);
    if (error || !fs::is_directory(install, error))
        return ToolUsageError(kTool, std::string(argv[1]) + " is not a folder", kUsage);
    if (std::string complaint = OutputPathComplaint(argv[2], ".mxs"); !complaint.empty())
        return ToolUsageError(kTool, complaint, kUsage);
    const fs::path output = fs::absolute(argv[2], error);
    if (error) return ToolFailure(kTool, "cannot resolve " + std::string(argv[2]) + ": " + error.message());

    // The engine makes its private home and runtime folders below it.
    TemporaryFolder scratch;
    std::string scratchError;
    if (!scratch.Create("zarn-credits-mixer", &scratchError)) return ToolFailure(kTool, scratchError);
    fs::create_directory(scratch.Path() / "bin", error);
    if (error) return ToolFailure(kTool, "cannot make a temporary folder: " + error.message());
    const fs::path program = places::ProgramFile();
    if (program.empty()) return ToolFailure(kTool, "cannot find this program's file");
    std::string mirrorError;
    if (!MirrorInstallFolder(install, program, scratch.Path() / "bin", &mirrorError))
        return ToolFailure(kTool, "cannot mirror the install folder: " + mirrorError);

    // Named "bin" as the install folder is, where this program's run path looks.
    const fs::path self = scratch.Path() / "bin" / program.filename();
    ProcessOptions second;
    second.wait = true;
    second.allowOutsideInstallDir = true;
    const ProcessResult run =
        StartProcess({self.string(), std::string(kInPlace), output.string(), scratch.Path().string()}, second);
    if (!run.started) return ToolFailure(kTool, "cannot run " + self.string() + ": " + run.error);
    return run.exitCode < 128 ? run.exitCode : ToolFailure(kTool, "the second run was killed");
}
