#pragma once
// The window layer in one include: window classes and the window tree,
// messages, timers and the message loop, geometry and showing, focus and
// input, painting, menus, system metrics, the dialogs answered by the
// presenter, the shell (tray, dropped files, help), the clipboard and drag
// and drop.

#include "platform/win/controls/common_controls.h"
#include "platform/win/controls/list_types.h"
#include "platform/win/controls/list_view_types.h"
#include "platform/win/core/message_queue.h"
#include "platform/win/core/quit_signals.h"
#include "platform/win/core/window.h"
#include "platform/win/core/window_types.h"
#include "platform/win/dialogs/dialog_box.h"
#include "platform/win/dialogs/dialogs.h"
#include "platform/win/input/cursor.h"
#include "platform/win/input/focus.h"
#include "platform/win/input/input_types.h"
#include "platform/win/menus/menu.h"
#include "platform/win/painting/paint.h"
#include "platform/win/shell/shell.h"
#include "platform/win/transfer/clipboard.h"
#include "platform/win/transfer/ole_dragdrop.h"
#include "platform/win/windows/system_metrics.h"
#include "platform/win/windows/window_geometry.h"
