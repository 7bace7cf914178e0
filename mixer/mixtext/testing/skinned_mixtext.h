#pragma once
// The resource library and its skin as the skinned windows draw with them in
// a test: Mixtext loaded from the install folder and made the resource
// handle, the GDI tables made, the skin bitmap borrowed from the library and
// made the program's skin. Unload undoes it all once the windows are gone.

#include "controls/dib.h"
#include "platform/os/module.h"

#include <string>

class SkinnedMixtext {
  public:
    SkinnedMixtext() = default;
    SkinnedMixtext(const SkinnedMixtext&) = delete;
    SkinnedMixtext& operator=(const SkinnedMixtext&) = delete;
    ~SkinnedMixtext() { Unload(); }

    // False with the reason in *why when the library, the tables or the
    // skin cannot be had; what was made is undone.
    bool Load(std::string* why);
    void Unload();

    HMODULE Module() const { return mixtext_; }
    CDib& Skin() { return skin_; }

  private:
    HMODULE mixtext_ = nullptr;
    bool tables_ = false;
    CDib skin_;
};
