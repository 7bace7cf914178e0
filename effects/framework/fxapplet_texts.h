#pragma once
// The maker's notice and author text that every applet reports in its
// FxAppletInfo, kept in one place so that all fifteen classes say the same.

#include "platform/base/wide.h"

inline constexpr const WCHAR* kFxMakerCopyright = u"Copyright (C) Qor Systems, Inc. All rights reserved.";
inline constexpr const WCHAR* kFxAlgorithmAuthors = u"Qor Systems DSP Group";
