// The main mixer view's life and layout: creation, the first update that
// builds the surface, the strips' windows and the frame fitted around them.

#include "mixer/surface/main_mixer_view.h"

#include "mixer/app/engine_link.h"
#include "mixer/app/mixdesk_doc.h"
#include "mixer/app/mixdesk_messages.h"
#include "mixer/surface/standin_windows.h"

#include "controls/dib.h"
#include "controls/skin_drawing.h"
#include "controls/skin_layout.h"
#include "platform/afx/frame_wnd.h"
#include "platform/afx/win_app.h"
#include "platform/gdi/gdi.h"
#include "platform/win/core/window.h"
#include "platform/win/menus/menu.h"
#include "platform/win/painting/paint.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"
#include "varimix/varimix_ids.h"

namespace {

// Registration runs during static initialization, before any code in this file is called; the flag
// itself is not read in this file.
const bool kMainMixerViewRegistered = RegisterCreatableClass<CMainMixerView>();

// These style bits are added to each panel after it is made in OnInitialUpdate, making it a
// visible tab-stop child that does not draw over its siblings.
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP;

// A new object of the creatable class `name`, when it is a CWnd of kind I.
template <class I> std::unique_ptr<CWnd> CreateWindowObject(const char* name, I*& as)
{
    // The class is looked up by name and an object is made as a CWnd. When that object is not also
    // an I, it is dropped and both the result and `as` end up null, so a slot is either empty or
    // has both pointers set.
    std::unique_ptr<CWnd> object = CreateObjectAs<CWnd>(CRuntimeClass::FromName(name));
    as = dynamic_cast<I*>(object.get());
    if (!as) object.reset();
    return object;
}

// This is the base control id of a section; a strip's id is this plus its index, so stereo digital
// index 1 gets kFirstDigitalStrip + 1 = 25. Any type not listed falls to the user base.
UINT FirstStripId(WORD type)
{
    switch (type) {
    case StripMonoAnalog: return surface_ids::kFirstMonoStrip;
    case StripStereoDigital: return surface_ids::kFirstDigitalStrip;
    case StripWave: return surface_ids::kWaveStrip;
    case StripMidi: return surface_ids::kMidiStrip;
    default: return surface_ids::kFirstUserStrip;
    }
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Moves a child only when its place changed, and shows or hides it.
void Place(CWnd* window, const RECT& rect, bool shown)
{
    if (!window || !window->GetSafeHwnd()) return;
    RECT now;
    window->GetWindowRect(&now);
    // GetWindowRect gives screen coordinates; mapping its two corner points into the parent's
    // client space makes them comparable with the layout's rects, which SetWindowPos below takes
    // in that same space.
    MapWindowPoints(nullptr, GetParent(window->GetSafeHwnd()), reinterpret_cast<POINT*>(&now), 2);
    // The move is skipped when nothing changed, so a layout pass does not resize and repaint every
    // child.
    if (!SameRect(now, rect))
        window->SetWindowPos(nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
    // The BOOL is turned into a bool before the comparison. Only a change in visibility calls
    // ShowWindow, and SW_SHOWNA shows the window without activating it, so a section that appears
    // does not take the focus.
    if ((window->IsWindowVisible() != FALSE) != shown) window->ShowWindow(shown ? SW_SHOWNA : SW_HIDE);
}

// The rows the frame's menu bar wraps into at its present width.
int CountMenuBarRows(HWND frame)
{
    // Without a menu the loop never runs and the count is zero.
    HMENU bar = GetMenu(frame);
    int rows = 0;
    LONG top = -1;
    // Items are visited in order, and a new row is counted whenever an item's top differs from the
    // previous item's; tops 0, 0, 0, 19, 19 give two rows. The first failing GetMenuItemRect ends
    // the count early.
    for (int i = 0; bar && i < GetMenuItemCount(bar); ++i) {
        RECT r;
        if (!GetMenuItemRect(frame, bar, static_cast<UINT>(i), &r)) break;
        if (r.top != top) ++rows;
        top = r.top;
    }
    return rows;
}

} // namespace

const CRuntimeClass* CMainMixerView::Class()
{
    // The runtime class is built once, on first call, naming CScrollView's class as its base and
    // CreatorOf as the factory that name-based creation uses.
    static const CRuntimeClass cls("CMainMixerView", &CScrollView::Class, &CreatorOf<CMainMixerView>);
    return &cls;
}

CMainMixerView::CMainMixerView() = default;

CMainMixerView::~CMainMixerView()
{
    // Children go before the view's window does; here only objects remain.
    if (backBuffer_) DeleteObject(backBuffer_);
}

CMixdeskDoc* CMainMixerView::GetDocument() const
{
    // Null when there is no document or the attached one is not a CMixdeskDoc.
    return dynamic_cast<CMixdeskDoc*>(CView::GetDocument());
}

int CMainMixerView::OnCreate(CREATESTRUCT* cs)
{
    // A failed base creation is passed on as -1, so the window is not made.
    if (CView::OnCreate(cs) == -1) return -1;
    // A window class without a registered class of its own gets its stand-in.
    RegisterStandInSurfaceWindows();
    // This is the frame height without any menu rows: one caption, three dialog-frame thicknesses
    // and one strip's height. FitFrame adds SM_CYMENU for each menu bar row; with a caption of 23
    // and a frame of 3, this is 32 plus kStripHeight.
    baseHeight_ = GetSystemMetrics(SM_CYCAPTION) + 3 * GetSystemMetrics(SM_CYDLGFRAME) +
                  surface_geometry::kStripHeight;
    return 0;
}

void CMainMixerView::OnDestroy()
{
    // The refresh timer stops first, so no tick reaches the strips while they are torn down.
    KillTimer(kRefreshTimerId);
    CView::OnDestroy();
    // The flags are saved after the base handler, while state_ still holds them.
    SaveViewState();
    // Resetting a slot destroys its window object; the Wave and MIDI strips and the section strips
    // go here, and the panels follow below.
    wave_ = {};
    midi_ = {};
    RemoveAllStripWindows();
    // The panels' windows get their own WM_DESTROY after this one (the
    // stereo-mix strip keeps its link state then); their objects go with
    // the view.
    internalSources_ = {};
    // The bitmap is freed here as well as in the destructor; nulling the handle keeps the
    // destructor from deleting it a second time.
    if (backBuffer_) DeleteObject(backBuffer_);
    backBuffer_ = nullptr;
}

void CMainMixerView::OnInitialUpdate()
{
    CScrollView::OnInitialUpdate();
    // A zero scroll size means the view never scrolls; the frame is sized to fit instead.
    SetScrollSizes(MM_TEXT, SIZE{0, 0});
    // The back buffer follows the skin's header and is made before any child window exists.
    CreateBackBuffer();
    // The view flags come from the registry before the first layout is read, so every window
    // starts where the saved flags put it.
    LoadViewState();
    CMixdeskDoc* doc = GetDocument();
    // Without a CMixdeskDoc no surface window is made and the timer is not started.
    if (!doc) return;

    // The Wave and MIDI strips use index 0 and fixed names; a null parameter set from the document
    // leaves the slot empty.
    wave_ = MakeStrip(doc->GetWaveStripParams(), StripWave, 0, "Wave Sub");
    midi_ = MakeStrip(doc->GetMidiStripParams(), StripMidi, 0, "MIDI Sub");
    const CSurfaceLayout layout = state_.Layout();
    // Each panel is made by class name into `slot`; if CreatePanel fails, the slot is reset, which
    // deletes the object, and only a panel that was made gets kChildStyle.
    auto panel = [this, doc](auto& slot, const char* name, const RECT& rect, UINT id) {
        slot.window = CreateWindowObject(name, slot.as);
        if (slot && !slot.as->CreatePanel(this, doc, rect, id)) slot = {};
        if (slot) slot.window->ModifyStyle(0, kChildStyle);
    };
    panel(auxPanel_, kAuxBusPanelClassName, layout.AuxBusPanel(), surface_ids::kAuxBusPanel);
    panel(recordPanel_, kRecordPanelClassName, layout.RecordPanel(), surface_ids::kRecordPanel);
    if (recordPanel_) {
        // The same seeds (a at 10, b and variant at 0) are used wherever the record select mode is
        // read for the record panel.
        WORD a = 10, b = 0;
        int variant = 0;
        const WORD mode = doc->GetRecordSelectMode(&a, &b, &variant);
        recordPanel_.as->ShowRecordSelection(mode, a, b, variant);
    }
    // The record source index is noted only after the record panel shows the selection.
    NoteRecordSource();
    panel(commandPanel_, kCommandButtonPanelClassName, layout.CommandPanel(), surface_ids::kCommandPanel);
    panel(stereoMix_, kStereoMixStripClassName, layout.StereoMixStrip(), surface_ids::kStereoMixStrip);
    if (commandPanel_) {
        commandPanel_.as->SetMuteButton(doc->GetStereoMixMute());
        // RestoreStereoMixLink runs only after the stereo-mix strip has been made, although the
        // command panel was made before it.
        commandPanel_.as->RestoreStereoMixLink();
    }
    // FALSE makes this call also fit the frame and keep it whole on the work area.
    BuildStripsFromEngine(FALSE);
    // The message is posted, not sent, so the editors reopen after OnInitialUpdate has returned
    // and the first build is complete.
    PostMessage(WM_MIXDESK_REOPEN_EDITORS);
    // The timer starts last, so its first tick finds every window already made.
    SetTimer(kRefreshTimerId, kRefreshPeriodMs);
}

void CMainMixerView::CreateBackBuffer()
{
    // Any previous bitmap is freed first, so this can be called more than once.
    if (backBuffer_) DeleteObject(backBuffer_);
    backBuffer_ = nullptr;
    HDC dc = GetDC(GetSafeHwnd());
    // With a non-empty skin, a DIB section is made with the skin's own header and so its size and
    // format; the bits pointer is not kept.
    if (const CDib* skin = GetSkinDib(); skin && !skin->IsEmpty()) {
        void* bits = nullptr;
        backBuffer_ = CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(skin->GetHeader()), DIB_RGB_COLORS,
                                       &bits, nullptr, 0);
    }
    // Without a skin, or when the DIB section fails, a device-compatible bitmap of kSkinWidth by
    // kSkinHeight is used instead.
    if (!backBuffer_) backBuffer_ = CreateCompatibleBitmap(dc, kSkinWidth, kSkinHeight);
    ReleaseDC(GetSafeHwnd(), dc);
}

CMainMixerView::StripArray* CMainMixerView::ArrayOf(WORD type)
{
    // The lookup is shared with the const overload; casting away const is sound because this
    // object is itself non-const.
    return const_cast<StripArray*>(static_cast<const CMainMixerView*>(this)->ArrayOf(type));
}

const CMainMixerView::StripArray* CMainMixerView::ArrayOf(WORD type) const
{
    // Only the three growable sections have arrays. Wave, MIDI and any other type give null, so
    // callers must deal with those types before dereferencing the result.
    switch (type) {
    case StripMonoAnalog: return &mono_;
    case StripStereoDigital: return &digital_;
    case StripUser: return &user_;
    default: return nullptr;
    }
}

bool CMainMixerView::HoldsStrip(WORD type, WORD index) const
{
    // Wave and MIDI count as held at index 0 even when their slot is empty; StripOf and
    // GetStripWindow then return that slot's null pointer.
    if (type == StripWave || type == StripMidi) return index == 0;
    const StripArray* strips = ArrayOf(type);
    return strips && index < strips->size();
}

IMixerStripWindow* CMainMixerView::StripOf(WORD type, WORD index) const
{
    if (!HoldsStrip(type, index)) return nullptr;
    if (type == StripWave) return wave_.as;
    if (type == StripMidi) return midi_.as;
    return (*ArrayOf(type))[index].as;
}

bool CMainMixerView::FindStrip(HWND window, WORD* type, WORD* index) const
{
    for (WORD t : {StripMonoAnalog, StripStereoDigital, StripWave, StripMidi, StripUser}) {
        // Wave and MIDI have no array, because ArrayOf gives null for them, so they are counted as
        // a single slot and reached through GetStripWindow.
        const int count = t == StripWave || t == StripMidi ? 1 : static_cast<int>(ArrayOf(t)->size());
        for (int i = 0; i < count; ++i) {
            CWnd* strip = GetStripWindow(t, static_cast<WORD>(i));
            // A null `window` matches nothing, and empty slots are passed over by the null test on
            // `strip`.
            if (window && strip && strip->GetSafeHwnd() == window) {
                *type = t;
                *index = static_cast<WORD>(i);
                return true;
            }
        }
    }
    return false;
}

CWnd* CMainMixerView::GetStripWindow(WORD type, WORD index) const
{
    if (!HoldsStrip(type, index)) return nullptr;
    if (type == StripWave) return wave_.window.get();
    if (type == StripMidi) return midi_.window.get();
    return (*ArrayOf(type))[index].window.get();
}

CWnd* CMainMixerView::GetPanelWindow(UINT id) const
{
    switch (id) {
    case surface_ids::kAuxBusPanel: return auxPanel_.window.get();
    case surface_ids::kRecordPanel: return recordPanel_.window.get();
    case surface_ids::kCommandPanel: return commandPanel_.window.get();
    case surface_ids::kStereoMixStrip: return stereoMix_.window.get();
    default: return nullptr;
    }
}

CMainMixerView::StripSlot CMainMixerView::MakeStrip(CStripParamSet* params, WORD type, WORD index,
                                                    const char* name)
{
    StripSlot slot;
    // A null parameter set returns an empty slot without making any window.
    if (!params) return slot;
    slot.window = CreateWindowObject(kMixerStripClassName, slot.as);
    const RECT rect = state_.Layout().Strip(type, index);
    // On success the strip sits at the layout's rect with id FirstStripId(type) + index; the last
    // argument is true only for mono analog strips. A failed CreateStrip empties the slot and
    // deletes the object.
    if (slot && !slot.as->CreateStrip(this, params, rect, FirstStripId(type) + index, name,
                                      type == StripMonoAnalog))
        slot = {};
    return slot;
}

void CMainMixerView::DestroyStrips(StripArray& strips)
{
    strips.clear(); // each object destroys its window
}

void CMainMixerView::UpdateAddButtons()
{
    if (!commandPanel_) return;
    // The sizes count empty slots too, so strips that failed to be made still count against each
    // section's maximum.
    commandPanel_.as->SetAddMonoDisabled(mono_.size() >= kMaxMonoAnalogStrips);
    commandPanel_.as->SetAddDigitalDisabled(digital_.size() >= kMaxStereoDigitalStrips);
    commandPanel_.as->SetAddUserDisabled(user_.size() >= kMaxUserStrips);
}

void CMainMixerView::ApplyLayout()
{
    const CSurfaceLayout layout = state_.Layout();
    // In each growable section, strip i goes to layout.Strip(type, i) and is shown only when its
    // section is shown.
    for (WORD type : {StripMonoAnalog, StripStereoDigital, StripUser}) {
        const StripArray& strips = *ArrayOf(type);
        for (std::size_t i = 0; i < strips.size(); ++i)
            Place(strips[i].window.get(), layout.Strip(type, static_cast<int>(i)), layout.IsShown(type));
    }
    Place(wave_.window.get(), layout.Strip(StripWave, 0), layout.IsShown(StripWave));
    Place(midi_.window.get(), layout.Strip(StripMidi, 0), layout.IsShown(StripMidi));
    // The four panels are always shown.
    Place(auxPanel_.window.get(), layout.AuxBusPanel(), true);
    Place(recordPanel_.window.get(), layout.RecordPanel(), true);
    Place(commandPanel_.window.get(), layout.CommandPanel(), true);
    Place(stereoMix_.window.get(), layout.StereoMixStrip(), true);
    // The whole view is invalidated and erased, so the skin behind the moved windows is repainted.
    Invalidate(TRUE);
}

RECT CMainMixerView::FrameRect() const
{
    RECT rect{};
    // With no parent frame, the rect stays all zeros.
    if (CFrameWnd* frame = GetParentFrame()) frame->GetWindowRect(&rect);
    return rect;
}

void CMainMixerView::FitFrame(int left)
{
    CFrameWnd* frame = GetParentFrame();
    if (!frame) return;
    const RECT now = FrameRect();
    const int width = GetRequiredWidth();
    const int currentHeight = now.bottom - now.top;
    // The bar wraps at the new width; the height follows its rows.
    frame->SetWindowPos(nullptr, left, now.top, width, currentHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    // For example, with baseHeight_ at 500 and SM_CYMENU at 20, a bar that wraps into two rows
    // gives a height of 540.
    const int height = baseHeight_ + CountMenuBarRows(frame->GetSafeHwnd()) * GetSystemMetrics(SM_CYMENU);
    // The second move keeps the new left edge through SWP_NOMOVE and changes only the height; it
    // is skipped when the rows fit the current height.
    if (height != currentHeight)
        frame->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

void CMainMixerView::KeepFrameWholeOnWorkArea()
{
    CFrameWnd* frame = GetParentFrame();
    if (!frame) return;
    const RECT now = FrameRect();
    RECT work{};
    SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    const RECT whole = KeepWholeOnWorkArea(now, work);
    // Only a change of position moves the frame; its size stays as it is (SWP_NOSIZE).
    if (whole.left != now.left || whole.top != now.top)
        frame->SetWindowPos(nullptr, whole.left, whole.top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

void CMainMixerView::RefitFrame()
{
    // The left edge is kept; the width and height are worked out again.
    FitFrame(FrameRect().left);
}

void CMainMixerView::BuildStripsFromEngine(BOOL keepFrame)
{
    CMixdeskDoc* doc = GetDocument();
    if (!doc) return;
    ApplyLayout(); // the saved Wave and MIDI visibility first
    const struct {
        WORD type;
        int count;
    } sections[] = {{StripMonoAnalog, doc->GetMonoAnalogStripSetCount()},
                    {StripStereoDigital, doc->GetStereoDigitalStripSetCount()},
                    {StripUser, doc->GetUserStripSetCount()}};
    for (const auto& section : sections)
        for (int index = static_cast<int>(ArrayOf(section.type)->size()); index < section.count; ++index) {
            AddStripWindow(section.type, static_cast<WORD>(index));
            // state_ records each addition before the layout is applied again below.
            state_.StripAdded(section.type, false);
        }
    // This second pass places the windows just added.
    ApplyLayout();
    UpdateAddButtons();
    if (!keepFrame) {
        // FrameLeftOnScreen picks the left edge from the current one, the required width and the
        // screen width.
        FitFrame(FrameLeftOnScreen(FrameRect().left, GetRequiredWidth(), GetSystemMetrics(SM_CXSCREEN)));
        // The frame opens at its stored place: whole on the work area at
        // its fitted size (the bar may wrap into more rows than it had).
        KeepFrameWholeOnWorkArea();
    }
}

BOOL CMainMixerView::AddStripWindow(WORD type, WORD index)
{
    StripArray* strips = ArrayOf(type);
    CMixdeskDoc* doc = GetDocument();
    // Strips are only ever appended: the index must equal the current count, so (mono, 3) succeeds
    // only while three mono slots are held.
    if (!strips || !doc || index != strips->size()) return FALSE;
    // A strip that cannot be made keeps its slot, empty.
    strips->push_back(MakeStrip(doc->GetStripParams(type, index), type, index, ""));
    // A FALSE return still leaves the empty slot in the array.
    return strips->back() ? TRUE : FALSE;
}

BOOL CMainMixerView::RemoveStripWindow(WORD type, WORD index)
{
    StripArray* strips = ArrayOf(type);
    if (!strips || index >= strips->size()) return FALSE;
    // Erasing the slot destroys its window, and every later slot moves down by one.
    strips->erase(strips->begin() + index);
    // Each later strip takes its new index in its parameter set and in its control id. Removing
    // mono 1 of 4 turns the old 2 and 3 into 1 and 2, with ids 21 and 22; empty slots are skipped.
    for (std::size_t i = index; i < strips->size(); ++i) {
        StripSlot& later = (*strips)[i];
        if (!later) continue;
        if (CStripParamSet* params = later.as->GetParams()) params->SetIndex(static_cast<WORD>(i));
        SetWindowLongPtr(later.window->GetSafeHwnd(), GWLP_ID, FirstStripId(type) + i);
    }
    state_.StripRemoved(type, index);
    UpdateAddButtons();
    return TRUE;
}

void CMainMixerView::RemoveAllStripWindows()
{
    // Redraw is off while the windows go and back on at the end, so nothing repaints in between.
    SendMessage(WM_SETREDRAW, FALSE);
    DestroyStrips(mono_);
    DestroyStrips(digital_);
    DestroyStrips(user_);
    state_.AllStripsRemoved();
    if (commandPanel_) {
        // Every array is now empty, so all three add buttons are enabled without checking the
        // limits; the Wave and MIDI strips are not touched.
        commandPanel_.as->SetAddMonoDisabled(FALSE);
        commandPanel_.as->SetAddDigitalDisabled(FALSE);
        commandPanel_.as->SetAddUserDisabled(FALSE);
    }
    SendMessage(WM_SETREDRAW, TRUE);
}

void CMainMixerView::ResetLayout()
{
    state_.ShowWaveAndMidi();
    SendMessage(WM_SETREDRAW, FALSE);
    ApplyLayout();
    FitFrame(FrameRect().left);
    SendMessage(WM_SETREDRAW, TRUE);
}

void CMainMixerView::Resync()
{
    // The user's flags stay; only the strips are made again.
    const SurfaceFlags flags = state_.Flags();
    RemoveAllStripWindows();
    // The flags read before the removal are handed back after it, so whatever AllStripsRemoved
    // does to them does not last; the focused strip is not among them.
    state_.Restore({flags.showInputs, flags.showWave, flags.showMidi, flags.showUser, flags.collapsed});
    // TRUE leaves the frame where it is during the build, and it is refitted once on the next
    // line.
    BuildStripsFromEngine(TRUE);
    FitFrame(FrameRect().left);
}

void CMainMixerView::ReloadMixer()
{
    CMixdeskDoc* doc = GetDocument();
    if (!doc) return;
    // The frame's rect is taken before ResetLayout refits it, so the final fit starts from where
    // the frame was.
    const RECT before = FrameRect();
    ResetLayout();
    if (auxPanel_) auxPanel_.as->RefreshAllBuses();
    if (recordPanel_) {
        WORD a = 10, b = 0;
        int variant = 0;
        const WORD mode = doc->GetRecordSelectMode(&a, &b, &variant);
        recordPanel_.as->ShowRecordSelection(mode, a, b, variant);
    }
    if (stereoMix_) stereoMix_.as->RefreshOutputRouting();
    if (internalSources_) internalSources_.as->Refresh();
    // The strips are rebuilt after the panels refresh; strips already held are kept and are read
    // again from the engine below.
    BuildStripsFromEngine(TRUE);
    if (wave_) wave_.as->RefreshFromEngine();
    if (midi_) midi_.as->RefreshFromEngine();
    for (const StripArray* strips : {&mono_, &digital_, &user_})
        for (const StripSlot& slot : *strips)
            if (slot) slot.as->RefreshFromEngine();
    if (stereoMix_) stereoMix_.as->RefreshRecordIndicator();
    NoteRecordSource();
    FitFrame(FrameLeftOnScreen(before.left, GetRequiredWidth(), GetSystemMetrics(SM_CXSCREEN)));
    // RDW_FRAME also redraws the non-client area, so the menu bar's new wrapping shows;
    // RDW_UPDATENOW paints before the call returns.
    if (CFrameWnd* frame = GetParentFrame())
        RedrawWindow(frame->GetSafeHwnd(), nullptr, nullptr,
                     RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
}
