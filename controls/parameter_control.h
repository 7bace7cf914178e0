#pragma once
// What every control on one parameter shares (the fader, bar slider, knob
// and peak meter): a child window that embeds an observer of its parameter
// (observable.h), draws from the parameter's value through an optional taper
// and changes it only through the parameter; a palette for its bitmap-
// resource looks; and, for the controls that drag, the end of a drag when
// the mouse capture goes elsewhere (WM_CAPTURECHANGED, WM_CANCELMODE) as
// well as on the button's release.
//
// The observer's three slots come to OnParamEvent, OnGroupDelta and
// LimitGroupDelta (a control keeps the name OnNotify for window
// notifications). A control's destructor calls DestroyControl, so that the
// observer leaves the parameter and the window goes while the control is
// still whole. User-interface thread only.

#include "controls/observable.h"
#include "controls/parameter.h"
#include "controls/taper.h"
#include "platform/afx/wnd.h"

// The pointer hidden while something is dragged: hidden once however often
// Hide is called, shown again by Show or when the object goes, so that no
// drag can leave it hidden.
class CDragPointer {
  public:
    CDragPointer() = default;
    ~CDragPointer() { Show(); }
    CDragPointer(const CDragPointer&) = delete;
    CDragPointer& operator=(const CDragPointer&) = delete;
    void Hide();
    void Show();
    bool IsHidden() const { return hidden_; }

  private:
    bool hidden_ = false;
};

class CParameterControl : public CWnd {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    // Null: the control's own linear mapping.
    void SetTaper(CTaper* taper) { taper_ = taper; }
    CTaper* GetTaper() const { return taper_; }
    // Attaches the control to the parameter (notify: it is told at once).
    virtual void Bind(CParameter* parameter, BOOL notify);
    // The palette for the bitmap-resource looks (the owner's; not deleted).
    void SetPalette(HPALETTE palette) { palette_ = palette; }

    // The embedded observer (for an observer group) and its parameter; null
    // when unbound.
    CObserver* GetObserver() { return observer_; }
    CParameter* GetParameter() const { return dynamic_cast<CParameter*>(observer_->GetSubject()); }

    // The observer slots.
    virtual void OnParamEvent(CObservable* subject, ParamEvent event, void* extra) = 0;
    // Another member of the group moved; nothing by default.
    virtual void OnGroupDelta(CObserver* source, int delta, int groupFlag);
    // How much of a group move this control can follow; all by default.
    virtual int LimitGroupDelta(CObserver* source, int delta, int groupFlag);

  protected:
    // The observer part: it hands the three slots to the control. A control
    // whose observer part is of a kind of its own (the peak meter's) derives
    // one from it and gives it to the constructor.
    template <class Part> class ForwardingObserver : public Part {
      public:
        explicit ForwardingObserver(CParameterControl& control) : control_(control) {}
        void OnNotify(CObservable* subject, ParamEvent event, void* extra) override
        {
            control_.OnParamEvent(subject, event, extra);
        }
        void OnGroupDelta(CObserver* source, int delta, int flag) override
        {
            control_.OnGroupDelta(source, delta, flag);
        }
        int LimitGroupDelta(CObserver* source, int delta, int flag) override
        {
            return control_.LimitGroupDelta(source, delta, flag);
        }

      protected:
        CParameterControl& control_;
    };

    CParameterControl();
    // `observerPart` (a member of the control) stands in for the plain one.
    explicit CParameterControl(CObserver* observerPart);

    // Leaves the parameter and destroys the window.
    void DestroyControl();
    // Writes a value the control set itself: every other observer is told,
    // the control is not.
    void SetValueQuietly(double value);
    HPALETTE Palette() const { return palette_; }

    // A drag in progress, and its end (takeFocus: the button's release; a
    // lost capture leaves the focus where it went).
    virtual bool IsDragging() const;
    virtual void EndDrag(bool takeFocus);
    // The start of a drag: the mouse captured and the pointer hidden.
    void CaptureDrag();
    // The end of a drag: the capture released when still held, the pointer
    // put at a point of the control and shown again.
    void ReleaseDrag(POINT pointerAt);

    LRESULT OnCaptureChanged(WPARAM, LPARAM newHolder);
    LRESULT OnCancelMode(WPARAM, LPARAM);

  private:
    ForwardingObserver<CObserver> plainObserver_;
    CObserver* observer_;
    CDragPointer pointer_;
    CTaper* taper_ = nullptr;
    HPALETTE palette_ = nullptr;
};

// Sets a parameter without telling one of its observers: the observer leaves
// the list silently for the change and comes back at its end.
void SetValueQuietly(CParameter* parameter, CObserver* observer, double value);
