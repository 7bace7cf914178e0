// The MIDI player's open command split into program and arguments: a path
// with blanks stays whole, the document's placeholders are left out.

#include "banks/bankdesk/app/open_command.h"

#include <gtest/gtest.h>

namespace {

using Argv = std::vector<std::string>;

TEST(OpenCommandArgv, IsTheProgramAndItsArgumentsWithoutTheDocument)
{
    const std::pair<std::string, Argv> cases[] = {
        {"\"/opt/my player/play\" --loop \"%1\"", {"/opt/my player/play", "--loop"}},
        {"/usr/bin/midiplayer %1", {"/usr/bin/midiplayer"}},
        {"/usr/bin/timidity -iA --output=%1.wav %*", {"/usr/bin/timidity", "-iA"}},
        {"C:\\Program Files\\Player\\MPLAY32.EXE /play /close \"%L\"",
         {"C:\\Program Files\\Player\\MPLAY32.EXE", "/play", "/close"}},
        {"/opt/Midi Tools/player.exe", {"/opt/Midi Tools/player.exe"}},
        {"\"C:\\Players\\midi.exe\" \"%1\"", {"C:\\Players\\midi.exe"}},
        {"/opt/player 100%", {"/opt/player", "100%"}},
        {"/opt/play; rm -rf ~", {"/opt/play;", "rm", "-rf", "~"}},
        {"mid", {"mid"}},
        {"  ", {}},
        {"", {}},
        {"\"\" /play", {}},
    };
    for (const auto& [command, argv] : cases)
        EXPECT_EQ(OpenCommandArgv(command), argv) << command;
}

} // namespace
