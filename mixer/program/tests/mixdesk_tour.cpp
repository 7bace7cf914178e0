// mixdesk_tour: a scripted headless session of the mixer that writes the
// pictures the README shows. It runs the mixdesk application itself (with
// every window class the program links) against the real engine server on
// the simulated card, in a private ZARN_HOME and ZARN_RUNTIME so nothing of
// the user's settings shows: strips of every kind are made through the
// engine, a few values set, then the main surface, an insert popup, the
// effects list and an effect editor are each opened and pictured.
// A window whose class is not built yet is left out and said so.
//
//   mixdesk_tour <folder>    writes mixdesk_*.png there; exit 0 when the
//                            main surface was pictured, 1 otherwise

#include "mixer/app/engine_link.h"
#include "mixer/app/mixdesk_app.h"
#include "mixer/app/mixdesk_doc.h"
#include "mixer/mixtext/mixdesk_command_ids.h"
#include "mixer/surface/main_mixer_view.h"

#include "platform/afx/frame_wnd.h"
#include "platform/com/com.h"
#include "platform/os/process.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/window.h"
#include "platform/win/core/window_enum.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_ids.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr WORD kDistortion = 6;
constexpr WORD kCompressor = 7;

bool RunTool(const std::vector<std::string>& argv)
{
    ProcessOptions options;
    options.wait = true;
    options.hidden = true;
    const ProcessResult result = StartProcess(argv, options);
    return result.started && result.exitCode == 0;
}

