#pragma once
// CWaitCursor: the hourglass while an object lives, as a lengthy operation
// shows it; the shape before comes back when the object goes. Objects nest
// (each puts back what it found). On the thread that owns the cursor's
// windows (the UI thread).

#include "platform/win/core/window_types.h"

class CWaitCursor {
  public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    // Shows the hourglass again (after something changed the shape meanwhile).
    void Restore();

  private:
    HCURSOR previous_;
};
