#pragma once
// The virtual key of an X keysym; 0 when the key has none.

namespace display_detail {
int VirtualKeyOfKeysym(unsigned long keysym);
} // namespace display_detail
