// The test programs' precompiled headers: the standard library's and
// GoogleTest's (zarn_pch.cmake).
#pragma once

#include "cmake/pch/standard_headers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
