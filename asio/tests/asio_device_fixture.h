#pragma once
// The process's card driver device opened as the ASIO driver opens it: by
// the name in the driver library's string table.

#include "asio/asio_qor.h"
#include "asio/asio_transfer.h"
#include "platform/card/card_device_testing.h"
#include "platform/os/module.h"

#include <gtest/gtest.h>

class AsioDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        strings_ = LoadLibrary("AsioTestStrings.DLL");
        ASSERT_NE(strings_, nullptr);
        AsioQor::OpenDeviceDriver(strings_);
        ASSERT_NE(AsioQor::DeviceHandle(), INVALID_HANDLE_VALUE);
        CardAsioUseManualClock();
    }

    void TearDown() override
    {
        AsioQor::CloseDeviceDriver();
        FreeLibrary(strings_);
    }

    AsioTransferResult Send(const AsioDriverRequest& request, AsioDriverReply& reply)
    {
        return AsioTransfer(AsioQor::DeviceHandle(), request, reply, &lastError_);
    }

    // Sends a request without parameters and expects it to succeed.
    AsioDriverReply Call(AsioDriverFunction function, DWORD instance)
    {
        AsioDriverReply reply;
        AsioTransferResult result = Send(MakeAsioDriverRequest(function, instance), reply);
        EXPECT_TRUE(result.Succeeded()) << "function " << function << " status " << result.status;
        return reply;
    }

    DWORD OpenInstance() { return AsioReplyWord(Call(ASIOFN_OPEN_INSTANCE, 0), 8); }

    HMODULE strings_ = nullptr;
    DWORD lastError_ = 0;
};
