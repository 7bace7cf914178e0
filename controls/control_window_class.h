#pragma once
// The one window class of every mixer control and panel: double-click
// messages, the platform's arrow pointer, the light-grey stock brush as
// background, and the framework's window procedure (so a CWnd-derived
// control's message map sees its messages).

// Registers the class (again, when the window system lost it) and keeps its
// name; called at start-up right after CreateGdiTables. The answer is the name.
const char* RegisterControlWindowClasses();
// The class name for CreateEx; registers the class first when needed.
const char* GetControlWindowClassName();
