#pragma once
// A fresh host per test, with its testing side and helpers to load the small
// program images the tests use (wire, chorus, stereo echo).

#include "effects/chorus/chorus_program.h"
#include "effects/stereoecho/stereoecho_program.h"
#include "effects/wire/wire_program.h"
#include "platform/card/fxhost_testing.h"

#include <gtest/gtest.h>

#include <vector>

inline std::vector<BYTE> Bytes(const FxProgramView& program)
{
    return {program.image, program.image + program.hostSize};
}

class FxHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(CreateFxHost(host.Receive()), S_OK);
        testing = AsTesting(host.Get());
        ASSERT_NE(testing, nullptr);
    }

    FxProgramHandle Load(const FxProgramView& program)
    {
        FxProgramHandle handle = 0;
        EXPECT_EQ(host->LoadProgram(program.hostSize, program.image, &handle), S_OK);
        return handle;
    }

    ComPtr<IFxProgram> Interface(FxProgramHandle handle)
    {
        ComPtr<IFxProgram> program;
        EXPECT_EQ(host->GetProgramInterface(handle, program.Receive()), S_OK);
        return program;
    }

    FxCallRecording recording; // the tests read the host's calls
    ComPtr<IFxHost> host;
    FxHostTesting* testing = nullptr;
};
