#pragma once
// CPeakMeter: a level (a reading in decibels) shown as a column or row of
// segments in three colour zones: the master meters of the stereo-mix strip
// and the compressor editor's two meters.
//
// The meter observes its parameter: a rise is shown at once, a fall at most
// one segment per decay period of the message clock (GetTickCount, the test
// clock in tests); a maximum marker can be kept until the user clicks the
// meter; an owner can make the display fall one segment per call
// (DecayStep) from its own periodic timer. Only the segments that change are
// redrawn, through a client DC; the background only on erase. Whatever the
// reading, the meter draws no segment outside 0..N - 1: a reading below the
// taper's floor (the -186 dB the meter starts from) lights nothing, and a
// marker never set draws nothing. User-interface thread only.

#include "controls/parameter_control.h"
#include "controls/peak_meter_observer.h"

struct ControlTestAccess;

// Kept by pointer: the record must outlive the meter.
struct MeterStyle {
    int vertical = 1;
    int topFirst = 0; // 0: segment 0 at the bottom (or the right end); 1: at the top (or left)
    int segmentWidth = 10;
    int segmentHeight = 2;
    int gap = 1;
    int look = 0;         // 0: solid with a highlight pixel; 1: unlit segments cut into thirds
    int holdTime = 500;   // ms
    int decayPeriod = 60; // ms per segment of fall
    int markerEnabled = 0;
    int segmentCount = 100;
    int zoneSizes[3] = {50, 30, 20}; // segments past the three zones have colour 0
    int litColors[3] = {8, 9, 7};    // colour indices (skin_layout.h)
    int unlitColors[3] = {1, 2, 0};
    int backgroundBrush = 13;
    WORD backgroundBitmapId = 0;  // 0: the background brush
    int backgroundThroughDib = 0; // 1: the bitmap drawn as a DIB with the meter's palette
};

class CPeakMeter : public CParameterControl {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // The reading Bind sets before attaching: below every meter's floor.
    static constexpr double kStartReading = -186.0;

    CPeakMeter();
    ~CPeakMeter() override;

    // Ignored once the window exists; a look other than 0 or 1 becomes 1.
    void SetStyle(MeterStyle* style);
    // The taper (SetTaper) turns a reading into a 0..1 fraction of the meter
    // (the meter tapers of taper.h); without one the meter stays at segment 0.
    // Sets the parameter to kStartReading, then attaches the meter.
    void Bind(CParameter* parameter, BOOL notify) override;
    // A visible child window sized by the style: vertical (segment width + 2)
    // x ((segment height + gap) * N + 2), horizontal ((segment width + gap)
    // * N + 2) x (segment height + 2).
    BOOL Create(CWnd* parent, int x, int y, UINT id);

    // One segment of fall of the level and of the held segment.
    void DecayStep();

    int GetLevel() const { return level_; }
    int GetMarker() const { return marker_; }
    void OnParamEvent(CObservable* subject, ParamEvent event, void* extra) override;

    // The segment's rectangle, window coordinates.
    RECT SegmentRect(int index) const;

  protected:
    // The background (bitmap or brush) over the client area.
    virtual void DrawBackground(HDC dc);
    // One segment, lit or not, in its zone's colour; the meter calls it only
    // for indices 0..N - 1.
    virtual void DrawSegment(HDC dc, int index, BOOL lit);

    int OnCreate(CREATESTRUCT* cs);
    void OnDestroy();
    BOOL OnEraseBkgnd(HDC dc);
    void OnPaint();
    void OnLButtonDown(UINT flags, POINT point);

    const MeterStyle& Style() const { return *style_; }

  private:
    friend struct ControlTestAccess;

    // The meter's observer part: whoever drives its fall finds it among the
    // parameter's observers (peak_meter_observer.h).
    class MeterObserver : public ForwardingObserver<CPeakMeterObserver> {
      public:
        explicit MeterObserver(CPeakMeter& meter) : ForwardingObserver(meter), meter_(meter) {}
        void DecayStep() override { meter_.DecayStep(); }

      private:
        CPeakMeter& meter_;
    };

    int SegmentCount() const { return style_->segmentCount; }
    bool IsSegment(int index) const { return index >= 0 && index < SegmentCount(); }
    int ValueToSegment() const;
    // DrawSegment for the indices of the meter; others are passed over.
    void Segment(HDC dc, int index, BOOL lit);
    void Segments(HDC dc, int first, int last, BOOL lit);

    MeterObserver meterObserver_;
    DWORD holdStart_ = 0;
    int marker_ = -1;
    int level_ = 0;
    int held_ = 0;
    DWORD lastChange_ = 0;
    MeterStyle* style_;
    BOOL active_ = FALSE;
};
