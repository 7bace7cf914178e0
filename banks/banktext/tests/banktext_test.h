#pragma once
// The library as the bank manager's tests open it (BanktextLoaded): loaded
// from the install folder by its module name, its resources on the chain,
// freed at the end of the test.

#include "banks/bankdesk/testing/banktext_loaded.h"
#include "platform/os/module.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class BanktextTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        library_ = std::make_unique<BanktextLoaded>();
        ASSERT_TRUE(*library_) << LastLoadErrorText();
    }
    void TearDown() override { library_.reset(); }

    HMODULE Module() const { return library_->Module(); }
    std::string Text(UINT id, bool* present = nullptr) const { return library_->Text(id, present); }

  private:
    std::unique_ptr<BanktextLoaded> library_;
};
