#pragma once
// The window layer in one include: window classes and the window tree,
// messages, timers and the message loop, geometry and showing, focus and
// input, painting, menus, system metrics, the dialogs answered by the
// presenter, the shell (tray, dropped files, help), the clipboard and drag
// and drop.

#include "platform/win/clipboard.h"
#include "platform/win/controls/common_controls.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/controls/list_view_types.h"
#include "platform/win/dialog_box.h"
#include "platform/win/dialogs.h"
#include "platform/win/focus.h"
#include "platform/win/input_types.h"
#include "platform/win/menu.h"
#include "platform/win/message_queue.h"
#include "platform/win/ole_dragdrop.h"
#include "platform/win/paint.h"
#include "platform/win/shell.h"
#include "platform/win/system_metrics.h"
#include "platform/win/window.h"
#include "platform/win/window_geometry.h"
#include "platform/win/window_types.h"
