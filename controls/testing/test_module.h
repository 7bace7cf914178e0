#pragma once
// The controls' test module ("ControlsTestMod.dll", testmod.rc) as the
// current resource module, standing in for the mixer's resource library: it
// carries the texts of controls/control_text_ids.h and the small 8-bit
// pictures of test_art.h (ids in test_module_ids.h). Load it for the life of
// a test; the previous resource module comes back when it goes.

#include "controls/testing/test_module_ids.h"
#include "platform/resources/module_resources.h"

class ControlsTestModule {
  public:
    // Loads the module from the install folder and makes it the current
    // resource module; throws std::runtime_error when it cannot be loaded.
    ControlsTestModule();
    ~ControlsTestModule();
    ControlsTestModule(const ControlsTestModule&) = delete;
    ControlsTestModule& operator=(const ControlsTestModule&) = delete;

    HINSTANCE Handle() const { return module_; }

  private:
    HINSTANCE module_ = nullptr;
    HINSTANCE previous_ = nullptr;
};
