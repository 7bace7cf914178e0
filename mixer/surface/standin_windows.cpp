#include "mixer/surface/standin_windows.h"

#include "mixer/app/mixdesk_messages.h"
#include "mixer/app/strip_param_set.h"
#include "mixer/mixtext/surface_layout.h"

#include "controls/gdi_tables.h"
#include "controls/skin_drawing.h"
#include "controls/skin_layout.h"
#include "platform/gdi/gdi.h"
#include "platform/win/painting/paint.h"
#include "varimix/varimix_ids.h"

#include <algorithm>

namespace {

// Child windows that clip their siblings and take part in tab order; without WS_VISIBLE they are
// not shown by creation.
constexpr DWORD kStandInStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP;

// Registers T when replace is set or when no runtime class of that name exists yet, so a class
// registered earlier keeps its name unless replace is set.
template <class T> void RegisterIfMissing(const char* name, bool replace)
{
    if (replace || !CRuntimeClass::FromName(name)) RegisterCreatableClass<T>();
}

// Draws the text centred on one line inside box, in the small table font over a transparent
// background. The previously selected font is put back, so the caller's DC is left as it was
// found. Empty text draws nothing.
void DrawLabel(HDC dc, const std::string& text, const PanelBox& box, COLORREF colour)
{
    if (text.empty()) return;
    RECT area{box.x, box.y, box.Right(), box.Bottom()};
    HGDIOBJ oldFont = SelectObject(dc, GetTableFont(FontSmall8));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, colour);
    // DT_NOPREFIX shows an ampersand in a name as itself rather than as an underline marker.
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &area,
             DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, oldFont);
}

} // namespace

// Runs all five registrations. When CMixerStrip's static registration has already run, a call
// without replace leaves the strip's name to it.
void RegisterStandInSurfaceWindows(bool replace)
{
    RegisterIfMissing<CStandInStrip>(kMixerStripClassName, replace);
    RegisterIfMissing<CStandInStereoMix>(kStereoMixStripClassName, replace);
    RegisterIfMissing<CStandInRecordPanel>(kRecordPanelClassName, replace);
    RegisterIfMissing<CStandInAuxBusPanel>(kAuxBusPanelClassName, replace);
    RegisterIfMissing<CStandInCommandPanel>(kCommandButtonPanelClassName, replace);
}

// The stand-ins are created by the names of the real classes.
const CRuntimeClass* CStandInStrip::Class()
{
    // Built once, on the first call; its creator makes a CStandInStrip.
    static const CRuntimeClass cls(kMixerStripClassName, &CWnd::Class, &CreatorOf<CStandInStrip>);
    return &cls;
}

const MessageMap& CStandInStrip::ThisMessageMap()
{
    // Only painting, erasing and WM_MIXDESK_SET_MUTE are handled here; every other message goes to
    // CWnd's map.
    static const MessageMap map(&CWnd::ThisMessageMap, {
                                                           on::Paint(&CStandInStrip::OnPaint),
                                                           on::EraseBkgnd(&CStandInStrip::OnEraseBkgnd),
                                                           on::Message(WM_MIXDESK_SET_MUTE, &CStandInStrip::OnSetMute),
                                                       });
    return map;
}

BOOL CStandInStrip::CreateStrip(CWnd* view, CStripParamSet* params, const RECT& rect, UINT id, const char* name,
                                BOOL monoLayout)
{
    params_ = params;
    // A null name is kept as an empty string, which also becomes the window text.
    name_ = name ? name : "";
    mono_ = monoLayout != FALSE;
    // kStandInStyle has no WS_VISIBLE, so the window is not shown when it is created.
    return CreateEx(0, AfxWndClassName(), name_.c_str(), kStandInStyle, rect, view, id);
}

void CStandInStrip::SetUserTag(const std::string& tag)
{
    userTag_ = tag;
    // FALSE repaints without erasing; OnPaint covers the face, and OnEraseBkgnd skips the erase.
    Invalidate(FALSE);
}

LRESULT CStandInStrip::OnSetMute(WPARAM mute, LPARAM)
{
    // Any non-zero wParam counts as muted. The next paint picks the pressed or unpressed mute
    // skin.
    muted_ = mute != 0;
    Invalidate(FALSE);
    return 0;
}

std::string CStandInStrip::Label() const
{
    // Short enough for the name button's 30 pixels.
    if (!params_) return name_;
    // Numbers are shown from 1: index 0 of a mono analog strip reads "In 1", and index 4 of a user
    // strip reads "Usr 5". Without parameters, and for other types, the strip shows the name it
    // was created with.
    const std::string number = std::to_string(params_->GetIndex() + 1);
    switch (params_->GetType()) {
    case StripMonoAnalog: return "In " + number;
    case StripStereoDigital: return "Dig " + number;
    case StripWave: return "Wave";
    case StripMidi: return "MIDI";
    case StripUser: return "Usr " + number;
    default: return name_;
    }
}

void CStandInStrip::PaintBackground(HDC dc, int x, int y)
{
    DrawSkinPart(dc, SkinStripFace.left, SkinStripFace.top, SkinStripFace.Width(), SkinStripFace.Height(), x, y);
}

