#pragma once
// The resource library as the tests open it: loaded from the install folder
// by its module name, freed at the end of the test.

#include "mixer/mixtext/mixtext_library.h"
#include "platform/base/wide.h"
#include "platform/os/module.h"
#include "platform/resources/resources.h"

#include <gtest/gtest.h>

#include <string>

class MixtextTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        std::string why;
        module_ = OpenMixtextLibrary(kMixtextModuleName, &why);
        ASSERT_NE(module_, nullptr) << why;
    }
    void TearDown() override
    {
        if (module_) FreeLibrary(module_);
    }

    HMODULE Module() const { return module_; }
    // Text `id` (UTF-8); nullopt-like empty with `present` false when missing.
    std::string Text(UINT id, bool* present = nullptr) const
    {
        auto text = LoadWideString(module_, id);
        if (present) *present = text.has_value();
        return text ? WideToUtf8(*text) : std::string();
    }

  private:
    HMODULE module_ = nullptr;
};
