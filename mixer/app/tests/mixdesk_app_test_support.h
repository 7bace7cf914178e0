#pragma once
// What the application's tests share: a host that writes down every step the
// application asks of the system (merged in order with the engine calls of
// interest from the recording fake) and fails the steps a test chooses, and
// the fixture that runs CMixdeskApp's start and end on it.

#include "mixer/app/mixdesk_app.h"
#include "server/testing/recording_varimix.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace mixdesk_tests {

using varimix_testing::CRecordingVarimix;

// The step that stands for a run of other engine calls (the document
// reading the mixer).
inline constexpr const char* kDocumentReads = "(document reads the engine)";

class CRecordingHost : public CMixdeskHost {
  public:
    explicit CRecordingHost(CRecordingVarimix* engine) : engine_(engine) {}

    // What the host does.
    bool mixtextMissing = false;
    bool creditsMissing = false;
    bool showCreditsMissing = false;
    HRESULT connectResult = S_OK;
    HWND runningWindow = nullptr;
    std::map<std::string, DWORD> runningPrograms;
    // Every start fails with this error when not 0.
    DWORD startError = 0;
    std::optional<std::string> windowsFolder;
    std::optional<std::string> systemFolder;
    // The programs that are there to be started (ProgramExists).
    std::set<std::string> programs;

    // The steps in order: the host's own and the engine calls of the
    // start and the end (the document's reading of the mixer left out).
    std::vector<std::string> steps;
    // Every argument vector started.
    std::vector<std::vector<std::string>> started;
    // The processes whose windows were brought to the front.
    std::vector<DWORD> activated;
    // How often ShowCredits was called.
    static int& ShowCreditsCalls();

    // The engine calls since the last step, into the steps.
    void TakeEngineCalls();

    HMODULE OpenResourceLibrary(std::string* why) override;
    HMODULE LoadLibrary(const char* name) override;
    void* GetProcAddress(HMODULE module, const char* name) override;
    void FreeLibrary(HMODULE module) override;
    HRESULT OleInitialize() override;
    void OleUninitialize() override;
    HRESULT CoInitialize() override;
    void CoUninitialize() override;
    HRESULT ConnectEngine() override;
    HWND FindWindowOfClass(const std::string& className) override;
    bool FindProcessByExePath(const std::string& path, DWORD* processId) override;
    bool ActivateProcessWindow(DWORD processId) override;
    bool StartProgram(const std::vector<std::string>& argv, int showCommand, DWORD* error) override;
    std::optional<std::string> WindowsFolder() override { return windowsFolder; }
    std::optional<std::string> SystemFolder() override { return systemFolder; }
    bool ProgramExists(const std::string& program) override { return programs.count(program) != 0; }

  private:
    void Step(std::string step);

    CRecordingVarimix* engine_;
    HMODULE mixtext_ = nullptr;
};

class MixdeskAppTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The application made on the recording host with these arguments (one
    // made before is dropped with its window).
    void MakeApp(std::vector<std::string> arguments = {});
    // InitInstance, and on FALSE what the framework does then (the main
    // window destroyed).
    BOOL Start();
    // The main window closed (when there is one), then ExitInstance.
    int End();
    // Dispatches everything waiting in the queue.
    void Pump();
    void DropApp();

    ComPtr<CRecordingVarimix> fake;
    CRecordingHost* host = nullptr; // owned by the application
    std::unique_ptr<CMixdeskApp> app;
};

} // namespace mixdesk_tests