// Handles this thread's messages until none came for a while: the engine's
// events cross from the server meanwhile.
void Settle()
{
    auto quietSince = std::chrono::steady_clock::now();
    const auto deadline = quietSince + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        MSG msg;
        bool any = false;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            any = true;
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        const auto now = std::chrono::steady_clock::now();
        if (any) quietSince = now;
        if (now - quietSince > std::chrono::milliseconds(300)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// This process's visible top-level windows.
std::set<HWND> OwnWindows()
{
    std::set<HWND> windows;
    EnumWindows(
        [](HWND hwnd, LPARAM found) -> BOOL {
            DWORD process = 0;
            GetWindowThreadProcessId(hwnd, &process);
            if (process == static_cast<DWORD>(::getpid()) && IsWindowVisible(hwnd))
                reinterpret_cast<std::set<HWND>*>(found)->insert(hwnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    return windows;
}

class CTourApp : public CMixdeskApp {
  public:
    explicit CTourApp(fs::path folder) : folder_(std::move(folder)) {}

    int Run() override
    {
        Tour();
        if (CWnd* main = GetMainWnd()) main->SendMessage(WM_CLOSE);
        return CWinApp::Run();
    }

    bool SurfacePictured() const { return surfacePictured_; }

  private:
    void Tour()
    {
        CWnd* main = GetMainWnd();
        IZarnVarimix* engine = MixdeskEngine().Engine();
        if (!main || !engine) return;
        Settle();
        MakeStrips(engine);
        Settle();
        surfacePictured_ = Write(main->GetSafeHwnd(), "mixdesk_surface");
        known_ = OwnWindows();

        // Two inserts on the first mono strip (effects no aux bus uses), its
        // popup opened.
        engine->ZarnAddInsertEffect(StripMonoAnalog, 0, 0, 0, kCompressor, 0, 0);
        engine->ZarnAddInsertEffect(StripMonoAnalog, 0, 0, 1, kDistortion, 0, 0);
        Settle();
        if (auto* view = dynamic_cast<CMainMixerView*>(static_cast<CFrameWnd*>(main)->GetActiveView()))
            if (auto* strip = dynamic_cast<IMixerStripWindow*>(view->GetStripWindow(StripMonoAnalog, 0)))
                strip->RevealInsertPopup(0);
        PictureNewWindow("mixdesk_insert_popup", "the insert popup");

        main->SendMessage(WM_COMMAND, ID_SHOW_EFFECTS_LIST);
        PictureNewWindow("mixdesk_effects_list", "the effects list");

        if (CMixdeskDoc* doc = CMixdeskDoc::Current()) {
            RECT frame{};
            main->GetWindowRect(&frame);
            doc->OpenEffectEditor(0, frame.right + 8, frame.top, "", main);
        }
        PictureNewWindow("mixdesk_effect_editor", "an effect editor (reverb)");
    }

    // Three mono, two digital and three user strips with values of a session.
    static void MakeStrips(IZarnVarimix* engine)
    {
        WORD id = 0;
        for (WORD input = 0; input < 3; ++input) engine->ZarnCreateMonoAnalogInputStrip(input, &id);
        engine->ZarnCreateStereoDigitalInputStrip(0, 1, &id);
        engine->ZarnCreateStereoDigitalInputStrip(2, 3, &id);
        for (int i = 0; i < 3; ++i) engine->ZarnCreateUserInputStrip(&id);
        Settle();
        const struct {
            WORD type, index, level, pan;
        } values[] = {{StripMonoAnalog, 0, 52000, 0x8000}, {StripMonoAnalog, 1, 46000, 0x5000},
                      {StripMonoAnalog, 2, 40000, 0xB000}, {StripStereoDigital, 0, 50000, 0x8000},
                      {StripStereoDigital, 1, 30000, 0x8000}, {StripWave, 0, 56000, 0x8000},
                      {StripMidi, 0, 44000, 0x8000}, {StripUser, 0, 48000, 0x8000},
                      {StripUser, 1, 36000, 0x7000}, {StripUser, 2, 42000, 0x9000}};
        for (const auto& v : values) {
            engine->ZarnSetStripLevel(v.type, v.index, v.level);
            engine->ZarnSetStripPan(v.type, v.index, v.pan);
        }
        engine->ZarnSetStripMute(StripMonoAnalog, 2, 1);
        const char* tags[] = {"Vocals", "Guitar", "Keys"};
        for (WORD i = 0; i < 3; ++i)
            engine->ZarnSetStripUserTag(StripUser, i, static_cast<int>(std::strlen(tags[i]) + 1), tags[i]);
        for (WORD channel = 0; channel < 2; ++channel) engine->ZarnSetStripLevel(StripStereoMix, channel, 54000);
    }

    bool Write(HWND window, const std::string& name)
    {
        const fs::path path = folder_ / (name + ".png");
        if (!WriteWindowPng(window, path.string())) {
            std::fprintf(stderr, "mixdesk_tour: %s could not be written\n", path.c_str());
            return false;
        }
        std::printf("mixdesk_tour: wrote %s\n", path.c_str());
        return true;
    }

    // The window the last step opened, pictured; said when none opened.
    void PictureNewWindow(const std::string& name, const char* what)
    {
        Settle();
        const std::set<HWND> now = OwnWindows();
        for (HWND window : now)
            if (!known_.count(window)) {
                Write(window, name);
                known_ = now;
                return;
            }
        std::printf("mixdesk_tour: %s did not open (its window class is not built yet): %s.png not written\n",
                    what, name.c_str());
    }

    fs::path folder_;
    std::set<HWND> known_;
    bool surfacePictured_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: mixdesk_tour <folder for the pictures>\n");
        return 2;
    }
    const fs::path folder = fs::absolute(argv[1]);
    fs::create_directories(folder);
    const char* tmp = std::getenv("TMPDIR");
    std::string home = std::string(tmp && *tmp ? tmp : "/tmp") + "/zarn-mixdesk-tour-XXXXXX";
    if (!::mkdtemp(home.data())) return 1;
    for (const char* sub : {"/home", "/run"}) {
        fs::create_directories(home + sub);
        fs::permissions(home + sub, fs::perms::owner_all, fs::perm_options::replace);
    }
    ::setenv("ZARN_HOME", (home + "/home").c_str(), 1);
    ::setenv("ZARN_RUNTIME", (home + "/run").c_str(), 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("ZARN_SCREENSHOTS");
    // The server COM starts is detached; this process reaps it at the end.
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);

    int status = 1;
    if (RunTool({"zarn-card", "plug"}) && RunTool({"zarn-card", "enable"}) && RunTool({"mixcore", "-RegServer"})) {
        bool pictured = false;
        {
            CTourApp app(folder);
            char* args[] = {argv[0]};
            const int code = AfxWinMain(1, args);
            pictured = app.SurfacePictured();
            if (code != 0) std::fprintf(stderr, "mixdesk_tour: the mixer ended with %d\n", code);
        }
        status = pictured ? 0 : 1;
        RunTool({"zarn-card", "disable"});
        while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {
        }
    } else {
        std::fprintf(stderr, "mixdesk_tour: the simulated card or the engine server could not be set up\n");
    }
    fs::remove_all(home);
    return status;
}
