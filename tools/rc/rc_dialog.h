#pragma once
// Internal: the dialog statements of a script.
//   dialog <id> <x>, <y>, <cx>, <cy> { ... }
//   dialogex <id> <x>, <y>, <cx>, <cy> [, <help id>] { ... }
// Body: style, exstyle, caption, class, menu, font <points>, "face", and the controls:
//   control "text", <id>, "class", <style>, <x>, <y>, <cx>, <cy> [, <exstyle>]
//   ltext ctext rtext pushbutton defpushbutton groupbox checkbox autocheckbox
//   radiobutton autoradiobutton: "text", <id>, <x>, <y>, <cx>, <cy> [, <style> [, <exstyle>]]
//   edittext combobox listbox scrollbar: <id>, <x>, <y>, <cx>, <cy> [, <style> [, <exstyle>]]
//   icon <icon>, <id>, <x>, <y> [, <cx>, <cy> [, <style> [, <exstyle>]]]
// In a dialogex the font may go on with [, <weight> [, <italic 0 or 1> [, <charset>]]]
// and every control with [, <help id>] after its extended style.
// The short statements give their class and default style (always with
// WS_CHILD | WS_VISIBLE) as Windows' resource compiler gives them; their style
// argument adds to it, "NOT <name>" takes bits away.

#include "platform/resources/dialog_template.h"
#include "tools/rc/rc_parser.h"

// Reads a dialog after its id: the rectangle (and for an extended dialog its
// help id), the body and its closing brace.
DialogTemplate ParseDialog(RcParser& parser, bool extended = false);
