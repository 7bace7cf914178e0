#pragma once
// CSkinSlider: the bank manager's slider as it looks (CCustomSlider has its
// behaviour): the skin's region as its background, a purple thumb with a
// light outline, a shadow at its bottom and right and grip lines across it,
// and, while the slider has the focus, a navy frame around its channel. The
// tick marks beside the thumb are part of the skin; SetTickSide only tells
// the slider to keep the thumb clear of them. Disabled, the thumb's dark
// edges turn to the shadow colour.

#include "banks/bankdesk/drawing/custom_slider.h"

class CSkinSlider : public CCustomSlider {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    CSkinSlider() = default;
    ~CSkinSlider() override;

    // Side 1: the near side's count (right of a vertical slider, below a
    // horizontal one); any other side: the far side's. Only whether a count
    // is 0 matters.
    void SetTickSide(int count, int side);
    // The thumb band from the current client area and the tick counts, and
    // the highlight and shadow pens; called once the size, the thumb and the
    // ticks are set.
    void PrepareDrawing();

    RECT ThumbBand() const { return thumbBand_; }
    bool IsFrameDrawn() const { return frameDrawn_ != 0; }

  protected:
    void DrawThumb(HDC dc, const RECT& thumb) override;
    void DrawChannel(HDC dc, const RECT& channel) override;

    void OnSetFocus(HWND previous);
    void OnKillFocus(HWND next);
    void OnLButtonDown(UINT flags, POINT point);
    LRESULT OnEnable(WPARAM, LPARAM);
    LRESULT OnSysColorChange(WPARAM, LPARAM);

  private:
    // The background and the thumb drawn again without the focus frame.
    void RedrawWithoutFocus();
    void MakePens();
    void DeletePens();

    int frameDrawn_ = 0;
    int nearTicks_ = 0;
    int farTicks_ = 0;
    RECT thumbBand_{};
    HPEN highlightPen_ = nullptr;
    HPEN shadowPen_ = nullptr;
};
