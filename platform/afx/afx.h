#pragma once
// The application framework in one include.

#include "platform/afx/afx_string.h"
#include "platform/afx/cmd_ui.h"
#include "platform/afx/command_ids.h"
#include "platform/afx/control_bars.h"
#include "platform/afx/dc.h"
#include "platform/afx/dialog.h"
#include "platform/afx/doc_template.h"
#include "platform/afx/document.h"
#include "platform/afx/frame_wnd.h"
#include "platform/afx/list_view.h"
#include "platform/afx/menu.h"
#include "platform/afx/message_entries.h"
#include "platform/afx/view.h"
#include "platform/afx/win_app.h"
#include "platform/afx/wnd.h"
