#pragma once
// Internal: the extended menu statement of a script.
//   menuex <id> {
//       popup "text" [, <id> [, <type> [, <state> [, <help id>]]]] { ... }
//       menuitem "text" [, <id> [, <type> [, <state>]]]
//       menuitem separator
//   }
// type: MFT_ names (MFT_STRING, MFT_SEPARATOR, MFT_MENUBREAK, MFT_MENUBARBREAK,
// MFT_RADIOCHECK, MFT_OWNERDRAW, MFT_RIGHTJUSTIFY); state: MFS_ names
// (MFS_GRAYED/MFS_DISABLED, MFS_CHECKED, MFS_HILITE, MFS_DEFAULT).

#include "platform/resources/menu_template.h"
#include "tools/rc/rc_parser.h"

// Reads the menu after its id, braces included.
MenuTemplate ParseMenuEx(RcParser& parser);
