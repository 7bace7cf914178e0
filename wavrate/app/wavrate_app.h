#pragma once
// CWavrateApp: the converter program. It reads its settings from the user's
// registry key (HKEY_CURRENT_USER\Software\Kestrane\Wavrate\Parameters) at
// start, makes the one document with its frame (CMainFrame) and batch window
// (CWavrateView), and writes the settings back at exit. The batch window
// takes the mode, the patterns and the output folder from here when it opens
// and hands them back when it closes; the frame records its client area's
// place and size here. Everything runs on the UI thread.

#include "platform/afx/afx.h"

#include <string>
#include <vector>

// The program's usage, and the complaint about its arguments: the files to
// list come first, up to an argument that begins with "|" (it and the rest
// are not looked at); among them an argument that begins with "-" is a
// switch the converter does not know. Empty when they are fine.
extern const char* const kWavrateUsage;
std::string WavrateCommandLineComplaint(const std::vector<std::string>& arguments);

class CWavrateApp : public CWinApp {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CWavrateApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // The settings, as read at start and written at exit.
    std::string newFilePattern;
    std::string backupPattern;
    std::string outputFolder;
    int mode = 1;
    int windowTop = -1, windowLeft = -1, windowWidth = -1, windowHeight = -1;

    // The files the command line names, for the batch window to add: every
    // argument up to the first that begins with "|", made absolute against
    // the folder the program was started in.
    const std::vector<std::string>& CommandLineFiles() const { return commandLineFiles_; }

  private:
    void TakeCommandLineFiles();
    void ReadSettings();
    void WriteSettings();
    void OnAppAbout();

    std::vector<std::string> commandLineFiles_;
};

// The program's caption.
constexpr const char* kWavrateCaption = "Qor Systems Sample Rate Converter";
// The settings' section.
constexpr const char* kWavrateSection = "Parameters";

// The running program's application object (null when another kind runs).
CWavrateApp* TheWavrateApp();

// The default output folder: "SRCOut" in the user's own home folder (HOME,
// else the one the system gives the user); empty, for the user to choose,
// when there is none.
std::string DefaultOutputFolder();
