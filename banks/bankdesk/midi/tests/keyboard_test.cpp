// The playback keyboard: where a point plays which note at which velocity,
// drags, the stuck-note cases, all notes off, and the octave selector's
// range with the middle-C mark; driven by injected mouse input and heard on
// the synthesizer's port.

#include "banks/bankdesk/midi/tests/midi_test_support.h"

#include "banks/bankdesk/drawing/bank_skin_layout.h"
#include "banks/bankdesk/drawing/skin_slider.h"
#include "banks/bankdesk/midi/octave_selector.h"
#include "banks/bankdesk/midi/playback_keyboard.h"
#include "controls/dib.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_injector.h"
#include "platform/win/painting/window_picture.h"
#include "platform/win/windows/window_geometry.h"

#include <cstdlib>

namespace {

using win_input::Button;

std::vector<LONG> Sides(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

// The keyboard's place on the main dialog: 312 x 43 (W 12, B 7, R 9, L 4, Y 23).
constexpr SkinRect kPlace = bank_layout::kKeyboardPlace;

TEST(KeyboardGeometry, PointsPlayNotesAndVelocitiesByTheKeysShapes)
{
    const KeyboardGeometry g = KeyboardGeometry::ForClientSize(kPlace.Width(), kPlace.Height());
    EXPECT_EQ(g.whiteWidth, 12);
    EXPECT_EQ(g.blackWidth, 7);
    EXPECT_EQ(g.rightZone, 9);
    EXPECT_EQ(g.leftZone, 4);
    EXPECT_EQ(g.blackBottom, 23);
    struct Case {
        int x, y, lowest, note, velocity;
    };
    const Case cases[] = {
        {5, 35, 36, 36, 127},   // lower half of the lowest white key (C)
        {9, 10, 36, 37, 64},    // above the black keys' line, right of R in key 0: C sharp
        {8, 10, 36, 36, 32},    // left of R: the C itself
        {16, 10, 36, 37, 64},   // key 1 (D), at L: the black key below
        {17, 10, 36, 38, 32},   // key 1, past L: the D
        {21, 10, 36, 39, 64},   // key 1, at R: D sharp
        {28, 10, 36, 39, 64},   // key 2 (E), at L: D sharp
        {29, 10, 36, 40, 32},   // key 2 past L: no black key on its right
        {306, 30, 36, 79, 127}, // the last key (a G)
        {311, 10, 36, 79, 32},  // past the last key: still the last
        {306, 30, 84, 127, 127},
        {3, 0, 36, 36, 32},     // the top rows of the window: the top quarter
        {3, 4, 36, 36, 32},
        {3, 12, 36, 36, 64},
        {3, 22, 36, 36, 96},
        {3, 40, 36, 36, 127},   // the very bottom edge
        {10, 3, 36, 37, 32},    // black keys by their own quarters (5 rows)
        {10, 13, 36, 37, 96},
        {10, 22, 36, 37, 127},
    };
    for (const Case& c : cases) {
        const int note = g.NoteAt(c.x, c.y, c.lowest);
        EXPECT_EQ(note, c.note) << c.x << "," << c.y;
        EXPECT_EQ(g.VelocityAt(c.y, note, c.lowest), c.velocity) << c.x << "," << c.y;
    }
    RECT r{};
    EXPECT_TRUE(g.KeyRect(36, 36, &r));
    EXPECT_EQ(Sides(r), (std::vector<LONG>{0, 2, 12, 41}));
    EXPECT_FALSE(g.KeyRect(37, 36, &r));
    EXPECT_EQ(Sides(r), (std::vector<LONG>{9, 2, 16, 23}));
    EXPECT_FALSE(g.KeyRect(49 + 9, 36, &r)); // A sharp of the second octave
    EXPECT_EQ(Sides(r), (std::vector<LONG>{84 + 5 * 12 + 9, 2, 84 + 5 * 12 + 16, 23}));
    EXPECT_FALSE(g.KeyRect(80, 36, &r));
    EXPECT_EQ(Sides(r), (std::vector<LONG>{0, 0, 0, 0}));
    EXPECT_EQ(ClampOctaveRange(7), 3);
}

// Every key of the lowest octave on the main dialog's keyboard (lowest note
// 36; W 12, B 7, R 9, L 4, Y 23, keys from y 2 to 41): the black keys are the
// sharps 1, 3, 6, 8 and 10 semitones up, each R right of the white key below
// it, B wide, from the top down to Y; the white keys are W wide and full
// height. A point on the key plays it, with the velocity of the quarter of
// that key's height (a white key's quarter 9 rows, a black key's 5).
TEST(KeyboardGeometry, EveryKeyOfAnOctaveHasItsPlaceItsNoteAndItsVelocities)
{
    const KeyboardGeometry g = KeyboardGeometry::ForClientSize(kPlace.Width(), kPlace.Height());
    struct Key {
        int note;
        bool black;
        std::vector<LONG> rect;
        int x, y, velocity;
    };
    const Key keys[] = {
        {36, false, {0, 2, 12, 41}, 4, 5, 32},     // C
        {37, true, {9, 2, 16, 23}, 10, 3, 32},     // C sharp
        {38, false, {12, 2, 24, 41}, 18, 14, 64},  // D
        {39, true, {21, 2, 28, 23}, 22, 8, 64},    // D sharp
        {40, false, {24, 2, 36, 41}, 30, 20, 96},  // E
        {41, false, {36, 2, 48, 41}, 40, 20, 96},  // F
        {42, true, {45, 2, 52, 23}, 46, 13, 96},   // F sharp
        {43, false, {48, 2, 60, 41}, 54, 35, 127}, // G
        {44, true, {57, 2, 64, 23}, 58, 20, 127},  // G sharp
        {45, false, {60, 2, 72, 41}, 66, 30, 127}, // A
        {46, true, {69, 2, 76, 23}, 70, 22, 127},  // A sharp, its bottom row
        {47, false, {72, 2, 84, 41}, 80, 23, 96},  // B
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.note);
        RECT r{};
        EXPECT_EQ(g.KeyRect(k.note, 36, &r), !k.black);
        EXPECT_EQ(Sides(r), k.rect);
        EXPECT_EQ(KeyboardGeometry::IsBlack(k.note, 36), k.black);
        EXPECT_EQ(KeyboardGeometry::IsBlack(k.note + 24, 36), k.black); // the same in the third octave
        EXPECT_EQ(g.NoteAt(k.x, k.y, 36), k.note);
        EXPECT_EQ(g.VelocityAt(k.y, k.note, 36), k.velocity);
    }
    // The black keys' line: their last row is above Y; at Y the white key below plays.
    EXPECT_EQ(g.NoteAt(46, 22, 36), 42);
    EXPECT_EQ(g.NoteAt(46, 23, 36), 41);
    EXPECT_EQ(g.NoteAt(10, 22, 36), 37);
    EXPECT_EQ(g.NoteAt(10, 23, 36), 36);
}

class KeyboardTest : public MidiTest {
  protected:
    void SetUp() override
    {
        MidiTest::SetUp();
        ASSERT_TRUE(skin.BorrowBitmapResource(banktext.Module(), IDB_BANK_SKIN));
        skin.CreatePaletteFromColorTable();
        owner.SetWindowPos(nullptr, 100, 100, 360, 120, SWP_NOZORDER);
        owner.ShowWindow(SW_SHOW);
        ASSERT_TRUE(keyboard.Create(RECT{10, 10, 10 + kPlace.Width(), 10 + kPlace.Height()}, &owner));
        keyboard.SetOwner(&owner);
        keyboard.SetSkin(&skin, kPlace.left, kPlace.top);
        state->ConnectSources(&keyboard, nullptr);
        Pump();
    }
    void TearDown() override
    {
        if (keyboard.GetSafeHwnd()) keyboard.DestroyWindow();
        MidiTest::TearDown();
    }
    static void Pump()
    {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    POINT Screen(int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(keyboard.GetSafeHwnd(), &p);
        return p;
    }
    void Down(int x, int y, Button button = Button::Left)
    {
        win_input::MoveMouse(Screen(x, y));
        win_input::PressButton(button);
        Pump();
    }
    void Move(int x, int y)
    {
        win_input::MoveMouse(Screen(x, y));
        Pump();
    }
    void Up(Button button = Button::Left)
    {
        win_input::ReleaseButton(button);
        Pump();
    }
    COLORREF MiddleCMark() { return WindowColorAt(keyboard.GetSafeHwnd(), 14 * 12 + 6, 41 - 6 - 2); }
    void Look(const char* name)
    {
        if (const char* folder = std::getenv("ZARN_SCREENSHOTS")) {
            EXPECT_TRUE(WriteWindowPng(owner.GetSafeHwnd(), std::string(folder) + "/" + name));
        }
    }

    CDib skin;
    CPlaybackKeyboard keyboard;
};

TEST_F(KeyboardTest, APressPlaysTheNoteUnderItAndTheReleaseEndsIt)
{
    owner.channel = 3;
    Down(5, 4); // the top quarter of the lowest C
    EXPECT_EQ(keyboard.GetHeldNote(), 36);
    Look("bankdesk_keyboard_pressed.png");
    Up();
    Down(10, 30); // the lower half of key 0 under a black key's place: the white key
    Up();
    EXPECT_EQ(Sent(), (std::vector<DWORD>{Packed(0x92, 36, 32), Packed(0x82, 36, 127), Packed(0x92, 36, 127),
                                          Packed(0x82, 36, 127)}));
    EXPECT_EQ(keyboard.GetHeldNote(), kNoNote);
}

// A held F is drawn on the F and an F sharp on its black key; the very
// bottom row of the keys plays at full velocity.
TEST_F(KeyboardTest, APressOnFOrFSharpOrTheBottomRowPlaysThatKey)
{
    Down(40, 20); // F, third quarter
    EXPECT_EQ(keyboard.GetHeldNote(), 41);
    Look("bankdesk_keyboard_f_pressed.png");
    Up();
    Down(46, 13); // F sharp, third quarter of the black key
    EXPECT_EQ(keyboard.GetHeldNote(), 42);
    Look("bankdesk_keyboard_f_sharp_pressed.png");
    Up();
    Down(5, 41); // the keys' bottom row
    Up();
    EXPECT_EQ(Sent(),
              (std::vector<DWORD>{Packed(0x9F, 41, 96), Packed(0x8F, 41, 127), Packed(0x9F, 42, 96),
                                  Packed(0x8F, 42, 127), Packed(0x9F, 36, 127), Packed(0x8F, 36, 127)}));
}

TEST_F(KeyboardTest, ADragPlaysEachKeyWithTheFirstPresssVelocity)
{
    Down(5, 13); // second quarter: 64
    Move(17, 30);
    Move(20, 31); // the same key: nothing
    Move(29, 30);
    Move(400, 30); // off the keys: nothing
    Up();
    EXPECT_EQ(Sent(), (std::vector<DWORD>{Packed(0x9F, 36, 64), Packed(0x8F, 36, 127), Packed(0x9F, 38, 64),
                                          Packed(0x8F, 38, 127), Packed(0x9F, 40, 64), Packed(0x8F, 40, 127)}));
}

TEST_F(KeyboardTest, NoHeldNoteIsLeftSounding)
{
    // The right button ends the note; the left button's release sends its note off once more.
    Down(5, 30);
    Down(5, 30, Button::Right);
    Up(Button::Right);
    Up();
    EXPECT_EQ(Sent(), (std::vector<DWORD>{Packed(0x9F, 36, 127), Packed(0x8F, 36, 127), Packed(0x8F, 36, 127)}));
    // Another window taking the capture ends the note.
    Down(30, 30);
    ::SetCapture(owner.GetSafeHwnd());
    Pump();
    EXPECT_EQ(Sent(), (std::vector<DWORD>{Packed(0x9F, 40, 127), Packed(0x8F, 40, 127)}));
    ReleaseCapture();
    // So does the keyboard's end.
    Down(54, 30);
    keyboard.DestroyWindow();
    EXPECT_EQ(Sent(), (std::vector<DWORD>{Packed(0x9F, 43, 127), Packed(0x8F, 43, 127)}));
}

TEST_F(KeyboardTest, ShiftWithADoubleClickSendsAllNotesOff)
{
    owner.channel = 10;
    owner.singleChannel = FALSE;
    win_input::PressKey(VK_SHIFT);
    keyboard.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON | MK_SHIFT, MAKELPARAM(40, 30));
    win_input::ReleaseKey(VK_SHIFT);
    Pump();
    EXPECT_EQ(Sent(), (std::vector<DWORD>{Packed(0xB9, 123, 0)}));
}

TEST_F(KeyboardTest, ARefusedNoteOffIsReportedToTheMainDialog)
{
    Down(5, 30);
    state->AddListener(&refuser);
    keyboard.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 30)); // no pump: the post stays in the queue
    EXPECT_EQ(Posted().Take(), (std::vector<PostedBankMessage>{{WM_BANKDESK_MIDI_ERROR, 0, 0}}));
    EXPECT_EQ(keyboard.GetHeldNote(), kNoNote);
}

