#pragma once
// The credits' text mark-up: one character at the start of a line says what
// the line is.
//   ^text        a heading
//   &target      a link; its shown text is the target until a caption
//   *caption     directly after a link: the link's shown text
//   *text        anywhere else: a line that links where the line before links
//   anything     a plain line
// Lines are split at line feeds; a run of line feeds counts as one, so an
// empty line is written as a line holding one blank.

#include <string>
#include <string_view>
#include <vector>

struct CreditLine {
    std::string text;
    // Where the text was last drawn, in text coordinates (line j spans
    // j * line height to (j + 1) * line height), narrowed to the text's width.
    int left = 0, top = 0, right = 0, bottom = 0;
    bool link = false;
    bool heading = false;
    std::string target; // meaningful when link is set
};

// Appends the lines of `text` to `lines`.
void AddCreditText(std::string_view text, std::vector<CreditLine>& lines);

// How a line of width `textWidth` is placed in a window `clientWidth` wide:
// the left and right edges of the drawn text. alignment 0 left, 1 centred,
// 2 right.
struct TextSpan {
    int left, right;
};
TextSpan PlaceCreditLine(int alignment, int clientWidth, int textWidth);

// The scroll offset after one timer tick: one pixel up, and back to below
// the window (minus its height) once the whole text has left it at the top.
int NextScrollOffset(int offset, int lineHeight, int lineCount, int clientHeight);
