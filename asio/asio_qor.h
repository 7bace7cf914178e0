#pragma once
// AsioQor, the ASIO driver object. This part holds the card driver device it
// talks through: one handle per process, shared by every driver object and
// thread of the process, opened when the driver library is loaded and closed
// when it is unloaded.

#include "platform/base/types.h"
#include "platform/os/module.h"

class AsioQor {
  public:
    // Opens the device named by string 1 of `module`'s string table (at most
    // 128 characters) with no access rights, no sharing, the create-new mode
    // and delete-on-close, and keeps the handle. When the string cannot be
    // loaded nothing is opened; when the device cannot be opened the handle
    // is the invalid value, so every transfer through it is incomplete.
    static void OpenDeviceDriver(HMODULE module);

    // Closes the handle when it is valid and makes it the invalid value.
    static void CloseDeviceDriver();

    // The process's device handle; INVALID_HANDLE_VALUE while none is open.
    static HANDLE DeviceHandle();
};
