// The main dialog's look: it ignores the template's geometry and the
// system's look, moves every control to its place over the skin, paints the
// skin as its background, draws its labels, switches, push buttons and
// menus itself and keeps the skin's palette realised.

#include "banks/bankdesk/app/bankdesk_dlg.h"

#include "banks/bankdesk/drawing/bank_skin_layout.h"
#include "banks/bankdesk/drawing/drawing_resources.h"
#include "banks/banktext/banktext_ids.h"
#include "controls/gdi_tables.h"
#include "controls/resource_strings.h"
#include "controls/skinned_window_menus.h"
#include "platform/afx/dc.h"
#include "platform/resources/resource_chain.h"
#include "platform/win/controls/control_types.h"
#include "platform/win/painting/icon_objects.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"

namespace {

using namespace bank_layout;

// What a control gets besides its place.
enum class PlaceExtra { None, Font3, SelectionHeight15 };

// One row per control: its id, the skin rectangle it is moved to, and the one extra step it gets.
struct ControlPlace {
    UINT id;
    SkinRect rect;
    PlaceExtra extra;
};

// LayoutControls works through these in order; an id the dialog does not have is skipped, and each
// rectangle's Width and Height give the control's size.
constexpr ControlPlace kPlaces[] = {
    {IDC_MEMORY_PLACE, kMemoryPlace, PlaceExtra::None},
    {IDC_LOCK, kLockSwitch, PlaceExtra::None},
    {IDC_SYNTH_MODES, kSynthModes, PlaceExtra::Font3},
    {IDC_USER_PRESETS, kUserPresets, PlaceExtra::SelectionHeight15},
    {IDC_VARIATION_BANKS, kVariationBanks, PlaceExtra::SelectionHeight15},
    {IDC_AUDITION_BANK, kAuditionBank, PlaceExtra::Font3},
    {IDC_AUDITION_PRESET, kAuditionPreset, PlaceExtra::Font3},
    {IDC_KEYBOARD_PLACE, kKeyboardPlace, PlaceExtra::None},
    {IDC_OCTAVE_SLIDER, kOctaveSlider, PlaceExtra::None},
    {IDC_CONTROLLER_SLIDER_1, kControllerSliders[0], PlaceExtra::None},
    {IDC_CONTROLLER_SLIDER_2, kControllerSliders[1], PlaceExtra::None},
    {IDC_CONTROLLER_SLIDER_3, kControllerSliders[2], PlaceExtra::None},
    {IDC_CONTROLLER_SLIDER_4, kControllerSliders[3], PlaceExtra::None},
    {IDC_CONTROLLER_CHOICE_1, kControllerChoices[0], PlaceExtra::Font3},
    {IDC_CONTROLLER_CHOICE_2, kControllerChoices[1], PlaceExtra::Font3},
    {IDC_CONTROLLER_CHOICE_3, kControllerChoices[2], PlaceExtra::Font3},
    {IDC_CONTROLLER_CHOICE_4, kControllerChoices[3], PlaceExtra::Font3},
    {IDC_SUSTAIN, kSustainSwitch, PlaceExtra::None},
    {IDC_GM_CONTROLLERS, kPresetSwitches[0], PlaceExtra::None},
    {IDC_QOR_CONTROLLERS, kPresetSwitches[1], PlaceExtra::None},
    {IDC_USER_CONTROLLERS, kPresetSwitches[2], PlaceExtra::None},
    {IDC_MIDI_IN, kMidiInButton, PlaceExtra::None},
    {IDC_MIDI_RESET, kMidiResetButton, PlaceExtra::None},
    {IDC_SYNTH_BROWSE, kSynthBrowse, PlaceExtra::None},
    {IDC_USER_PRESET_BROWSE, kUserPresetBrowse, PlaceExtra::None},
    {IDC_USER_PRESET_RESTORE, kUserPresetRestore, PlaceExtra::None},
    {IDC_VARIATION_BROWSE, kVariationBrowse, PlaceExtra::None},
    {IDC_VARIATION_RESTORE, kVariationRestore, PlaceExtra::None},
    {IDC_FACTORY_USER, kFactoryUserSwitch, PlaceExtra::None},
    {IDC_DRUM_CHANNEL, kDrumSwitch, PlaceExtra::None},
};

// Sent with an item index of -1, which sets the height of the combo box's selection field rather
// than of its list items.
constexpr int kSelectionFieldHeight = 15;

// The two sound sets' titles and the plates they stand over.
struct TitlePlate {
    int textId;
    SkinRect plate;
};
// TitleFont measures both titles against their plates; OnPaint finds a label's plate through
// TitlePlateOf.
constexpr TitlePlate kTitlePlates[] = {
    {IDS_LABEL_DEFAULT_SOUND_SET, kDefaultSoundSetPlate},
    {IDS_LABEL_VARIATION_SOUND_SETS, kVariationSoundSetPlate},
};
// Fonts a title or a choice list may take, the first that fits its room.
constexpr int kTitleFonts[] = {kDialogFocusFont, kDialogFont, kSmallButtonFont};
// FitChoiceFont tries these in order and keeps the last when none fits.
constexpr int kChoiceFonts[] = {kDialogFont, kSmallButtonFont};

// Selects the font only for the measurement and puts the old object back, so the caller's DC is
// left as it was; the width is that of the whole string on one line.
int TextWidth(HDC dc, int font, const std::string& text)
{
    const HGDIOBJ old = SelectObject(dc, GetTableFont(font));
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    return size.cx;
}

// The sound sets' titles take the first font in which each fits over its
// plate (bold 14 when they do; the DejaVu faces that stand in for the
// Windows faces are wider), and one that would not end on its plate from its
// point is centred over it.
int TitleFont(HDC dc)
{
    // A font is taken only if every title fits its plate's width in it.
    for (int font : kTitleFonts) {
        bool fits = true;
        for (const TitlePlate& title : kTitlePlates)
            fits = fits &&
                   TextWidth(dc, font, LoadResString(static_cast<UINT>(title.textId))) <= title.plate.Width();
        if (fits) return font;
    }
    // When no font fits, the last one in the list is used.
    return kTitleFonts[std::size(kTitleFonts) - 1];
}

// Points into the static table; null for a label that is not a sound set's title.
const TitlePlate* TitlePlateOf(int textId)
{
    for (const TitlePlate& title : kTitlePlates)
        if (title.textId == textId) return &title;
    return nullptr;
}

// These seven controls are owner-drawn as two-state switches by DrawSwitch, whose state IsSwitchOn
// gives.
bool IsSwitchId(UINT id)
{
    switch (id) {
    case IDC_DRUM_CHANNEL:
    case IDC_SUSTAIN:
    case IDC_GM_CONTROLLERS:
    case IDC_QOR_CONTROLLERS:
    case IDC_USER_CONTROLLERS:
    case IDC_LOCK:
    case IDC_FACTORY_USER:
        return true;
    default:
        return false;
    }
}

// The two large skinned push buttons, drawn through a mask.
bool IsLargeButtonId(UINT id)
{
    return id == IDC_MIDI_IN || id == IDC_MIDI_RESET;
}

// The five small skinned push buttons, copied from the skin as they are.
bool IsSmallButtonId(UINT id)
{
    return id == IDC_VARIATION_BROWSE || id == IDC_SYNTH_BROWSE || id == IDC_USER_PRESET_BROWSE ||
           id == IDC_VARIATION_RESTORE || id == IDC_USER_PRESET_RESTORE;
}

} // namespace

