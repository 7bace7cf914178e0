#pragma once
// The resource compiler: reads a resource script and the files it names and
// builds the module's resource image (platform/resources/resource_image.h).
//
// Script statements (keywords in any case; ids and numbers are expressions
// of numbers and header names; commas between arguments are optional):
//   #include "ids.h"                      names from "#define NAME value" and
//                                         "constexpr <type> NAME = value;" lines
//   (the platform's style, id, message and key names need no #include)
//   language <lang>                       for the resources that follow
//   stringtable { <id> "text" ... }
//   menu <id> { popup "text" [flags] { ... }  item "text" <id> [flags]  separator }
//       flags: grayed inactive checked menubreak menubarbreak help
//   menuex <id> { popup "text" [, id, type, state, help id] { ... }
//       menuitem "text" [, id, type, state]  menuitem separator } (rc_menuex.h)
//   accelerators <id> { <key>, <cmd> [, virtkey control shift alt noinvert] ... }
//       key: "A", "^C" (a control character) or a number / VK_ name
//   dialog <id> <x>, <y>, <cx>, <cy> { style <s>  exstyle <s>  caption "text"
//       font <points>, "face"  menu <id>  class "name"
//       control "text", <id>, "class", <style>, <x>, <y>, <cx>, <cy> [, <exstyle>]
//       ltext ctext rtext icon pushbutton defpushbutton groupbox checkbox
//       autocheckbox radiobutton autoradiobutton edittext combobox listbox
//       scrollbar (see rc_dialog.h) }
//   toolbar <id> <image width>, <image height> { button <command id>  separator ... }
//   dlginit <dialog id> { <control id>, LB_ADDSTRING or CB_ADDSTRING, "text" ... }
//   bitmap <id> "file.bmp"     icon <id> "file.ico"     cursor <id> "file.cur"
//   data <type> <id> "file"   raw bytes under a named (REGISTRY, TYPELIB) or numbered type
//   version { fileversion a,b,c,d  productversion a,b,c,d  fileflagsmask <n>
//       fileflags <n>  fileos <n>  filetype <n>  filesubtype <n>
//       translation <lang>, <codepage>  strings "040904B0" { "Name" "text" ... } }
// Files are found relative to the script's folder, then the include folders.

#include "platform/base/types.h"

#include <filesystem>
#include <string>
#include <vector>

struct RcResult {
    std::vector<BYTE> image;
    std::vector<std::filesystem::path> inputs; // every file read, for the build's dependencies
};

// Compiles the script; throws RcError (file:line: error: ...) on any fault.
RcResult CompileResourceScript(const std::filesystem::path& script,
                               const std::vector<std::filesystem::path>& includeDirs);
