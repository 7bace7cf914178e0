#pragma once
// Ids of dialog controls with a meaning of their own beyond the buttons' (IDOK,
// IDCANCEL, ... in dialogs.h).

// The id of dialog controls that are never addressed (labels, frames).
constexpr int IDC_STATIC = -1;
