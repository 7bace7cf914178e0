#pragma once
// The window layer in one include: window classes and the window tree,
// messages, timers and the message loop.

#include "platform/win/message_queue.h"
#include "platform/win/window.h"
#include "platform/win/window_types.h"
