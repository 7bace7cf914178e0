// bankdesk_tour: a scripted headless session of the bank manager that writes
// the pictures the README shows. It runs the bankdesk application itself on
// the simulated card (plugged in and enabled, its factory banks in place,
// the bank engine registered as the engine server registers it) in a
// private ZARN_HOME and ZARN_RUNTIME, so nothing of the user's settings
// shows, and pictures the main dialog as it opens and with its Launch menu
// open.
//
//   bankdesk_tour <folder>    writes bankdesk_*.png there; exit 0 when the
//                             main dialog was pictured, 1 otherwise

#include "banks/bankdesk/app/bankdesk_app.h"
#include "banks/bankdesk/app/bankdesk_dlg.h"

#include "platform/card/bankengine/testing/bank_engine_testing.h"
#include "platform/os/places.h"
#include "platform/testing/program_run.h"
#include "platform/testing/temp_places.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/dialogs/ui_script.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/menus/menu.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool RunCard(const char* step)
{
    return testing_support::RunProgram(places::InstallDir() / "zarn-card", {step}).exitCode == 0;
}

// Everything waiting in this thread's queue handled.
void Settle()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// The main dialog, which pictures the dialog with its open menu when the
// menu waits for its person (WM_ENTERIDLE), then closes the menu.
class CTourDlg : public CBankdeskDlg {
  public:
    CTourDlg(CRegistrySettings& settings, std::function<void(HWND dialog, HWND popup)> atMenu)
        : CBankdeskDlg(settings), atMenu_(std::move(atMenu))
    {
    }
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_ENTERIDLE && wParam == MSGF_MENU && atMenu_) {
            atMenu_(GetSafeHwnd(), reinterpret_cast<HWND>(lParam));
            win_script::DismissMenu();
            return 0;
        }
        return CBankdeskDlg::WindowProc(msg, wParam, lParam);
    }

  private:
    std::function<void(HWND, HWND)> atMenu_;
};

class CTourApp : public CBankdeskApp {
  public:
    explicit CTourApp(fs::path folder) : folder_(std::move(folder)) {}

    bool DialogPictured() const { return dialogPictured_; }

  protected:
    std::unique_ptr<CBankdeskDlg> CreateMainDialog() override
    {
        // The steps run inside the dialog's modal loop once it stands: the
        // dialog pictured, then its Launch menu opened by a click on its
        // title, then the dialog closed.
        win_script::ActInDialog([this](HWND dialog) {
            Settle();
            dialogPictured_ = Write(WindowArea(dialog), "bankdesk_main");
            RECT title{};
            if (GetMenuItemRect(dialog, GetMenu(dialog), kLaunchMenu, &title))
                win_input::Click({(title.left + title.right) / 2, (title.top + title.bottom) / 2});
        });
        win_script::ActInDialog([](HWND dialog) { PostMessage(dialog, WM_CLOSE, 0, 0); });
        return std::make_unique<CTourDlg>(Settings(), [this](HWND dialog, HWND popup) {
            RECT area = WindowArea(dialog);
            const RECT menu = WindowArea(popup);
            UnionRect(&area, &area, &menu);
            Write(area, "bankdesk_launch_menu");
        });
    }

  private:
    static constexpr UINT kLaunchMenu = 2;

    static RECT WindowArea(HWND window)
    {
        RECT area{};
        GetWindowRect(window, &area);
        return area;
    }
    // The screen's area as a person sees it.
    bool Write(const RECT& area, const std::string& name)
    {
        const fs::path path = folder_ / (name + ".png");
        if (!WriteScreenPng(area, path.string())) {
            std::fprintf(stderr, "bankdesk_tour: %s could not be written\n", path.c_str());
            return false;
        }
        std::printf("bankdesk_tour: wrote %s\n", path.c_str());
        return true;
    }

    fs::path folder_;
    bool dialogPictured_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bankdesk_tour <folder for the pictures>\n");
        return 2;
    }
    const fs::path folder = fs::absolute(argv[1]);
    fs::create_directories(folder);
    // A private home and runtime folder for the session, gone with it.
    const testing_support::TempPlaces privatePlaces;
    ::unsetenv("DISPLAY");
    ::unsetenv("ZARN_SCREENSHOTS");

    int status = 1;
    if (RunCard("plug") && RunCard("enable") && RegisterBankEngineDevice()) {
        CTourApp app(folder);
        char* args[] = {argv[0]};
        const int code = AfxWinMain(1, args);
        if (code != 0) std::fprintf(stderr, "bankdesk_tour: the bank manager ended with %d\n", code);
        status = app.DialogPictured() ? 0 : 1;
        RunCard("disable");
    } else {
        std::fprintf(stderr, "bankdesk_tour: the simulated card or its bank engine could not be set up\n");
    }
    return status;
}
