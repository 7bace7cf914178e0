// Extension modules: a loaded resource library joins the resource chain
// through AfxInitExtensionModule and a CDynLinkLibrary, and leaves it again.
#include "platform/afx/extension_module.h"
#include "platform/base/wide.h"
#include "platform/os/module.h"
#include "platform/resources/resource_chain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// The chain is process-wide: each test leaves it as it found it.
class ExtensionModuleTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        library = LoadLibrary("RsTestExt.dll");
        ASSERT_NE(library, nullptr);
    }
    void TearDown() override
    {
        if (library) FreeLibrary(library);
    }
    static bool OnChain(HMODULE module)
    {
        std::vector<HINSTANCE> chain = ResourceChain();
        return std::find(chain.begin(), chain.end(), module) != chain.end();
    }
    static std::string Text(UINT id) { return WideToUtf8(AfxLoadString(id)); }

    HMODULE library = nullptr;
};

TEST_F(ExtensionModuleTest, ALibrarysResourcesAreFoundWhileItIsOnTheChain)
{
    AFX_EXTENSION_MODULE state;
    EXPECT_FALSE(AfxInitExtensionModule(state, nullptr));
    ASSERT_TRUE(AfxInitExtensionModule(state, library));
    EXPECT_EQ(state.hResource, library);
    EXPECT_EQ(Text(2), ""); // recorded, not yet on the chain
    {
        CDynLinkLibrary dll(state);
        EXPECT_EQ(dll.ResourceHandle(), library);
        EXPECT_TRUE(OnChain(library));
        EXPECT_EQ(Text(2), "only in the library");
        // A second object for the same module changes nothing, and its end leaves the first's place.
        std::optional<CDynLinkLibrary> again(std::in_place, state);
        again.reset();
        EXPECT_TRUE(OnChain(library));
    }
    EXPECT_FALSE(OnChain(library));
    EXPECT_EQ(Text(2), "");
}

TEST_F(ExtensionModuleTest, TerminatingTheModuleTakesItOffTheChain)
{
    AFX_EXTENSION_MODULE state;
    ASSERT_TRUE(AfxInitExtensionModule(state, library));
    CDynLinkLibrary dll(state);
    AfxTermExtensionModule(state);
    EXPECT_FALSE(state.bInitialized);
    EXPECT_FALSE(OnChain(library));
    // A library made from a state never initialised joins nothing.
    CDynLinkLibrary none(state);
    EXPECT_EQ(none.ResourceHandle(), nullptr);
    EXPECT_FALSE(OnChain(library));
}

} // namespace
