// The mixer's stored place as it comes back on a real X display of 1280 x
// 1024, without and with a window manager: a place stored at the screen's
// bottom-right corner (the mixer dragged there, then closed) opens whole on
// the work area, the screen above its task bar.

#include "server/mixcore/tests/server_process_support.h"

#include "controls/registry_settings.h"
#include "platform/display/testing/program_on_x.h"
#include "platform/win/windows/system_metrics.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

using Manager = display_tests::ProgramOnX::Manager;

class StoredPlaceOnX : public ::testing::TestWithParam<Manager> {};

TEST_P(StoredPlaceOnX, APlaceAtTheScreensBottomRightComesBackWholeOnTheWorkArea)
{
    constexpr int kScreenWidth = 1280, kScreenHeight = 1024;
    mixcore_tests::RegisteredServer server;
    std::string why;
    ASSERT_TRUE(server.TurnSplashOff());
    ASSERT_TRUE(server.Register(&why)) << why;
    // As the mixer keeps its place when it closes: left, top, width, height.
    const RECT dragged{1170, 991, 1170 + 254, 991 + 486};
    CRegistrySettings().SaveWindowRect("Settings", &dragged);
    // The work area keeps the task bar's room at the screen's bottom.
    RECT area{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
    const int workBottom = kScreenHeight - (GetSystemMetrics(SM_CYSCREEN) - area.bottom);

    display_tests::ProgramOnX mixer(kScreenWidth, kScreenHeight);
    const auto frame =
        display_tests::StartAndWaitForWindow(mixer, "mixdesk", {}, display_tests::TitleBegins("Zarn Mixer"), GetParam());
    if (IsSkipped()) return;
    ASSERT_TRUE(frame);
    if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
        EXPECT_TRUE(mixer.WriteScreenPng(std::string(folder) + "/mixdesk_x11_stored_place_" +
                                         display_tests::ManagerTestName(GetParam()) + ".png"));
    }
    const std::string place = "at (" + std::to_string(frame->x) + ", " + std::to_string(frame->y) + "), " +
                              std::to_string(frame->width) + " x " + std::to_string(frame->height);
    EXPECT_GE(frame->x, 0) << place;
    EXPECT_GE(frame->y, 0) << place;
    EXPECT_LE(frame->x + static_cast<int>(frame->width), kScreenWidth) << place;
    EXPECT_LE(frame->y + static_cast<int>(frame->height), workBottom) << place;
    EXPECT_EQ(mixer.End(), 0);
}

INSTANTIATE_TEST_SUITE_P(WindowManager, StoredPlaceOnX, ::testing::ValuesIn(display_tests::kEitherManager),
                         [](const auto& info) { return display_tests::ManagerTestName(info.param); });

} // namespace
