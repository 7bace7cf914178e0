#pragma once
// Banktext loaded for a test, as the bank manager loads it at start: by its
// module name from the install folder, its resources on the chain (its entry
// point puts them there) and, while the object lives, the current resource
// module, so that every text, dialog, menu and picture the code under test
// asks for comes from it. The destructor puts the previous resource module
// back and frees the library, which takes its resources off the chain.
// Header only; the test program depends on the banktext target.

#include "banks/banktext/banktext_ids.h"
#include "platform/base/wide.h"
#include "platform/os/module.h"
#include "platform/resources/resource_chain.h"
#include "platform/resources/resources.h"

#include <string>

class BanktextLoaded {
  public:
    BanktextLoaded() : previous_(AfxGetResourceHandle()), module_(LoadLibrary(BANKTEXT_MODULE_NAME))
    {
        if (module_) AfxSetResourceHandle(module_);
    }
    ~BanktextLoaded()
    {
        if (!module_) return;
        AfxSetResourceHandle(previous_);
        FreeLibrary(module_);
    }
    BanktextLoaded(const BanktextLoaded&) = delete;
    BanktextLoaded& operator=(const BanktextLoaded&) = delete;

    // Null when the library could not be loaded (LastLoadErrorText says why).
    HMODULE Module() const { return module_; }
    explicit operator bool() const { return module_ != nullptr; }

    // Text `id` of the library in UTF-8; empty when it has none (*present false).
    std::string Text(UINT id, bool* present = nullptr) const
    {
        auto text = module_ ? LoadWideString(module_, id) : std::nullopt;
        if (present) *present = text.has_value();
        return text ? WideToUtf8(*text) : std::string();
    }

  private:
    HINSTANCE previous_;
    HMODULE module_;
};
