#pragma once
// While the credits roll, the user's mixer is exchanged for the credits
// mixer through the engine's loan: the dialog's window registers as the
// engine's borrower (VarimixClientBorrower), so the engine keeps the user's
// mixer, and only then is the credits mixer loaded. Giving the loan back
// (unregistering) brings the user's mixer back. The engine holds the user's
// mixer itself: its backup snapshot never takes the credits mixer for the
// user's, and the user's comes back whatever ends the credits: their close,
// the end of the process that shows them in any way (its connection goes,
// and with it the registration), or the engine server's own end (the backup
// then holds the user's mixer for its next start). Nothing of it is written
// to a file of its own.

#include "platform/win/core/window_types.h"
#include "varimix/izarnvarimix.h"
#include "varimix/varimix_ids.h"

#include <filesystem>

class CreditsMixerExchange {
  public:
    // Borrows the mixer for `window` and loads `creditsSnapshot`. FALSE, with
    // the mixer untouched, when the engine lends it not (no exchange).
    BOOL SwapIn(IZarnVarimix* engine, HWND window, const std::filesystem::path& creditsSnapshot);
    // Gives the mixer back: the engine brings the user's back. Nothing when
    // no exchange took place; an engine gone meanwhile kept the user's
    // mixer as its backup.
    void Restore(IZarnVarimix* engine);

    bool Exchanged() const { return borrower_ != kNone; }

  private:
    WORD borrower_ = kNone; // the dialog's client id while it borrows the mixer
};
