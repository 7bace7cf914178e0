#pragma once
// The hand-over of a snapshot file from a second Mixdesk instance to the
// running one: the second instance writes the path as the string "FileName"
// in the subkey "Shell FileName" of the mixer's key (HKEY_LOCAL_MACHINE) and
// posts WM_MIXDESK_OPEN_SHELL_FILE to the running instance's main window,
// whose handler takes the value (reading it and deleting the subkey) and
// opens the file. The path goes only through the registry; the message's
// wParam is the handle of the second instance's answer window
// (CShellFileAnswer), to which the running instance posts
// WM_MIXDESK_SHELL_FILE_ANSWER with whether the file was loaded, before it
// tells the user why not. The registry's hives are the user's own, and the
// window layer takes posted messages only from the user's own processes, so
// nobody else can hand a file over. UI thread.

#include "controls/registry_settings.h"
#include "platform/win/core/window_types.h"

#include <string>

inline constexpr const char kShellFileKey[] = "Shell FileName";
inline constexpr const char kShellFileValue[] = "FileName";
// The class of the answer window: the running instance answers a window of
// this class only.
inline constexpr const char kShellFileAnswerClass[] = "ZarnMixerHandOverAnswer";
// How long a second instance waits for the answer (on the message clock).
inline constexpr UINT kShellFileAnswerWaitMs = 10000;

// Writes the path (the caller makes it absolute first) under the mixer key of
// HKEY_LOCAL_MACHINE; settings' root and base path are put back afterwards.
void WriteShellFileHandOver(CRegistrySettings& settings, const std::string& path);

// The handed-over path (at most 259 bytes, empty when none), with the subkey
// deleted so that it is taken once.
std::string TakeShellFileHandOver();

// The running instance's answer to the window whose handle a hand-over
// carried (its wParam): nothing when that is no answer window.
void AnswerShellFileHandOver(WPARAM answerWindow, bool loaded);

// The second instance's window for the running instance's answer: a hidden
// top-level window of kShellFileAnswerClass, made by the constructor
// (Handle() is nullptr when it cannot be made) and destroyed with the object.
class CShellFileAnswer {
  public:
    enum class Result { Loaded, Refused, NoAnswer };

    CShellFileAnswer();
    ~CShellFileAnswer();
    CShellFileAnswer(const CShellFileAnswer&) = delete;
    CShellFileAnswer& operator=(const CShellFileAnswer&) = delete;

    HWND Handle() const { return window_; }
    // Runs the thread's messages until the answer comes or waitMs have
    // passed on the message clock; NoAnswer at once without a window, and
    // as soon as the program is ending (ProgramEnding, quit_signals.h).
    Result Wait(UINT waitMs = kShellFileAnswerWaitMs);

  private:
    static LRESULT Procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    Result result_ = Result::NoAnswer;
    bool ended_ = false;
};
