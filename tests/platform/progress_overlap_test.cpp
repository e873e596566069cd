// Two progress actions on one timer: they step in the order they started,
// so the later one's value is the one left each frame, to its end.
#include "platform/progress_timer.h"
#include "platform/sprite.h"
#include "tests/platform/action_test_support.h"

namespace lumen::action_testing {
namespace {

TEST_F(ActionTest, TheLaterOfTwoProgressActionsWinsEachFrameToItsEnd)
{
    ProgressTimer* bar = ProgressTimer::create(Sprite::create());
    scene->addChild(bar);
    bar->runAction(ProgressFromTo::create(0.4f, 0, 10));
    frames(12);  // 0.2 s: halfway
    const float halfway = bar->getPercentage();
    EXPECT_NEAR(halfway, 5, 1.0f);
    bar->runAction(ProgressFromTo::create(0.4f, halfway, 20));
    frames(12);  // the first has ended at 10 in this stretch; the second is halfway and holds
    EXPECT_NEAR(bar->getPercentage(), halfway + (20 - halfway) / 2, 1.0f);
    frames(13);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 20);
}

} // namespace
} // namespace lumen::action_testing
