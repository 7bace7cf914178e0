#pragma once
// CLfoPhaseSelector: the row of five phase buttons ("-180", "-90", "0",
// "90", "180") with which the chorus and flanger editors set their
// "LFO L->R Phase Difference" (engine parameter 4, a choice of the values
// 0..4). No parameter object of the document models that parameter, so the
// selector writes a click straight to the engine through the document and
// reads the engine's value back when its editor asks (after a preset, a
// settings load, an engine report of the parameter). User-interface thread
// only.
//
// Selection: the selector holds a button number; button k (1..5) stands
// for the value k - 1. The engine value v selects trunc(v + 1); only 1..5
// press a button, anything else (a value outside 0..4, NaN) leaves every
// button released. A click on button k writes k - 1 and presses k, unless k
// is already the selected button or no button is selected at all: then the
// click does nothing until a refresh finds a valid value again.

#include "controls/owner_draw_button.h"
#include "platform/afx/view.h"
#include "platform/afx/wnd.h"

#include <array>

class CDib;
class CMixdeskDoc;

// One phase button: an owner-drawn button whose own press and release go to
// the window's default processing, so that a click only sends its command to
// the selector and only the selector changes its pressed look.
class CSelectorButton : public COwnerDrawButton {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

  private:
    void OnLButtonDown(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
};

class CLfoPhaseSelector : public CWnd {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    static constexpr int kButtons = 5;
    static constexpr int kWidth = 99;
    static constexpr int kHeight = 37;
    // Button k (1..5) lies at (kButtonPitch * (k - 1), 0); its label below it.
    static constexpr int kButtonPitch = 19;
    static constexpr int kLabelY = 19;
    static constexpr std::array<int, kButtons> kLabelX{0, 22, 46, 62, 78};
    static constexpr std::array<const char*, kButtons> kLabels{"-180", "-90", "0", "90", "180"};

    CLfoPhaseSelector() = default;
    ~CLfoPhaseSelector() override;

    // The labels' font: font 2 of the tables, or its narrower form where a
    // label would run into the next one or past the selector's edge.
    static HFONT LabelFont(HDC dc);

    // Stores the effect, the parameter, the editor view (whose document
    // reaches the engine) and the buttons' skin look, then creates the
    // selector at (x, y) of the view, kWidth x kHeight, with its five buttons,
    // and selects the engine's value. The disabled picture is not used.
    // FALSE when the window could not be made.
    BOOL Create(CView* parent, int x, int y, UINT id, WORD effect, WORD parameter, CDib* normalPicture,
                const RECT& normalRect, CDib* pressedPicture, const RECT& pressedRect, CDib* disabledPicture,
                const RECT& disabledRect);
    // What lies behind the selector: its rectangle of `picture` from
    // (x, y), copied when the selector is erased. Without it the selector
    // leaves its background alone.
    void SetBackground(const CDib* picture, int x, int y);

    // Selects the button of the engine's current value.
    void RefreshFromEngine();
    // Releases the selected button (if any), stores the new selection and
    // presses the button it names (if any).
    void Select(double buttonNumber);

    // The selection as stored (a button number, or anything else for none).
    double GetSelection() const { return selection_; }
    // The pressed button 1..5; 0 when none is.
    int GetSelectedButton() const { return ButtonOf(selection_); }
    // Button 1..5; null outside.
    CSelectorButton* GetButton(int number);

    // The button a selection names: trunc(selection) when that is 1..5, else 0.
    static int ButtonOf(double selection);

  protected:
    int OnCreate(CREATESTRUCT* cs);
    BOOL OnEraseBkgnd(HDC dc);
    void OnPaint();
    void OnButton(UINT number);

  private:
    CMixdeskDoc* Document() const;

    CView* view_ = nullptr;
    WORD effect_ = 0;
    WORD parameter_ = 0;
    double selection_ = 0.0;
    std::array<CSelectorButton, kButtons> buttons_;
    CDib* normalPicture_ = nullptr;
    CDib* pressedPicture_ = nullptr;
    RECT normalRect_{};
    RECT pressedRect_{};
    RECT disabledRect_{};
    const CDib* background_ = nullptr;
    POINT backgroundAt_{0, 0};
};
