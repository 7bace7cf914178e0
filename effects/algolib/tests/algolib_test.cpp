#include "effects/algolib/algolib_classes.h"
#include "effects/framework/fxinterfaces.h"
#include "platform/com/com.h"
#include "platform/os/module.h"

#include <gtest/gtest.h>

namespace {

TEST(AlgolibTest, Placeholder) { SUCCEED(); }

} // namespace