// Puts the dialog in the skin's shape: the power control is hidden, the window takes the skin's
// fixed size, and every listed control is moved to its rectangle and given its extra step.
void CBankdeskDlg::LayoutControls()
{
    if (CWnd* power = Item(IDC_POWER)) power->ShowWindow(SW_HIDE);
    // The background never paints over the controls, which draw their own
    // part of the skin: a repaint of the dialog alone leaves them whole.
    ModifyStyle(0, WS_CLIPCHILDREN);
    // The outer size is set to kMainWindowWidth by kMainWindowHeight without changing the Z order
    // or activating the window.
    SetWindowPos(nullptr, 0, 0, kMainWindowWidth, kMainWindowHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    for (const ControlPlace& place : kPlaces) {
        CWnd* control = Item(place.id);
        if (!control) continue;
        // The last argument repaints the control at once in its new place.
        control->MoveWindow(place.rect.left, place.rect.top, place.rect.Width(), place.rect.Height(), TRUE);
        // Font3 controls get the table's kDialogFont; SelectionHeight15 combos get a 15-pixel
        // selection field.
        if (place.extra == PlaceExtra::Font3)
            control->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetTableFont(kDialogFont)), TRUE);
        else if (place.extra == PlaceExtra::SelectionHeight15)
            control->SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), kSelectionFieldHeight);
    }
}

