/*
 * Makes static void Java calls through JniHelper and checks which of them the host answers. The
 * callback given to installHostCalls collects a line for a call that finds its method. Class,
 * method and signature must all match; otherwise the call returns false and the trace stays empty.
 * The text form of a call is tested by itself, without the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host_calls.h"
#include "platform/jni/jni_helper.h"

namespace plumtuft::host {
namespace {

class HostCallsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The callback holds this, so it has to be uninstalled in TearDown, before the vector it
        // fills is destroyed.
        installHostCalls([this](const std::string& line) { traced.push_back(line); });
    }
    void TearDown() override { uninstallHostCalls(); }
    std::vector<std::string> traced;
};

TEST_F(HostCallsTest, ImplementedMethodIsCalledAndTraced)
{
    EXPECT_TRUE(lumen::JniHelper::callStaticVoidMethod("org/lumen/cpp/AppActivity", "hideMore", "()V"));
    EXPECT_TRUE(lumen::JniHelper::callStaticVoidMethod("org/lumen/lib/VANTUActivity", "showInterstitialAd", "()V"));
    EXPECT_EQ(traced, (std::vector<std::string>{"org/lumen/cpp/AppActivity.hideMore()",
                                                "org/lumen/lib/VANTUActivity.showInterstitialAd()"}));
}

TEST_F(HostCallsTest, UnknownClassMethodOrSignatureIsAFailedLookupAndNotTraced)
{
    EXPECT_FALSE(lumen::JniHelper::callStaticVoidMethod("org/lumen/cpp/AppActivity", "noSuchMethod", "()V"));
    EXPECT_FALSE(lumen::JniHelper::callStaticVoidMethod("org/lumen/cpp/Nowhere", "hideMore", "()V"));
    // Class and method are the ones that succeed above, so the signature is what makes this lookup
    // fail.
    EXPECT_FALSE(lumen::JniHelper::callStaticVoidMethod("org/lumen/cpp/AppActivity", "hideMore", "(I)V", {7}));
    EXPECT_TRUE(traced.empty());
}

TEST(HostCallText, ArgumentsAreListedInOrder)
{
    lumen::HostCall call{"org/lumen/cpp/AppActivity", "open", "(Ljava/lang/String;I)V", {"http://x", "3"}};
    EXPECT_EQ(describeHostCall(call), "org/lumen/cpp/AppActivity.open(http://x, 3)");
}

} // namespace
} // namespace plumtuft::host
