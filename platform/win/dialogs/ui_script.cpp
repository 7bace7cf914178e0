// The script that answers menus, message boxes and file dialogs in place of a person.

#include "platform/win/dialogs/script_internal.h"

#include "platform/win/dialogs/dialogs.h"
#include "platform/win/dialogs/real_dialogs.h"

#include <deque>
#include <mutex>

using namespace win_script;

namespace {

// folder marks an answer meant for the folder browser rather than the open or save dialog; paths
// is nullopt for a cancel.
struct FileAnswer {
    bool folder;
    std::optional<std::vector<std::string>> paths;
};

// One mutex guards every member. The deques are FIFO queues of pending answers that the Take and
// Show functions consume, and the vectors are records that the query functions return as copies.
struct Script {
    std::mutex mutex;
    std::deque<win_detail::MenuStep> menuSteps;
    std::deque<std::function<void(HWND)>> dialogSteps;
    std::vector<TrackedMenu> menus;
    std::deque<int> boxAnswers;
    std::vector<MessageBoxAsked> boxes;
    std::deque<FileAnswer> fileAnswers;
    std::vector<FileDialogAsked> files;
    DialogPresenter* presenter = nullptr;
};

Script& S()
{
    // Never destroyed, so calls made while static objects are being torn down still find a live
    // script.
    static Script* s = new Script; // lives as long as the process
    return *s;
}

// The button a person who closes the box at once gets: the default button.
int DefaultButton(UINT type)
{
    // Rows follow the MB_TYPEMASK values from MB_OK to MB_RETRYCANCEL, and columns follow
    // MB_DEFBUTTON1 to 3. For MB_YESNO | MB_DEFBUTTON2, set is 4 and which is 1, which gives IDNO.
    // An unknown type falls back to the OK row, and a default past the row's buttons falls back to
    // its first one.
    static constexpr int kButtons[][3] = {
        {IDOK, 0, 0},     {IDOK, IDCANCEL, 0},    {IDABORT, IDRETRY, IDIGNORE}, {IDYES, IDNO, IDCANCEL},
        {IDYES, IDNO, 0}, {IDRETRY, IDCANCEL, 0},
    };
    UINT set = type & MB_TYPEMASK;
    if (set >= std::size(kButtons)) set = 0;
    UINT which = (type & MB_DEFMASK) >> 8;
    int button = which < 3 ? kButtons[set][which] : 0;
    return button ? button : kButtons[set][0];
}

class ScriptPresenter : public DialogPresenter {
  public:
    int ShowMessageBox(const MessageBoxRequest& request) override
    {
        int answer = 0;
        {
            auto& s = S();
            std::lock_guard lock(s.mutex);
            MessageBoxAsked asked{request.owner, request.text, request.caption, request.type, 0, false};
            if (!s.boxAnswers.empty()) {
                asked.answer = s.boxAnswers.front();
                asked.scripted = true;
                s.boxAnswers.pop_front();
            } else {
                asked.answer = DefaultButton(request.type);
            }
            s.boxes.push_back(asked);
            answer = asked.answer;
        }
        // Headless nobody sees the box: its picture shows what was asked.
        win_dialogs::PictureMessageBox(request);
        return answer;
    }

    std::optional<std::vector<std::string>> ShowFileDialog(const FileDialogAsked& request) override
    {
        auto& s = S();
        std::lock_guard lock(s.mutex);
        FileDialogAsked asked = request;
        asked.hookRecord = nullptr; // the record outlives the question
        const bool folder = request.kind == FileDialogKind::Folder;
        // The next answer meant for this kind of dialog.
        if (!s.fileAnswers.empty() && s.fileAnswers.front().folder == folder) {
            asked.answer = s.fileAnswers.front().paths;
            asked.scripted = true;
            s.fileAnswers.pop_front();
        }
        s.files.push_back(asked);
        return asked.answer;
    }
};

// The fallback presenter whenever none is installed.
ScriptPresenter g_scriptPresenter;

} // namespace