void CStandInStrip::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(GetSafeHwnd(), &ps);
    if (!dc) return;
    using namespace strip_layout;
    // Layers are drawn back to front: the strip face, the backdrop for the strip's type, the two
    // labels, then the fader thumb and the buttons.
    PaintBackground(dc, 0, 0);
    if (params_ && params_->GetType() == StripMonoAnalog)
        DrawSkinPart(dc, SkinGainBackdrop.left, SkinGainBackdrop.top, SkinGainBackdrop.Width(),
                     SkinGainBackdrop.Height(), 0, 0);
    if (params_ && params_->GetType() == StripStereoDigital)
        DrawSkinPart(dc, SkinDigitalBackdrop.left, SkinDigitalBackdrop.top, SkinDigitalBackdrop.Width(),
                     SkinDigitalBackdrop.Height(), 0, 0);
    DrawLabel(dc, Label(), kNameButton, RGB(232, 234, 238));
    DrawLabel(dc, userTag_, kUserTag, RGB(196, 198, 204));
    // The fader's thumb at the strip's level, bottom silent, top full.
    const int level = params_ ? params_->GetLevel()->GetWord() : 0;
    const int travel = kFader.height - SkinStripFaderThumb.Height();
    // Level 0 puts the thumb at the bottom of its travel and 0xFFFF puts it at kFader.y. With a
    // travel of 100 pixels, level 0x8000 gives 100 * 32768 / 65535 = 50, so thumbY is kFader.y +
    // 50.
    const int thumbY = kFader.y + travel - travel * level / 0xFFFF;
    DrawSkinPart(dc, SkinStripFaderThumb.left, SkinStripFaderThumb.top, SkinStripFaderThumb.Width(),
                 SkinStripFaderThumb.Height(), kFader.x + kFaderThumbX - 1, thumbY);
    // Only mute reflects state; solo is always drawn unpressed.
    const SkinRect& mute = muted_ ? SkinMuteButtonPressed : SkinMuteButton;
    DrawSkinPart(dc, mute.left, mute.top, mute.Width(), mute.Height(), kMuteButton.x, kMuteButton.y);
    DrawSkinPart(dc, SkinSoloButton.left, SkinSoloButton.top, SkinSoloButton.Width(), SkinSoloButton.Height(),
                 kSoloButton.x, kSoloButton.y);
    EndPaint(GetSafeHwnd(), &ps);
}

const MessageMap& CStandInPanel::ThisMessageMap()
{
    // Panels handle only painting and erasing.
    static const MessageMap map(&CWnd::ThisMessageMap, {
                                                           on::Paint(&CStandInPanel::OnPaint),
                                                           on::EraseBkgnd(&CStandInPanel::OnEraseBkgnd),
                                                       });
    return map;
}

BOOL CStandInPanel::CreateAt(CWnd* view, const RECT& rect, UINT id, POINT place)
{
    // The face's place must be stored before CreateEx, because painting reads it.
    facePlace_ = place;
    return CreateEx(0, AfxWndClassName(), "", kStandInStyle, rect, view, id);
}

void CStandInPanel::OnPaint()
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(GetSafeHwnd(), &ps);
    if (!dc) return;
    RECT client;
    GetClientRect(&client);
    // The panel's face is the skin's panel background; past its 116 columns
    // the panel's edge continues.
    const int faceColumns = std::clamp(SkinPanelBackground.Width() - static_cast<int>(facePlace_.x), 0,
                                       static_cast<int>(client.right));
    DrawSkinPart(dc, SkinPanelBackground.left + facePlace_.x, SkinPanelBackground.top + facePlace_.y, faceColumns,
                 client.bottom, 0, 0);
    // The edge fills only what the face leaves: in the example above, columns 76 to 99, at the
    // same skin row as the face.
    if (faceColumns < client.right)
        DrawSkinPart(dc, SkinPanelEdge.left, SkinPanelEdge.top + facePlace_.y, client.right - faceColumns,
                     client.bottom, faceColumns, 0);
    EndPaint(GetSafeHwnd(), &ps);
}

namespace {
// The layout box's top-left corner, used as the face's place within the skin's panel background.
POINT PlaceOf(const PanelBox& box)
{
    return POINT{box.x, box.y};
}
} // namespace

const CRuntimeClass* CStandInStereoMix::Class()
{
    static const CRuntimeClass cls(kStereoMixStripClassName, &CWnd::Class, &CreatorOf<CStandInStereoMix>);
    return &cls;
}

BOOL CStandInStereoMix::CreatePanel(CWnd* view, CMixdeskDoc*, const RECT& rect, UINT id)
{
    // The document is not used; the panels differ only in the layout box that picks their face.
    return CreateAt(view, rect, id, PlaceOf(panel_layout::kStereoMixStrip));
}

const CRuntimeClass* CStandInRecordPanel::Class()
{
    static const CRuntimeClass cls(kRecordPanelClassName, &CWnd::Class, &CreatorOf<CStandInRecordPanel>);
    return &cls;
}

BOOL CStandInRecordPanel::CreatePanel(CWnd* view, CMixdeskDoc*, const RECT& rect, UINT id)
{
    return CreateAt(view, rect, id, PlaceOf(panel_layout::kRecordPanel));
}

const CRuntimeClass* CStandInAuxBusPanel::Class()
{
    static const CRuntimeClass cls(kAuxBusPanelClassName, &CWnd::Class, &CreatorOf<CStandInAuxBusPanel>);
    return &cls;
}

BOOL CStandInAuxBusPanel::CreatePanel(CWnd* view, CMixdeskDoc*, const RECT& rect, UINT id)
{
    return CreateAt(view, rect, id, PlaceOf(panel_layout::kAuxBusPanel));
}

const CRuntimeClass* CStandInCommandPanel::Class()
{
    static const CRuntimeClass cls(kCommandButtonPanelClassName, &CWnd::Class, &CreatorOf<CStandInCommandPanel>);
    return &cls;
}

BOOL CStandInCommandPanel::CreatePanel(CWnd* view, CMixdeskDoc*, const RECT& rect, UINT id)
{
    return CreateAt(view, rect, id, PlaceOf(panel_layout::kCommandPanel));
}
