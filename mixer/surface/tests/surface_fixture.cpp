#include "mixer/surface/tests/surface_fixture.h"

#include "mixer/mixtext/mixtext_resource_ids.h"
#include "mixer/app/strip_param_set.h"
#include "mixer/app/mixdesk_messages.h"
#include "mixer/surface/standin_windows.h"

#include "platform/afx/win_app.h"
#include "platform/resources/module_resources.h"
#include "platform/resources/resource_chain.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_events.h"
#include "varimix/varimix_ids.h"

#include <set>
#include <utility>

namespace surface_tests {

namespace {

// These are the pairs armed by FailStripCreation. CreateStrip erases a pair as it fails on it, so
// each armed failure happens once. A function-local static keeps it usable from any test without
// setup order.
std::set<std::pair<WORD, WORD>>& Failing()
{
    static std::set<std::pair<WORD, WORD>> failing;
    return failing;
}

// TranslateRecordCommand accepts this ID and the five after it, mapping them to source indices 0
// to 5.
constexpr UINT kFirstRecordSource = 32808;

// Labels a strip for the log, indexing kinds by its type. Wave and MIDI get only their kind; the
// others add the index, e.g. type 0 with index 1 gives "mono 1". A null parameter set or a type
// past StripUser gives "?".
std::string StripName(CStripParamSet* params)
{
    static const char* const kinds[] = {"mono", "digital", "wave", "midi", "user"};
    if (!params || params->GetType() > StripUser) return "?";
    std::string name = kinds[params->GetType()];
    if (params->GetType() != StripWave && params->GetType() != StripMidi)
        name += " " + std::to_string(params->GetIndex());
    return name;
}

void Log(std::string line)
{
    SurfaceLog().push_back(std::move(line));
}

// A strip that writes down each call with the strip it shows.
class CRecordingStrip : public CStandInStrip {
  public:
    // The class is named with the strip's class name, so creating by that name yields this
    // recording strip once RegisterRecordingWindows has run.
    static const CRuntimeClass* Class()
    {
        static const CRuntimeClass cls(kMixerStripClassName, &CWnd::Class, &CreatorOf<CRecordingStrip>);
        return &cls;
    }
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap()
    {
        static const MessageMap map(&CStandInStrip::ThisMessageMap,
                                    {
                                        on::Message(WM_MIXDESK_SET_MUTE, &CRecordingStrip::OnSetMute),
                                        on::Message(WM_MIXDESK_SET_AUX_BUS_SELECT, &CRecordingStrip::OnSetBus),
                                    });
        return map;
    }
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }

    BOOL CreateStrip(CWnd* view, CStripParamSet* params, const RECT& rect, UINT id, const char* name,
                     BOOL monoLayout) override
    {
        // An armed failure is used up and returns FALSE before any logging or creation, so a
        // failed strip leaves no "create" line.
        if (params && Failing().erase({params->GetType(), params->GetIndex()})) return FALSE;
        Log("create " + StripName(params) + " id " + std::to_string(id));
        return CStandInStrip::CreateStrip(view, params, rect, id, name, monoLayout);
    }
    void SetUserTag(const std::string& tag) override { Log(Name() + " tag " + tag); }
    void OnInsertEvent(LPARAM hint, DWORD param) override
    {
        // Logs the hint and, as the channel, the value VarimixParamByte gives for position 2 of
        // the parameter.
        Log(Name() + " insert " + std::to_string(hint) + " channel " + std::to_string(VarimixParamByte(param, 2)));
    }
    void RevealInsertPopup(WORD channel) override { Log(Name() + " reveal " + std::to_string(channel)); }
    void ReleaseLink() override { Log(Name() + " release"); }
    void RefreshFromEngine() override { Log(Name() + " refresh"); }
    void OnSoloChanged(WPARAM change) override { Log(Name() + " solo " + std::to_string(change)); }
    void OnRecordSourceChanged(int previous, int current) override
    {
        Log(Name() + " record " + std::to_string(previous) + ">" + std::to_string(current));
    }
    // These updates are only counted. The counter is a static shared by every recording strip, and
    // SetUp does not reset it.
    void UpdateFrontUnitLook(BOOL) override { ++frontUnitLooks; }

    static inline int frontUnitLooks = 0;

