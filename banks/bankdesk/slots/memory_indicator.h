#pragma once
// CMemoryIndicator: the main dialog's display of the synthesizer's memory
// figure, a small black box with the figure in green kilobytes ("512 K"),
// filling the placeholder static 1007. It listens to the sound-configuration
// model and repaints at once whenever the model announces new memory
// figures (BNC_MEMORY_FIGURES); every other notification is ignored.
// UI thread (the model announces its figures only there).

#include "banks/bankdesk/model/bank_notifier.h"
#include "platform/afx/wnd.h"

#include <string>

class CSoundConfiguration;

class CMemoryIndicator : public CWnd, public IBankListener {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    static constexpr UINT kControlId = 1013;

    CMemoryIndicator() = default;
    ~CMemoryIndicator() override;

    // Creates the box as a visible child of the placeholder over its whole
    // client area (control id 1013), registers with the model and reads the
    // first figures through the model (an engine error is reported there
    // and the figures stay 0).
    BOOL Create(CWnd* placeholder, CSoundConfiguration& model);

    int OnNotify(UINT code, NotifyParam p1, NotifyParam p2) override;

    int GetFigure() const { return figure_; }
    int GetShownFigure() const { return shown_; }
    // What the box shows: text 120 ("%d K") with the shown figure in
    // kilobytes, rounded toward zero.
    std::string GetDisplayText() const;

  private:
    BOOL OnEraseBkgnd(HDC dc);
    void OnPaint();

    int figure_ = 0; // A, bytes
    int shown_ = 0;  // A - B, bytes
};
