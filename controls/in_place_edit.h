#pragma once
// CInPlaceEdit: the hidden edit box a control or panel shows over itself to
// have a value or a name typed in place: the numeric value control's number
// (numeric_control.h), a strip's name. It is shown and focused by
// BeginNumber or BeginText; Enter and Escape hide it and give the focus back
// to its parent, and the parent reads the outcome from its EN_KILLFOCUS
// notification: the key that ended the typing (GetLastKey: 13 Enter, 27
// Escape, -1 when the focus went elsewhere) and whether the text differs
// from the one it began with. Escape puts the text it began with back.
// Letters are dropped unless allowed. User-interface thread only.

#include "platform/afx/edit.h"

#include <string>

class CInPlaceEdit : public CEdit {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    static constexpr UINT kControlId = 1000;
    static constexpr int kNoKey = -1;
    static constexpr int kEnter = 13;
    static constexpr int kEscape = 27;

    CInPlaceEdit() = default;
    ~CInPlaceEdit() override;

    // The hidden child box of the parent: id 1000, WS_CHILD | WS_BORDER |
    // ES_AUTOHSCROLL, 2 x 2 at (0, 0) until the parent places it.
    BOOL Create(CWnd* parent);

    // Number mode: remembers the number the text reads as, sets the text,
    // shows the box and focuses it.
    void BeginNumber(const std::string& text);
    // Text mode: remembers the text, sets it, shows and focuses the box.
    void BeginText(const std::string& text);
    // The current text, which also becomes the remembered text.
    std::string GetText();
    void SetAllowLetters(BOOL allow) { allowLetters_ = allow; }

    // What ended the typing: kEnter, kEscape, or kNoKey (the focus left).
    int GetLastKey() const { return lastKey_; }
    void ResetLastKey() { lastKey_ = kNoKey; }
    // The text differs from the one the box began with.
    BOOL IsTextChanged() const;
    BOOL IsNumberMode() const { return numberMode_; }
    double GetRememberedNumber() const { return number_; }

    BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

  protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnChar(UINT character, UINT repeat, UINT flags);
    LRESULT OnNcMouseMove(WPARAM, LPARAM);

  private:
    void Begin(const std::string& text);
    // Hides the box after Enter or Escape, the focus going back to the parent.
    void Finish(int key);
    std::string WindowText() const;

    double number_ = 0.0;
    std::string remembered_;
    std::string began_;
    BOOL numberMode_ = FALSE;
    BOOL allowLetters_ = FALSE;
    int lastKey_ = kNoKey;
};