// Finds the module in the resource chain that holds IDB_BANK_SKIN, borrows the bitmap from it and
// builds a palette from its colour table; FALSE when the bitmap cannot be found or borrowed.
BOOL CBankdeskDlg::LoadSkin()
{
    // Borrowed in place from Banktext, which outlives the dialog.
    HINSTANCE module = nullptr;
    if (!AfxFindResourceHandle(IDB_BANK_SKIN, RT_BITMAP, &module)) return FALSE;
    if (!skin_.BorrowBitmapResource(module, IDB_BANK_SKIN)) return FALSE;
    skin_.CreatePaletteFromColorTable();
    return TRUE;
}

// TRUE tells the system the background is erased, so the default erase never paints over the skin;
// it is returned even when the skin is empty and nothing was drawn.
BOOL CBankdeskDlg::OnEraseBkgnd(HDC dc)
{
    DrawBackground(dc);
    return TRUE;
}

// The whole skin, drawn 1:1 from the client origin; only its top part lies
// inside the client area.
void CBankdeskDlg::DrawBackground(HDC dc)
{
    // With no skin loaded nothing is drawn.
    if (skin_.IsEmpty()) return;
    // The palette goes into this DC before the copy so the skin's colours map to the display's.
    skin_.RealizeInDC(dc, FALSE);
    const SIZE size = skin_.GetImageSize();
    // The whole image is copied from its origin to the client origin at its own size.
    DrawSkinRegion(dc, 0, 0, size.cx, size.cy, 0, 0, &skin_);
}

// A minimised dialog gets the skin and its icon centred; otherwise only the text labels are drawn
// here, since the background comes from OnEraseBkgnd.
void CBankdeskDlg::OnPaint()
{
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    if (IsIconic(GetSafeHwnd())) {
        DrawBackground(dc);
        // Centred with rounding up: client width 36 and icon width 32 give (36 - 32 + 1) / 2 = 2.
        const int x = (client.right - GetSystemMetrics(SM_CXICON) + 1) / 2;
        const int y = (client.bottom - GetSystemMetrics(SM_CYICON) + 1) / 2;
        DrawIcon(dc, x, y, icon_);
        return;
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetTableColor(kCaptionColour));
    // The old font is kept so it can be put back at the end of the paint.
    const HGDIOBJ old = SelectObject(dc, GetTableFont(kDialogFont));
    // The title font is worked out once per paint and used for both titles.
    const int titleFont = TitleFont(dc);
    for (const LabelPlace& label : kLabels) {
        const std::string text = LoadResString(static_cast<UINT>(label.textId));
        int x = label.x;
        int font = label.bold ? kDialogFocusFont : kDialogFont;
        // A title that would run past its plate's right edge is centred over the plate: plate 100
        // to 180, text 90 wide at x 120 ends at 210, so x becomes 100 + (80 - 90) / 2 = 95.
        if (const TitlePlate* title = TitlePlateOf(label.textId)) {
            font = titleFont;
            if (x + TextWidth(dc, font, text) > title->plate.right)
                x = title->plate.left + (title->plate.Width() - TextWidth(dc, font, text)) / 2;
        }
        // Each label's own font is selected before it is drawn.
        SelectObject(dc, GetTableFont(font));
        TextOut(dc, x, label.y, text.c_str(), static_cast<int>(text.size()));
    }
    SelectObject(dc, old);
}

// A choice list whose longest entry does not fit its field in font 3 takes
// the smaller font 2 (the controllers' names in our wider stand-in face).
void CBankdeskDlg::FitChoiceFont(CComboBox& combo)
{
    // Nothing is done before the combo has a window.
    if (!combo.GetSafeHwnd()) return;
    RECT client{};
    combo.GetClientRect(&client);
    // Room for the text is the client width less the scroll bar and kChoiceTextMargin.
    const int room = client.right - GetSystemMetrics(SM_CXVSCROLL) - kChoiceTextMargin;
    CClientDC dc(&combo);
    int font = kChoiceFonts[0];
    // The font is set before the test, so when no font fits the last candidate stays.
    for (int candidate : kChoiceFonts) {
        font = candidate;
        bool fits = true;
        // Stops at the first entry that does not fit; an empty list fits the first font.
        for (int i = 0; i < combo.GetCount() && fits; ++i)
            fits = TextWidth(dc, font, combo.GetLBText(i).c_str()) <= room;
        if (fits) break;
    }
    combo.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(GetTableFont(font)), TRUE);
}

