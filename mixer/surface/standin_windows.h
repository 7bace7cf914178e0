#pragma once
// Plain windows that hold the places of the surface's strips and panels
// until their own classes are part of the program: each has its real
// window's size, shows the skin's face of that window (a strip also its
// name, user tag, fader position and mute state) and takes the view's calls
// without doing more. RegisterStandInSurfaceWindows registers them under the
// class names of surface_windows.h for every name that has no class yet, so
// a real class registered first always wins.

#include "mixer/surface/surface_windows.h"

#include "platform/afx/wnd.h"

// With replace, the stand-ins take every name, whatever was registered.
void RegisterStandInSurfaceWindows(bool replace = false);

class CStandInStrip : public CWnd, public IMixerStripWindow {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    BOOL CreateStrip(CWnd* view, CStripParamSet* params, const RECT& rect, UINT id, const char* name,
                     BOOL monoLayout) override;
    CStripParamSet* GetParams() const override { return params_; }
    void SetUserTag(const std::string& tag) override;
    void OnInsertEvent(LPARAM, DWORD) override {}
    void RevealInsertPopup(WORD) override {}
    void ReleaseLink() override {}
    void RefreshFromEngine() override { Invalidate(FALSE); }
    void PaintBackground(HDC dc, int x, int y) override;
    void UpdateFrontUnitLook(BOOL) override {}
    void OnSoloChanged(WPARAM) override {}
    void OnRecordSourceChanged(int, int) override {}
    void RefreshAuxBusButtons() override {}
    void InvalidateInsertPopup() override {}
    void OnEngineStripRemoved() override {}

  private:
    void OnPaint();
    BOOL OnEraseBkgnd(HDC) { return TRUE; }
    LRESULT OnSetMute(WPARAM mute, LPARAM);
    // What the strip shows as its name: its kind and number.
    std::string Label() const;

    CStripParamSet* params_ = nullptr;
    std::string name_;
    std::string userTag_;
    bool mono_ = false;
    bool muted_ = false;
};

// A panel of the right-hand side: the skin's panel face at its place.
class CStandInPanel : public CWnd {
  public:
    static const MessageMap& ThisMessageMap();
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

  protected:
    // The window at rect, its face cut from the skin at `place` of the panel.
    BOOL CreateAt(CWnd* view, const RECT& rect, UINT id, POINT place);

  private:
    void OnPaint();
    BOOL OnEraseBkgnd(HDC) { return TRUE; }

    // The panel's place relative to the panel's left edge, for its face.
    POINT facePlace_{0, 0};
};

class CStandInStereoMix : public CStandInPanel, public IStereoMixStripWindow {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    BOOL CreatePanel(CWnd* view, CMixdeskDoc*, const RECT& rect, UINT id) override;
    void RefreshOutputRouting() override {}
    void RefreshRecordIndicator() override {}
    void OnRecordSourceChanged(int, int) override {}
    void ToggleLink() override {}
    void DecayMeters() override {}
};

class CStandInRecordPanel : public CStandInPanel, public IRecordPanelWindow {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    BOOL CreatePanel(CWnd* view, CMixdeskDoc*, const RECT& rect, UINT id) override;
    void ShowRecordSelection(WORD, WORD, WORD, int) override {}
    void OnRecordSourceChanged(int, int) override {}
    // The stand-in offers no sources.
    BOOL TranslateRecordCommand(UINT, WORD*, WORD*, WORD*, int*) override { return FALSE; }
};

class CStandInAuxBusPanel : public CStandInPanel, public IAuxBusPanelWindow {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    BOOL CreatePanel(CWnd* view, CMixdeskDoc*, const RECT& rect, UINT id) override;
    void RefreshAllBuses() override {}
    void OnRecordSourceChanged(int, int) override {}
};

class CStandInCommandPanel : public CStandInPanel, public ICommandButtonPanelWindow {
  public:
    static const CRuntimeClass* Class();
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    BOOL CreatePanel(CWnd* view, CMixdeskDoc*, const RECT& rect, UINT id) override;
    void SetAddMonoDisabled(BOOL) override {}
    void SetAddDigitalDisabled(BOOL) override {}
    void SetAddUserDisabled(BOOL) override {}
    // The buttons' states are kept so that the commands toggle.
    BOOL ToggleEffectsListState() override { return effectsList_ = !effectsList_; }
    BOOL ToggleInternalSourcesState() override { return internalSources_ = !internalSources_; }
    void SetMuteButton(BOOL) override {}
    void RestoreStereoMixLink() override {}

  private:
    BOOL effectsList_ = FALSE;
    BOOL internalSources_ = FALSE;
};
