#pragma once
// While the credits roll, the user's mixer is exchanged for the credits
// mixer: the user's mixer is saved through the engine to a new private
// file (made exclusively under a unique name in the user's temporary
// folder), and only when that save succeeded is the credits mixer loaded.
// Closing the credits loads the user's mixer back and removes the file; when
// that load fails the file stays, so the user's mixer is never lost.

#include "varimix/izarnvarimix.h"

#include <filesystem>
#include <string>

class CreditsMixerExchange {
  public:
    // Saves the user's mixer and loads `creditsSnapshot`. FALSE, with the
    // mixer untouched, when the save fails (no exchange took place then).
    BOOL SwapIn(IZarnVarimix* engine, const std::filesystem::path& creditsSnapshot);
    // Loads the user's mixer back and removes the saved file; TRUE when no
    // exchange took place. FALSE with *why when the load failed (the file
    // is kept and named in *why).
    BOOL Restore(IZarnVarimix* engine, std::string* why);

    bool Exchanged() const { return exchanged_; }
    const std::filesystem::path& SavedMixerPath() const { return saved_; }

  private:
    void Discard();

    std::filesystem::path saved_;
    bool exchanged_ = false;
};