  private:
    // The label comes from the strip's own parameter set, so a call logs which strip it was made
    // on.
    std::string Name() const { return StripName(GetParams()); }
    LRESULT OnSetMute(WPARAM mute, LPARAM)
    {
        Log(Name() + " mute " + std::to_string(mute));
        return 0;
    }
    LRESULT OnSetBus(WPARAM bus, LPARAM send)
    {
        Log(Name() + " bus " + std::to_string(bus) + " send " + std::to_string(send));
        return 0;
    }
};

class CRecordingStereoMix : public CStandInStereoMix {
  public:
    static const CRuntimeClass* Class()
    {
        static const CRuntimeClass cls(kStereoMixStripClassName, &CWnd::Class, &CreatorOf<CRecordingStereoMix>);
        return &cls;
    }
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    void RefreshOutputRouting() override { Log("stereo routing"); }
    void RefreshRecordIndicator() override { Log("stereo record indicator"); }
    void OnRecordSourceChanged(int previous, int current) override
    {
        Log("stereo record " + std::to_string(previous) + ">" + std::to_string(current));
    }
    // Counted rather than logged. The counter is shared by all instances and is not reset by
    // SetUp.
    void DecayMeters() override { ++decays; }
    static inline int decays = 0;
};

class CRecordingRecordPanel : public CStandInRecordPanel {
  public:
    static const CRuntimeClass* Class()
    {
        static const CRuntimeClass cls(kRecordPanelClassName, &CWnd::Class, &CreatorOf<CRecordingRecordPanel>);
        return &cls;
    }
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    void ShowRecordSelection(WORD mode, WORD a, WORD b, int variant) override
    {
        Log("record show " + std::to_string(mode) + " " + std::to_string(a) + " " + std::to_string(b) + " " +
            std::to_string(variant));
    }
    void OnRecordSourceChanged(int previous, int current) override
    {
        Log("record panel " + std::to_string(previous) + ">" + std::to_string(current));
    }
    // The first six sources: index k is mode 40 + k with the values (1, 2).
    BOOL TranslateRecordCommand(UINT command, WORD* mode, WORD* a, WORD* b, int* sourceIndex) override
    {
        // Commands six or more past the first source return FALSE and leave the outputs untouched.
        // For example, kFirstRecordSource + 2 gives index 2 and mode 42.
        if (command >= kFirstRecordSource + 6) return FALSE;
        *sourceIndex = static_cast<int>(command - kFirstRecordSource);
        *mode = static_cast<WORD>(40 + *sourceIndex);
        *a = 1;
        *b = 2;
        return TRUE;
    }
};

class CRecordingAuxPanel : public CStandInAuxBusPanel {
  public:
    static const CRuntimeClass* Class()
    {
        static const CRuntimeClass cls(kAuxBusPanelClassName, &CWnd::Class, &CreatorOf<CRecordingAuxPanel>);
        return &cls;
    }
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap()
    {
        // The base map named here is CStandInPanel's, and only the routing message is added to it.
        static const MessageMap map(&CStandInPanel::ThisMessageMap,
                                    {on::Message(WM_MIXDESK_AUX_BUS_ROUTING, &CRecordingAuxPanel::OnRouting)});
        return map;
    }
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }
    void RefreshAllBuses() override { Log("aux refresh"); }

  private:
    LRESULT OnRouting(WPARAM bus, LPARAM side)
    {
        Log("aux routing " + std::to_string(bus) + " " + std::to_string(side));
        return 0;
    }
};

class CRecordingCommandPanel : public CStandInCommandPanel {
  public:
    static const CRuntimeClass* Class()
    {
        static const CRuntimeClass cls(kCommandButtonPanelClassName, &CWnd::Class,
                                       &CreatorOf<CRecordingCommandPanel>);
        return &cls;
    }
    const CRuntimeClass* GetRuntimeClass() const override { return Class(); }
    static const MessageMap& ThisMessageMap()
    {
        static const MessageMap map(&CStandInPanel::ThisMessageMap,
                                    {on::Message(WM_MIXDESK_SET_MUTE, &CRecordingCommandPanel::OnSetMute)});
        return map;
    }
    const MessageMap& GetMessageMap() const override { return ThisMessageMap(); }
    // Only the latest value is kept. Index 0 is mono, 1 is digital and 2 is user, in a static
    // shared by all instances and not reset by SetUp.
    void SetAddMonoDisabled(BOOL disabled) override { addDisabled[0] = disabled; }
    void SetAddDigitalDisabled(BOOL disabled) override { addDisabled[1] = disabled; }
    void SetAddUserDisabled(BOOL disabled) override { addDisabled[2] = disabled; }
    static inline BOOL addDisabled[3] = {};

  private:
    LRESULT OnSetMute(WPARAM mute, LPARAM)
    {
        Log("command mute " + std::to_string(mute));
        return 0;
    }
};

} // namespace

// Every recording window appends to this function-local log. SetUp clears it, and TakeSurfaceLog
// empties it.
std::vector<std::string>& SurfaceLog()
{
    static std::vector<std::string> log;
    return log;
}

