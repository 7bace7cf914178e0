#pragma once
// How a channel strip reaches its insert popup: the popup window is made by
// the insert popup's own module, which installs its maker here; until one
// is installed a strip has no popup to open. The strip keeps the popup it
// opened and tells it what concerns it; the popup calls the strip's
// ForgetInsertPopup when its window goes. User-interface thread only.

#include "platform/base/types.h"

#include <string>

class CMixerStrip;
class CStripParamSet;
class CWnd;

// An open insert popup as the strip drives it.
class IStripInsertPopup {
  public:
    virtual ~IStripInsertPopup() = default;
    virtual CWnd* Window() = 0;
    // Engine event 13 or 14 for the strip: bytes {type, index, channel, position}.
    virtual void OnInsertEvent(LPARAM hint, const BYTE param[4]) = 0;
    // Its view repainted with erase (a palette change).
    virtual void InvalidateView() = 0;
    // The strip's input changed: the popup's caption follows.
    virtual void SetTitle(const std::string& title) = 0;
};

// Makes and shows the popup of `strip` at the screen point (x, y) with the
// title; stereo for every strip but the mono ones. Null when it could not
// be made.
using InsertPopupMaker = IStripInsertPopup* (*)(CMixerStrip* strip, int x, int y, const std::string& title,
                                                BOOL stereo, CStripParamSet* params);

void SetInsertPopupMaker(InsertPopupMaker maker);
InsertPopupMaker GetInsertPopupMaker();
