#pragma once
// Starts wintest_peer (wintest_peer_protocol.h) as a second process.

#include "platform/win/core/window_types.h"
#include "platform/win/testing/peer_process.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace win_tests {

class PeerProcess : public win_testing::PeerProcess {
  public:
    explicit PeerProcess(const std::vector<std::string>& args)
        : win_testing::PeerProcess("wintest_peer", args)
    {
    }

    // Reads the "hwnd <value>" line of serve mode; nullptr when it did not come.
    HWND ReadWindow()
    {
        std::string line = ReadLine();
        if (line.rfind("hwnd ", 0) != 0) return nullptr;
        return HwndFromValue(static_cast<DWORD>(std::strtoul(line.c_str() + 5, nullptr, 10)));
    }
};

} // namespace win_tests
