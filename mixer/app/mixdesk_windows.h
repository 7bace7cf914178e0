#pragma once
// The windows the document opens but does not build: the effects list
// (mixer/surface) and the effect editor frames (mixer/editors). Those
// libraries link this one, so the document creates them by runtime class name
// (the classes register themselves as creatable, platform/afx/runtime_class.h)
// and talks to them through these small interfaces. A class registered under
// the name must derive from CWnd (a frame, for the editors) and from the
// interface; without one the document's call does nothing.

#include "platform/base/types.h"

#include <string>

class CMixdeskDoc;
class CWnd;

// The modeless effects-list window, created by CMixdeskDoc::ShowEffectsList
// on first use and owned by the document, which deletes it: it must not
// delete itself when its window goes (the document then makes a new one the
// next time it is shown).
inline constexpr const char* kEffectsListClassName = "CEffectsListDlg";

class IEffectsListWindow {
  public:
    virtual ~IEffectsListWindow() = default;
    // Creates the window (dialog template 200, no parent, hidden) serving
    // `document`; FALSE when it could not be made.
    virtual BOOL CreateForDocument(CMixdeskDoc* document) = 0;
    // Redraws one row (an EffectId), or every row for -1.
    virtual void RefreshRow(int row) = 0;
};

// An effect editor frame (one per open editor, EffectIds 0-7). It owns
// itself once created: it is deleted when its window goes, and its view then
// calls CMixdeskDoc::ForgetEffectEditor.
inline constexpr const char* kEffectEditorFrameClassName = "CEffectsFrameWnd";

class IEffectEditorFrame {
  public:
    virtual ~IEffectEditorFrame() = default;
    // Creates the frame at (x, y) with `parent` as owner for the effect; an
    // empty title becomes the effect's own. FALSE when the window failed.
    virtual BOOL CreateEditor(CWnd* parent, int x, int y, WORD effect, const std::string& title) = 0;
};

// The active view of an editor frame.
class IEffectEditorView {
  public:
    virtual ~IEffectEditorView() = default;
    // Asks the document which strip or bus uses the effect's inputs and
    // shows it in the view's routing labels.
    virtual void UpdateRoutingLabels() = 0;
};
