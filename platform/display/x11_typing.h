#pragma once
// Typing on X: what a key press types, as the X input method makes it from
// the X server's layout, as X programs type. A dead key and the letter after
// it, or a compose sequence, give one character; AltGr gives its level's,
// any of Unicode (the euro sign among them). The input method takes the
// keys of such a sequence (XFilterEvent: the caller hands it every event
// first) and gives the character as a key press of its own. Without an input
// method (none opens) a key types what the layout alone gives, in Latin-1.
// All of it runs on the backend's thread, but OpenInputMethod, which runs
// before it starts.

#include <X11/Xlib.h>

namespace display_detail {

// The display's input method: the one the environment names (XMODIFIERS),
// else Xlib's own, in the locale the environment names for characters, or in
// C.UTF-8 where that is the C locale or one Xlib does not know (their compose
// sequences are few or none). Null when none opens.
XIM OpenInputMethod(::Display* display);

// An input context on one of the program's X windows, which takes the
// events the method asks for in addition to `eventMask`, those it already
// takes; null without a method, or when the method gives none.
XIC MakeInputContext(XIM method, ::Display* display, Window window, long eventMask);

// Hands a key press or release of one of the program's windows to the window
// layer: the keys and buttons held matched to the event's state, then its
// virtual key pressed (with the character it types) or released, or, for a
// press with no virtual key, the characters it types. `context`: the
// window's input context, null for none.
void TakeKey(XKeyEvent key, XIC context, unsigned int altMask);

} // namespace display_detail
