#pragma once
// Keys on X: the virtual key of an X keysym, and the program's keyboard and
// button state kept as the X server says it is. A key's or a button's press
// or release can reach another client (a window manager's Alt+Tab grabs the
// keyboard and takes the release of Alt, its move by Alt and a button takes
// the button), so the state is matched to the server's at each key, button,
// motion and crossing event (the modifiers and buttons its state field says
// were down) and at each focus-in and pointer entry (the whole keymap,
// KeymapNotify).

#include <X11/Xlib.h>

namespace display_detail {

// The virtual key of an X keysym; 0 when the key has none.
int VirtualKeyOfKeysym(unsigned long keysym);
// The virtual key of a key code as unshifted (its first keysym); 0 for none.
int VirtualKeyOfKeycode(::Display* display, unsigned int keycode);

// The modifier mask (Mod1Mask...) that Alt sets in an event's state, as the
// server's modifier mapping has it now.
unsigned int AltMaskOf(::Display* display);

// Before an event is delivered: Shift, Control, Alt and the three mouse
// buttons held or let go as the event's state says they were, except the
// event's own key or button (its virtual key; 0 for none).
void MatchEventState(unsigned int state, unsigned int altMask, int ownVirtualKey);
// At a focus-in or the pointer's entry: every key with a virtual key held or
// let go as the keymap (32 bytes, a bit per key code) says.
void MatchKeymap(::Display* display, const char (&keys)[32]);

} // namespace display_detail
