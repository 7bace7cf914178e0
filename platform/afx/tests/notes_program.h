#pragma once
// "Notes": the small single-document program the framework tests drive. Its
// handlers write what reached them into a trail, so routing can be read.

#include "platform/afx/afx.h"
#include "platform/afx/tests/notes_ids.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace notes {

// Who handled what, in order ("view:32771", "doc:update 3"...).
std::vector<std::string>& Trail();

class CNotesApp : public CWinApp {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }
    BOOL InitInstance() override;
    int ExitInstance() override;

    bool exitAfterStart = false;
    // Not 0: once the loop runs, with an unsaved line in the document, the
    // process gets this signal.
    int signalOnceRunning = 0;
    // Set: the program shows a box once, as it starts (the frame made) or
    // from its running loop, and `end` runs inside the box's loop.
    struct BoxUnderEnd {
        bool atStart = false;
        bool messageBox = false; // else the settings dialog, owned by the frame
        std::function<void()> end;
    };
    std::optional<BoxUnderEnd> boxUnderEnd;
    // What that box answered, and whether the frame and its view still stood
    // when the code that showed it went on.
    int boxAnswer = 0;
    bool windowsStoodAfterBox = false;
    // Whether the box's loop went on, idle, after the end had been served
    // and a message more handled: the box's watch then ended it (answering
    // IDABORT), so that a box that does not see the end fails the test
    // instead of holding it. A box that sees it leaves the watch's steps.
    bool boxOutlivedEnd = false;
    static constexpr std::size_t kBoxWatchSteps = 2;
    int exitInstanceCalls = 0;

  private:
    void ShowBoxUnderEnd();
    void OnCommandSeen(UINT id);
    void OnUpdateApp(CCmdUI* state);
};

class CNotesDoc : public CDocument {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    BOOL OnNewDocument() override;
    // Adds a line and tells the other views (hint 1, the line as object).
    void AddLine(CView* sender, std::string line);

    std::vector<std::string> lines;
    bool docCommandEnabled = true;

  private:
    void OnCommandSeen(UINT id);
    void OnUpdateDoc(CCmdUI* state);
};

class CNotesView : public CView {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    void OnDraw(CDC* dc) override;
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;
    CNotesDoc* GetNotes() const { return static_cast<CNotesDoc*>(GetDocument()); }

    // The hints this view received (hint, line text or "").
    std::vector<std::pair<LPARAM, std::string>> hints;
    int radioChoice = 0;

  private:
    void OnCommandView();
    void OnUpdateView(CCmdUI* state);
    void OnUpdateRadio(CCmdUI* state);
    void OnUpdateLabel(CCmdUI* state);
    void OnLButtonDown(UINT flags, POINT point);
    LRESULT OnCommandHelp(WPARAM, LPARAM);
};

class CNotesFrame : public CFrameWnd {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    CToolBar toolBar;
    CStatusBar statusBar;

  private:
    int OnCreate(CREATESTRUCT* cs);
    void OnCommandSeen(UINT id);
};

// A list of the document's lines, as a second kind of view.
class CNotesListView : public CListView {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, LPARAM hint, void* hintObject) override;
    int updates = 0;
};

// The document template the program registers.
std::unique_ptr<CSingleDocTemplate> MakeNotesTemplate();

} // namespace notes