std::vector<std::string> TakeSurfaceLog()
{
    // std::exchange hands back the lines and leaves an empty log, so each take sees only the calls
    // since the previous take.
    return std::exchange(SurfaceLog(), {});
}

void FailStripCreation(WORD type, WORD index)
{
    Failing().insert({type, index});
}

void RegisterRecordingWindows()
{
    RegisterCreatableClass<CRecordingStrip>();
    RegisterCreatableClass<CRecordingStereoMix>();
    RegisterCreatableClass<CRecordingRecordPanel>();
    RegisterCreatableClass<CRecordingAuxPanel>();
    RegisterCreatableClass<CRecordingCommandPanel>();
}

// The base fixture comes first. Then the log and the armed failures are cleared so nothing carries
// over between tests. The resource library must load before any window is made, and a failed load
// aborts the test with its reason.
void SurfaceTest::SetUp()
{
    MixdeskDocTest::SetUp();
    SurfaceLog().clear();
    Failing().clear();
    std::string why;
    ASSERT_TRUE(mixtext_.Load(&why)) << why;
    RegisterRecordingWindows();
}

// The surface closes while the base fixture is still up, before its TearDown. The resource library
// is unloaded last.
void SurfaceTest::TearDown()
{
    CloseSurface();
    MixdeskDocTest::TearDown();
    mixtext_.Unload();
}

// The document is made only on the first start, so a second StartSurface in one test reuses it.
// The frame is 300 by 500 at (left, 40).
void SurfaceTest::StartSurface(const ScriptedMixer& mixer, int left)
{
    Script(*fake.Get(), mixer);
    if (!doc) {
        doc = std::make_unique<CMixdeskDoc>();
        ASSERT_TRUE(doc->OnNewDocument());
    }
    auto frame = std::make_unique<CTestMainFrame>();
    CCreateContext context;
    // The creation context names the main mixer view class and the document, so creating the frame
    // also creates the view.
    context.m_pNewViewClass = CMainMixerView::Class();
    context.m_pCurrentDoc = doc.get();
    ASSERT_TRUE(frame->Create(nullptr, kAppTitle, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN,
                              RECT{left, 40, left + 300, 540}, nullptr, nullptr, 0, &context));
    frame_ = frame.get();
    // The owning pointer goes to AfxAdoptWindowObject, and frame_ keeps a non-owning pointer.
    AfxAdoptWindowObject(std::move(frame));
    app->SetMainWnd(frame_);
    frame_->InitialUpdateFrame(doc.get(), TRUE);
    // A null result stops the test here, before the pump.
    surface_ = dynamic_cast<CMainMixerView*>(frame_->GetActiveView());
    ASSERT_NE(surface_, nullptr);
    Pump();
    // Pumping lets startup finish. The result of TakeCalls is discarded so startup's engine calls
    // are not left for the test.
    TakeCalls();
}

void SurfaceTest::CloseSurface()
{
    // Works a second time. A frame already destroyed or never made is skipped, and both pointers
    // are reset, so TearDown after an explicit close does no more than pump.
    if (frame_ && IsWindow(frame_->GetSafeHwnd())) frame_->DestroyWindow();
    frame_ = nullptr;
    surface_ = nullptr;
    Pump();
}

void SurfaceTest::Hint(LPARAM hint, DWORD param)
{
    // UpdateAllViews takes an object pointer, so the DWORD is wrapped as VarimixEventParam and
    // passed by address. It lives until the call returns.
    VarimixEventParam value = param;
    doc->UpdateAllViews(nullptr, hint, &value);
    Pump();
}

void SurfaceTest::Command(UINT id)
{
    // SendMessage runs the handler at once; Pump then delivers what it posted.
    surface_->SendMessage(WM_COMMAND, id, 0);
    Pump();
}

RECT SurfaceTest::FrameRect() const
{
    RECT rect{};
    frame_->GetWindowRect(&rect);
    return rect;
}

int SurfaceTest::FrameWidth() const
{
    const RECT rect = FrameRect();
    return rect.right - rect.left;
}

// The strip's screen rectangle is mapped into the view's client coordinates as two POINTs. A
// missing or never-created strip returns the zero-initialised rect.
RECT SurfaceTest::StripPlace(WORD type, WORD index) const
{
    CWnd* strip = surface_->GetStripWindow(type, index);
    RECT rect{};
    if (!strip || !strip->GetSafeHwnd()) return rect;
    strip->GetWindowRect(&rect);
    MapWindowPoints(nullptr, surface_->GetSafeHwnd(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

bool SurfaceTest::StripShown(WORD type, WORD index) const
{
    CWnd* strip = surface_->GetStripWindow(type, index);
    // True only when the strip window exists and it and its parents are visible.
    return strip && strip->IsWindowVisible();
}

} // namespace surface_tests