TEST_F(KeyboardTest, TheOctaveSliderMovesTheRangeAndTheMiddleCMark)
{
    CSkinSlider slider;
    ASSERT_TRUE(slider.Create(1, RECT{330, 5, 348, 69}, &owner, IDC_OCTAVE_SLIDER));
    COctaveSelector selector;
    selector.AttachSlider(&slider, owner.GetSafeHwnd());
    selector.SetSkin(&skin, bank_layout::kOctaveSlider.left, bank_layout::kOctaveSlider.top);
    selector.AddListener(&keyboard);
    Pump();
    EXPECT_EQ(slider.GetPos(), 1);
    EXPECT_EQ(selector.GetHintText(), "Octave C2 to G5");
    EXPECT_EQ(MiddleCMark(), RGB(0, 0, 0));
    Look("bankdesk_keyboard.png");

    slider.SetPos(2, TRUE);
    selector.OnSliderScroll(SB_THUMBTRACK);
    Pump();
    EXPECT_EQ(keyboard.GetRange(), 2);
    EXPECT_NE(MiddleCMark(), RGB(0, 0, 0));
    selector.ShowHint();
    EXPECT_EQ(selector.Hint().GetText(), "Octave C5 to G8");
    selector.OnSliderScroll(SB_ENDSCROLL);
    EXPECT_FALSE(selector.Hint().IsShown());
    Down(306, 30);
    Up();
    EXPECT_EQ(Sent(), (std::vector<DWORD>{Packed(0x9F, 115, 127), Packed(0x8F, 115, 127)}));

    selector.SetRange(1);
    Pump();
    EXPECT_EQ(keyboard.GetRange(), 1);
    EXPECT_EQ(slider.GetPos(), 1);
    EXPECT_EQ(MiddleCMark(), RGB(0, 0, 0));
    selector.SetRange(9); // held to the last range
    EXPECT_EQ(keyboard.GetRange(), 3);
    slider.DestroyWindow();
}

} // namespace
