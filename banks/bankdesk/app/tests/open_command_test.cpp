// The MIDI player's open command cut to its program: a path with blanks
// stays whole, the document and the switches that go with it are left out.

#include "banks/bankdesk/app/open_command.h"

#include <gtest/gtest.h>

namespace {

TEST(OpenCommandProgram, IsTheProgramWithoutTheDocumentOrItsSwitches)
{
    const std::pair<std::string, std::string> cases[] = {
        {"\"/opt/my player/play\" --loop \"%1\"", "/opt/my player/play"},
        {"/usr/bin/midiplayer %1", "/usr/bin/midiplayer"},
        {"/usr/bin/timidity -iA --output=%1.wav %*", "/usr/bin/timidity"},
        {"C:\\Program Files\\Player\\MPLAY32.EXE /play /close \"%L\"",
         "C:\\Program Files\\Player\\MPLAY32.EXE"},
        {"C:\\Windows\\mplayer.exe /play /close", "C:\\Windows\\mplayer.exe"},
        {"/opt/Midi Tools/player.exe", "/opt/Midi Tools/player.exe"},
        {"\"C:\\Players\\midi.exe\" \"%1\"", "C:\\Players\\midi.exe"},
        {"  /opt/player 100%", "/opt/player"},
        {"/opt/play; rm -rf ~", "/opt/play;"},
        {"mid", "mid"},
        {"  ", ""},
        {"", ""},
        {"\"\" /play", ""},
    };
    for (const auto& [command, program] : cases)
        EXPECT_EQ(OpenCommandProgram(command), program) << command;
}

} // namespace
