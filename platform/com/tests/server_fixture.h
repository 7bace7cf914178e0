#pragma once
// A test with COM initialised and libcomtestserver.so at hand: loaded by the
// test itself only to call its exports (registration, DllCanUnloadNow), the
// way a setup program would.

#include "platform/com/com.h"
#include "platform/com/tests/server/test_server.h"

#include "platform/os/module.h"

#include <gtest/gtest.h>

namespace com_test {

class ServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(S_OK, CoInitialize(nullptr));
        server_ = LoadLibrary(kTestServerFile);
        ASSERT_NE(nullptr, server_) << LastLoadErrorText();
    }
    void TearDown() override
    {
        if (server_) FreeLibrary(server_);
        CoUninitialize();
    }

    HRESULT CallExport(const char* name)
    {
        auto fn = reinterpret_cast<HRESULT (*)()>(GetProcAddress(server_, name));
        if (!fn) return E_NOTIMPL;
        return fn();
    }
    HRESULT RegisterServer() { return CallExport("DllRegisterServer"); }
    HRESULT UnregisterServer() { return CallExport("DllUnregisterServer"); }
    HRESULT CanUnloadNow() { return CallExport("DllCanUnloadNow"); }

    std::string ServerPath() const { return ModuleFileName(server_).string(); }

    HMODULE server_ = nullptr;
};

}  // namespace com_test
