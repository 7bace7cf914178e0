// The playback keyboard's geometry.

#include "banks/bankdesk/midi/keyboard_geometry.h"

#include <algorithm>

namespace {

constexpr std::array<int, kWhiteKeyCount> kWhiteOffsets = {0,  2,  4,  5,  7,  9,  11, 12, 14, 16, 17, 19, 21,
                                                           23, 24, 26, 28, 29, 31, 33, 35, 36, 38, 40, 41, 43};
// Which sides of a white key have a black key: 1 the right (C, F), 2 the
// left (E, B and the last G), 4 both (D, G, A).
constexpr std::array<int, kWhiteKeyCount> kWhiteShapes = {1, 4, 2, 1, 4, 4, 2, 1, 4, 2, 1, 4, 4,
                                                          2, 1, 4, 2, 1, 4, 4, 2, 1, 4, 2, 1, 2};
constexpr int kShapeRight = 1;
constexpr int kShapeLeft = 2;
constexpr int kShapeBoth = 4;
// The white key at or below each semitone of an octave.
constexpr std::array<int, 12> kWhiteOfSemitone = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
// The sharps: C#, D#, F#, G# and A#.
constexpr std::array<bool, 12> kBlackSemitone = {false, true,  false, true,  false, false,
                                                 true,  false, true,  false, true,  false};
constexpr int kKeyboardSpan = 43; // semitones from the first key to the last

} // namespace

int ClampOctaveRange(int index)
{
    return std::clamp(index, 0, kOctaveRangeCount - 1);
}

KeyboardGeometry KeyboardGeometry::ForClientSize(int width, int height)
{
    KeyboardGeometry g;
    g.left = 0;
    g.top = 2;
    g.bottom = std::max(g.top + 1, height - 2);
    const int keyHeight = g.bottom - g.top;
    g.whiteWidth = std::max(1, width / kWhiteKeyCount);
    g.blackWidth = std::max(0, g.whiteWidth - g.whiteWidth / 4 - 2);
    g.right = g.left + kWhiteKeyCount * g.whiteWidth + 1;
    g.rightZone = g.whiteWidth - g.blackWidth / 2;
    g.blackBottom = keyHeight / 2 + g.top + 2;
    g.leftZone = g.blackWidth - g.blackWidth / 2;
    g.whiteQuarter = std::max(1, keyHeight / 4);
    g.blackQuarter = std::max(1, (g.blackBottom - g.top) / 4);
    return g;
}

bool KeyboardGeometry::Contains(POINT point) const
{
    // The keys' bottom edge is theirs: a press there plays at full velocity.
    return point.x >= left && point.x < right && point.y >= top && point.y <= bottom;
}

int KeyboardGeometry::NoteAt(int x, int y, int lowestNote) const
{
    const int key = std::clamp((x - left) / whiteWidth, 0, kWhiteKeyCount - 1);
    const int white = lowestNote + kWhiteOffsets[static_cast<std::size_t>(key)];
    if (y >= blackBottom) return white;
    const int xin = x - left - key * whiteWidth;
    switch (kWhiteShapes[static_cast<std::size_t>(key)]) {
    case kShapeLeft:
        return xin <= leftZone ? white - 1 : white;
    case kShapeRight:
        return xin >= rightZone ? white + 1 : white;
    case kShapeBoth:
        if (xin <= leftZone) return white - 1;
        return xin >= rightZone ? white + 1 : white;
    default:
        return white;
    }
}

bool KeyboardGeometry::IsBlack(int note, int lowestNote)
{
    const int n = note - lowestNote;
    return n >= 0 && kBlackSemitone[static_cast<std::size_t>(n % 12)];
}

bool KeyboardGeometry::KeyRect(int note, int lowestNote, RECT* rect) const
{
    *rect = RECT{0, 0, 0, 0};
    const int n = note - lowestNote;
    if (n < 0 || n > kKeyboardSpan) return false;
    const int semitone = n % 12;
    const int whiteLeft = left + (n / 12 * 7 + kWhiteOfSemitone[static_cast<std::size_t>(semitone)]) * whiteWidth;
    if (kBlackSemitone[static_cast<std::size_t>(semitone)]) {
        *rect = RECT{whiteLeft + rightZone, top, whiteLeft + rightZone + blackWidth, blackBottom};
        return false;
    }
    *rect = RECT{whiteLeft, top, whiteLeft + whiteWidth, bottom};
    return true;
}

BYTE KeyboardGeometry::VelocityAt(int y, int note, int lowestNote) const
{
    const int quarter = IsBlack(note, lowestNote) ? blackQuarter : whiteQuarter;
    const int index = std::clamp((y - top) / quarter, 0, 3);
    return kQuarterVelocity[static_cast<std::size_t>(index)];
}