namespace win_detail {

std::optional<MenuStep> TakeMenuStep()
{
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (s.menuSteps.empty()) return std::nullopt;
    MenuStep step = s.menuSteps.front();
    s.menuSteps.pop_front();
    return step;
}

std::function<void(HWND)> TakeDialogStep()
{
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // An empty std::function means no step is queued; callers test it before calling.
    if (s.dialogSteps.empty()) return {};
    std::function<void(HWND)> step = std::move(s.dialogSteps.front());
    s.dialogSteps.pop_front();
    return step;
}

void RecordTrackedMenu(TrackedMenu record)
{
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.menus.push_back(std::move(record));
}

DialogPresenter& CurrentPresenter()
{
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // The installed presenter is not owned. It must stay alive until it is replaced or Reset
    // clears it, because the returned reference is used after the lock is released.
    return s.presenter ? *s.presenter : g_scriptPresenter;
}

} // namespace win_detail

namespace win_script {

void ChooseMenuCommand(UINT command)
{
    std::lock_guard lock(S().mutex);
    S().menuSteps.push_back({win_detail::MenuStep::Choose, command, 0});
}

void TypeInMenu(char32_t character)
{
    std::lock_guard lock(S().mutex);
    S().menuSteps.push_back({win_detail::MenuStep::Type, 0, character});
}

void AskHelpInMenu(UINT command)
{
    std::lock_guard lock(S().mutex);
    S().menuSteps.push_back({win_detail::MenuStep::Help, command, 0});
}

void DismissMenu()
{
    std::lock_guard lock(S().mutex);
    S().menuSteps.push_back({win_detail::MenuStep::Dismiss, 0, 0});
}

std::vector<TrackedMenu> TrackedMenus()
{
    std::lock_guard lock(S().mutex);
    // Returns a copy, so callers can read the record without holding the lock.
    return S().menus;
}

void AnswerMessageBox(int buttonId)
{
    std::lock_guard lock(S().mutex);
    S().boxAnswers.push_back(buttonId);
}

std::vector<MessageBoxAsked> MessageBoxesAsked()
{
    std::lock_guard lock(S().mutex);
    return S().boxes;
}

void AnswerFileDialog(std::vector<std::string> paths)
{
    std::lock_guard lock(S().mutex);
    S().fileAnswers.push_back({false, std::move(paths)});
}

void CancelFileDialog()
{
    std::lock_guard lock(S().mutex);
    S().fileAnswers.push_back({false, std::nullopt});
}

void AnswerFolderBrowser(std::string folder)
{
    std::lock_guard lock(S().mutex);
    // The chosen folder is wrapped as a one-element path list, the same shape file-dialog answers
    // take.
    S().fileAnswers.push_back({true, std::vector<std::string>{std::move(folder)}});
}

void CancelFolderBrowser()
{
    std::lock_guard lock(S().mutex);
    S().fileAnswers.push_back({true, std::nullopt});
}

std::vector<FileDialogAsked> FileDialogsAsked()
{
    std::lock_guard lock(S().mutex);
    return S().files;
}

void ActInDialog(std::function<void(HWND dialog)> step)
{
    std::lock_guard lock(S().mutex);
    S().dialogSteps.push_back(std::move(step));
}

size_t DialogStepsLeft()
{
    std::lock_guard lock(S().mutex);
    // Counts queued steps that no dialog has taken yet.
    return S().dialogSteps.size();
}

void Reset()
{
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.menuSteps.clear();
    s.dialogSteps.clear();
    s.menus.clear();
    s.boxAnswers.clear();
    s.boxes.clear();
    s.fileAnswers.clear();
    s.files.clear();
    // Also uninstalls any presenter, so the script answers again afterwards.
    s.presenter = nullptr;
}

void SetDialogPresenter(DialogPresenter* presenter)
{
    std::lock_guard lock(S().mutex);
    S().presenter = presenter;
}

} // namespace win_script