// Text of every control is drawn with a transparent background.
HBRUSH CBankdeskDlg::OnCtlColor(HDC dc, CWnd* control, UINT)
{
    SetBkMode(dc, TRANSPARENT);
    // The placeholders under the memory indicator and the keyboard paint
    // nothing: a repaint of theirs would cover the windows over them.
    if (control &&
        (control->GetDlgCtrlID() == IDC_MEMORY_PLACE || control->GetDlgCtrlID() == IDC_KEYBOARD_PLACE))
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    // Every other control gets green text on black and a black brush.
    SetTextColor(dc, RGB(0, 255, 0));
    SetBkColor(dc, RGB(0, 0, 0));
    return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
}

// Menus, switches and skinned push buttons are drawn here; anything else goes to the default
// handling.
void CBankdeskDlg::OnDrawItem(int id, DRAWITEMSTRUCT* item)
{
    if (!item) return;
    if (item->CtlType == ODT_MENU) {
        DrawOwnerDrawMenuItem(item);
        return;
    }
    const auto control = static_cast<UINT>(id);
    if (item->CtlType == ODT_BUTTON && IsSwitchId(control)) {
        DrawSwitch(*item);
        return;
    }
    if (item->CtlType == ODT_BUTTON && (IsSmallButtonId(control) || IsLargeButtonId(control))) {
        DrawSkinButton(*item);
        return;
    }
    // The combos and sliders draw themselves.
    CDialog::OnDrawItem(id, item);
}

// The drum switch is on for MIDI channel 10; the factory/user switch shows on when factory_ is 0;
// unknown ids are off.
bool CBankdeskDlg::IsSwitchOn(UINT id) const
{
    switch (id) {
    case IDC_DRUM_CHANNEL:
        // An atomic load of the channel.
        return midiChannel_.load() == 10;
    case IDC_SUSTAIN:
        return sustain_.IsOn();
    case IDC_GM_CONTROLLERS:
        return gmPreset_ != 0;
    case IDC_QOR_CONTROLLERS:
        return enhancementPreset_ != 0;
    case IDC_USER_CONTROLLERS:
        return userPreset_ != 0;
    case IDC_LOCK:
        return lockCheck_ != 0;
    case IDC_FACTORY_USER:
        return factory_ == 0;
    default:
        return false;
    }
}

void CBankdeskDlg::DrawSwitch(const DRAWITEMSTRUCT& item)
{
    // The switch face is copied from the skin at the on or off point, at the control's client
    // size, to the control's origin.
    const SkinPoint from = IsSwitchOn(item.CtlID) ? kSwitchOn : kSwitchOff;
    RECT client{};
    ::GetClientRect(item.hwndItem, &client);
    DrawSkinRegion(item.hDC, from.x, from.y, client.right, client.bottom, 0, 0, &skin_);
}

// Draws the face (pressed or not) and then the centred caption; the caption's colour follows the
// disabled state, and only a large button shows focus, by a bolder font.
void CBankdeskDlg::DrawSkinButton(const DRAWITEMSTRUCT& item)
{
    const HDC dc = item.hDC;
    const bool large = IsLargeButtonId(item.CtlID);
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    RECT client{};
    ::GetClientRect(item.hwndItem, &client);
    RECT text = client;
    SkinPoint face = large ? kLargeButtonFace : kSmallButtonFace;
    // Pressed: top and bottom move 2 down and only the right edge 2 right, so the centred caption
    // shifts 2 down and 1 right: client 0 to 60 becomes 0 to 62, centre 30 to 31.
    if (pressed) {
        text.top += 2;
        text.right += 2;
        text.bottom += 2;
        face = large ? kLargeButtonPressed : kSmallButtonPressed;
    }
    // A large button's face and its own background point in the skin are both passed, with
    // IDB_LARGE_BUTTON_MASK and the mask's key index, to DrawSkinThroughMask.
    if (large) {
        const SkinPoint background =
            item.CtlID == IDC_MIDI_IN ? kMidiInButtonBackground : kMidiResetButtonBackground;
        DrawSkinThroughMask(dc, &skin_, &skin_, background.x, background.y, IDB_LARGE_BUTTON_MASK,
                            BANKTEXT_MASK_KEY_INDEX, 0, 0, face.x, face.y);
    } else {
        // A small button's face is a plain copy of the skin region at the button's client size.
        DrawSkinRegion(dc, face.x, face.y, client.right, client.bottom, 0, 0, &skin_);
    }
    SetBkMode(dc, TRANSPARENT);
    int font = large ? kDialogFont : kSmallButtonFont;
    // Focus changes the font only for large buttons.
    if (large && (item.itemState & ODS_FOCUS)) font = kDialogFocusFont;
    const HGDIOBJ old = SelectObject(dc, GetTableFont(font));
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    SetTextColor(dc, GetTableColor(disabled ? kDisabledTextColour : kCaptionColour));
    // Captions of 128 characters or more are cut short by GetWindowText.
    char caption[128] = {};
    ::GetWindowText(item.hwndItem, caption, sizeof caption);
    // One line, centred both ways in the possibly shifted rectangle.
    DrawText(dc, caption, -1, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, old);
}

