// mixdesk_peer_client: another client of the engine server for the mixer
// document's end-to-end test, as the MIDI remote control would be. It creates
// ZarnVarimix through COM (the server must already run), carries out the
// commands of its arguments in order and prints one line for each, "ok" or
// "failed <hr>":
//   level <type> <index> <value>   ZarnSetStripLevel
//   mute <type> <index> <0|1>      ZarnSetStripMute
//   create <type> <input> <input2> a mono (type 0, on the input), digital
//                                  (1, on the input pair) or user (4) strip
//   remove <type> <index> 0        the strip of that type and index
//   insert <type> <index> <effect> ZarnInsertStereoEffect at the chain's start
//   uninsert <type> <index> <pos>  ZarnRemoveStereoEffect
//   record <mode> <a> <b>          ZarnSetRecordSelectMode
//   stereo <digital> <left> <right>  ZarnRouteStereoMixPhysicalOutput;
//                                  left 0xFFFF: ZarnRouteStereoToNothing
// Exit code 0 when every call succeeded.

#include "varimix/izarnvarimix.h"

#include "platform/com/com.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

HRESULT CreateStrip(IZarnVarimix* varimix, WORD type, WORD input, WORD input2)
{
    WORD created = 0xFFFF;
    HRESULT hr = E_INVALIDARG;
    if (type == 0) hr = varimix->ZarnCreateMonoAnalogInputStrip(input, &created);
    if (type == 1) hr = varimix->ZarnCreateStereoDigitalInputStrip(input, input2, &created);
    if (type == 4) hr = varimix->ZarnCreateUserInputStrip(&created);
    return SUCCEEDED(hr) && created == 0xFFFF ? E_FAIL : hr;
}

HRESULT RemoveStrip(IZarnVarimix* varimix, WORD type, WORD index)
{
    if (type == 0) return varimix->ZarnRemoveMonoAnalogInputStrip(index);
    if (type == 1) return varimix->ZarnRemoveStereoDigitalInputStrip(index);
    if (type == 4) return varimix->ZarnRemoveUserInputStrip(index);
    return E_INVALIDARG;
}

} // namespace

int main(int argc, char** argv)
{
    CoInitialize(nullptr);
    ComPtr<IZarnVarimix> varimix;
    HRESULT hr = CoCreateInstance(CLSID_ZarnVarimix, nullptr, CLSCTX_LOCAL_SERVER, IID_IZarnVarimix,
                                  varimix.ReceiveVoid());
    for (int arg = 1; SUCCEEDED(hr) && arg + 3 < argc; arg += 4) {
        const std::string command = argv[arg];
        const auto type = static_cast<WORD>(std::strtoul(argv[arg + 1], nullptr, 0));
        const auto index = static_cast<WORD>(std::strtoul(argv[arg + 2], nullptr, 0));
        const auto value = static_cast<WORD>(std::strtoul(argv[arg + 3], nullptr, 0));
        if (command == "level")
            hr = varimix->ZarnSetStripLevel(type, index, value);
        else if (command == "mute")
            hr = varimix->ZarnSetStripMute(type, index, value);
        else if (command == "create")
            hr = CreateStrip(varimix.Get(), type, index, value);
        else if (command == "remove")
            hr = RemoveStrip(varimix.Get(), type, index);
        else if (command == "insert")
            hr = varimix->ZarnInsertStereoEffect(type, index, 0, value);
        else if (command == "uninsert")
            hr = varimix->ZarnRemoveStereoEffect(type, index, value);
        else if (command == "record")
            hr = varimix->ZarnSetRecordSelectMode(type, index, value);
        else if (command == "stereo" && index == 0xFFFF)
            hr = varimix->ZarnRouteStereoToNothing();
        else if (command == "stereo")
            hr = varimix->ZarnRouteStereoMixPhysicalOutput(type, index, value);
        else
            hr = E_INVALIDARG;
        if (SUCCEEDED(hr)) std::printf("ok\n");
    }
    if (FAILED(hr)) std::printf("failed %08X\n", static_cast<unsigned>(hr));
    std::fflush(stdout);
    varimix = nullptr;
    CoUninitialize();
    return SUCCEEDED(hr) ? 0 : 1;
}
