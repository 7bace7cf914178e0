/*
 * Loads the test module's library, throwing when it is missing, and makes it the current resource
 * module until destruction puts the previous one back.
 */
#include "controls/testing/test_module.h"

#include "platform/os/module.h"
#include "platform/resources/resource_chain.h"

#include <stdexcept>

ControlsTestModule::ControlsTestModule()
{
    module_ = LoadLibrary("ControlsTestMod.dll");
    if (!module_) throw std::runtime_error("ControlsTestMod.dll is not in the install folder");
    previous_ = AfxGetResourceHandle();
    AfxSetResourceHandle(module_);
}

ControlsTestModule::~ControlsTestModule()
{
    AfxSetResourceHandle(previous_);
    FreeLibrary(module_);
}