// The control is invalidated with erase and painted at once, so a switch's new state shows before
// the caller goes on.
void CBankdeskDlg::RepaintControl(UINT id)
{
    if (CWnd* control = Item(id)) {
        control->Invalidate(TRUE);
        control->UpdateWindow();
    }
}

// Replaces the menu bar with a skinned owner-drawn one: the current menu is detached from the
// window before it is destroyed, so the window never holds a destroyed menu.
void CBankdeskDlg::BuildMenuBar()
{
    if (HMENU current = GetMenu()) {
        SetMenu(nullptr);
        ::DestroyMenu(current);
    }
    auto bar = std::make_unique<CQorOwnerDrawMenu>();
    // If the menu cannot be loaded the window is left without a menu.
    if (!bar->LoadMenu(IDR_BANKDESK_MENU)) return;
    // The bar and its popups are skinned from two strips of the skin.
    MakeSkinnedMenuBar(*bar, &skin_, POINT{kMenuBarStrip.x, kMenuBarStrip.y},
                       POINT{kMenuPopupStrip.x, kMenuPopupStrip.y});
    // The new menu is attached before it is kept in menuBar_, which holds the object for as long
    // as the window uses its menu.
    SetMenu(bar->GetSafeHmenu());
    menuBar_ = std::move(bar);
}

// Menu items are measured by the owner-draw helper with a client DC; if it does not handle the
// item, the default handling runs.
void CBankdeskDlg::OnMeasureItem(int id, MEASUREITEMSTRUCT* item)
{
    if (item && item->CtlType == ODT_MENU) {
        CClientDC dc(this);
        if (MeasureOwnerDrawMenuItem(item, &dc)) return;
    }
    CDialog::OnMeasureItem(id, item);
}

// Keyboard mnemonics of the owner-drawn menus are resolved by the helper.
LRESULT CBankdeskDlg::OnMenuChar(UINT character, UINT flags, HMENU menu)
{
    return OnOwnerDrawMenuChar(character, flags, menu);
}

// The default non-client paint runs first so the skinned menu bar background drawn afterwards is
// not painted over; the strip is tiled kMenuBarTileWidth wide.
LRESULT CBankdeskDlg::OnNcPaint(WPARAM, LPARAM)
{
    const LRESULT result = Default();
    if (menuBar_)
        menuBar_->PaintMenuBarBackground(this, &skin_, kMenuBarStrip.x, kMenuBarStrip.y,
                                         bank_layout::kMenuBarTileWidth);
    return result;
}

// On gaining focus the skin's palette is realised in the window, and TRUE reports that it was.
LRESULT CBankdeskDlg::OnQueryNewPalette(WPARAM, LPARAM)
{
    skin_.RealizeInWindow(GetSafeHwnd(), FALSE);
    return TRUE;
}

// The palette is realised again only when another window changed the system palette; answering its
// own change would realise it over and over.
LRESULT CBankdeskDlg::OnPaletteChanged(WPARAM changedBy, LPARAM)
{
    if (reinterpret_cast<HWND>(changedBy) != GetSafeHwnd()) skin_.RealizeInWindow(GetSafeHwnd(), TRUE);
    return 0;
}
