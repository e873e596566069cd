// The x-ray picture: tapping the nine broken bones, the bar, the switch and
// its veil, and the completion back to the hall.
#include "hospital/Hospital_MainView.h"
#include "hospital/Hospital_XrayView.h"
#include "hospital_test_support.h"

namespace {

using hospital_test::HospitalTest;

// The tests drive the scene with touches and timed frames, then read the layer's fields. Waits sit
// just past or short of a deadline: 0.45 s for the 0.4 s bone pulse, 0.6 s for the veil's fade, 1
// s from the ninth mend to completion.
class XrayTest : public HospitalTest {
protected:
    void SetUp() override
    {
        HospitalTest::SetUp();
        run(Hospital_XrayView::createScene());
        room = topLayer<Hospital_XrayView>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use room without
        // a null check.
        ASSERT_NE(room, nullptr);
    }

    // A point on broken bone k's hit box that no earlier row's box holds.
    Vec2 boneTapPoint(int k) const
    {
        // Walks outward from the box's centre in steps of a twentieth of its size, trying the four
        // mirrored points at each step, and takes the first that lies in no lower-numbered box.
        // With a centre at 200 and a width of 100, fx 0.55 tries x 205 and then 195. Without this,
        // a tap meant for bone k could count for an earlier bone.
        Sprite* hit = room->Img_Hit[k];
        const Rect box = hit->getBoundingBox();
        for (float fy = 0.5f; fy < 1; fy += 0.05f)
            for (float fx = 0.5f; fx < 1; fx += 0.05f)
                for (float sx : {1.0f, -1.0f})
                    for (float sy : {1.0f, -1.0f}) {
                        const Vec2 p(box.getMidX() + sx * (fx - 0.5f) * box.size.width,
                                     box.getMidY() + sy * (fy - 0.5f) * box.size.height);
                        bool earlier = false;
                        for (int j = 0; j < k; ++j)
                            earlier = earlier || boxHoldsPoint(room->Img_Hit[j]->getBoundingBox(), p);
                        if (!earlier)
                            return room->convertToWorldSpace(p);
                    }
        ADD_FAILURE() << "bone " << k << " has no point of its own";
        return {};
    }

    void tapBone(int k) { tap(boneTapPoint(k)); }
    // Five taps, each after the last one's 0.4 s pulse.
    void mend(int k)
    {
        // Returns 0.45 s after the fifth tap, which later waits build on: after the ninth mend,
        // completion is still 0.55 s away. On a mended bone the taps change nothing, so a repeated
        // call leaves the count at five.
        for (int t = 0; t < 5; ++t) {
            tapBone(k);
            advanceSeconds(0.45);
        }
    }
    void tapSwitch() { tap(centreOnScreen(room->Img_Switch)); }
    float bar() const { return room->Progress_Bar->getPercentage(); }
    int boneTaps() { return audioLog().effectsPlayed("bone Joint Tap.mp3"); }

    // Whether the room takes a touch going down at p (window coordinates).
    bool claims(const Vec2& p)
    {
        // The handler is called directly, with no touch end to follow. This is more than a
        // question: a press on the switch works it, as the test with the x-ray off relies on. The
        // touch gets the point as given and with y flipped against a height of 768, so 740 becomes
        // 28.
        Touch touch;
        touch.setTouchInfo(0, p, Vec2(p.x, 768 - p.y));
        return room->onTouchesBegan(&touch, nullptr);
    }

    Hospital_XrayView* room = nullptr;
};

TEST_F(XrayTest, OpensOnWithEveryRingPulsingAndTheBarEmpty)
{
    EXPECT_TRUE(room->IsOn());
    EXPECT_FLOAT_EQ(bar(), 0);
    EXPECT_EQ(room->Img_Sheet->getOpacity(), 0);
    for (Sprite* ring : room->Img_Ring) {
        EXPECT_TRUE(ring->isVisible());
        EXPECT_GT(ring->getNumberOfRunningActions(), 0);
    }
    for (Sprite* bone : room->Img_Bone)
        ASSERT_NE(bone, nullptr);
    EXPECT_EQ(room->Img_Broken[0]->getFileName().find("Hospital_ske_ear2.png") != std::string::npos, true);
    EXPECT_GT(hostCallCount("hideMore"), 0);
    EXPECT_GT(hostCallCount("mainScreenFalse"), 0);
}

TEST_F(XrayTest, FiveAcceptedTapsMendABoneAndTheBarRisesByOneNinth)
{
    tapBone(0);
    advanceSeconds(0.2);
    tapBone(0);  // still pulsing: ignored, without a sound
    EXPECT_EQ(boneTaps(), 1);
    EXPECT_EQ(room->Bone_Taps[0], 1);
    // Makes 0.45 s since the accepted tap, just past its pulse; the ignored one must not have
    // restarted it.
    advanceSeconds(0.25);
    for (int t = 2; t <= 4; ++t) {
        tapBone(0);
        advanceSeconds(0.45);
    }
    EXPECT_EQ(room->Bone_Taps[0], 4);
    EXPECT_TRUE(room->Img_Ring[0]->isVisible());
    tapBone(0);
    EXPECT_TRUE(room->IsMended(0));
    EXPECT_FALSE(room->Img_Ring[0]->isVisible());
    EXPECT_NE(room->Img_Broken[0]->getFileName().find("Hospital_ske_ear22.png"), std::string::npos);
    EXPECT_EQ(audioLog().effectsPlayed("X-Ray Progress Bar Move OK.mp3"), 1);
    advanceSeconds(0.45);
    // Each mend is worth 11.11, so nine give 99.99 and not 100; the later tests expect 88.88 after
    // eight.
    EXPECT_NEAR(bar(), 11.11f, 0.01f);

    // A sixth tap on the mended bone: nothing at all.
    tapBone(0);
    advanceSeconds(0.45);
    EXPECT_EQ(boneTaps(), 5);
    EXPECT_NEAR(bar(), 11.11f, 0.01f);
}

TEST_F(XrayTest, EachRingHidesWithItsOwnBone)
{
    // Bones 7 and 8 of the test order have rings 7 and 6: each ring sits on its own bone.
    const int ringOf[] = {0, 1, 2, 3, 4, 5, 7, 6, 8};
    // Indices here count from 0: bone 6 hides ring 7 and bone 7 hides ring 6. Mending bone 6 first
    // already tells a ring chosen by the bone's own index from the right one.
    for (int k : {6, 7}) {
        mend(k);
        EXPECT_FALSE(room->Img_Ring[ringOf[k]]->isVisible()) << k;
    }
    EXPECT_TRUE(room->Img_Ring[8]->isVisible());
}

TEST_F(XrayTest, EarlierRowsWinWhereHitBoxesOverlap)
{
    struct Overlap {
        int first, second;
    };
    // An ear before the face, the face before hand 1, hand 1 before the body bones, bone 7 before bone 8.
    const Overlap overlaps[] = {{0, 2}, {1, 2}, {2, 3}, {3, 5}, {6, 7}};
    // Taps add up across the passes, so the order of the pairs matters: a bone must be checked as
    // second, with no taps, before it takes one as first. With {2, 3} ahead of {0, 2}, bone 2
    // would already hold one tap and the last check would fail.
    for (const Overlap& o : overlaps) {
        SCOPED_TRACE(o.first);
        const Rect both = room->Img_Hit[o.first]->getBoundingBox();
        const Rect other = room->Img_Hit[o.second]->getBoundingBox();
        ASSERT_TRUE(both.intersectsRect(other));
        // The larger of the two minimums on each axis gives the lower left corner of the shared
        // area; one unit inwards lies in both boxes unless the overlap is thinner than that, which
        // the assert catches.
        const Rect common(std::max(both.getMinX(), other.getMinX()), std::max(both.getMinY(), other.getMinY()), 0, 0);
        const Vec2 p(common.origin.x + 1, common.origin.y + 1);
        ASSERT_TRUE(boxHoldsPoint(both, p) && boxHoldsPoint(other, p));
        const int before = room->Bone_Taps[o.first];
        tap(room->convertToWorldSpace(p));
        advanceSeconds(0.45);
        EXPECT_EQ(room->Bone_Taps[o.first], before + 1);
        EXPECT_EQ(room->Bone_Taps[o.second], 0);
    }
}

TEST_F(XrayTest, EightMendsDoNothingAndTheNinthCompletesOneSecondLater)
{
    for (int k = 0; k < 8; ++k)
        mend(k);
    advanceSeconds(1.2);
    EXPECT_NEAR(bar(), 88.88f, 0.01f);
    EXPECT_FALSE(Is_Hospital_View_Done[2]);
    EXPECT_TRUE(inputOn());

    mend(8);  // the last tap 0.45 s ago
    EXPECT_NEAR(bar(), 99.99f, 0.01f);
    EXPECT_FALSE(Is_Hospital_View_Done[2]);
    advanceSeconds(0.6);
    EXPECT_TRUE(Is_Hospital_View_Done[2]);
    EXPECT_FALSE(inputOn());
    EXPECT_EQ(audioLog().effectsPlayed("Cat_Happy_7.mp3"), 1);
    EXPECT_NE(room->Img_Switch->getFileName().find("Switch_Off"), std::string::npos);
    EXPECT_GT(room->Img_Hand[0]->getNumberOfRunningActions(), 0);  // the cheer's wiggle

    // At 2.95 s after the last tap the picture still stands; at 3.15 s the hall has replaced it,
    // so the cheer gets about two seconds.
    advanceSeconds(1.9);
    EXPECT_TRUE(topLayer<Hospital_XrayView>() != nullptr);
    advanceSeconds(0.2);
    ASSERT_TRUE(sceneIs<Hospital_MainView>());
    EXPECT_EQ(need(), 1);  // the hall's return mode moved the need on
    EXPECT_TRUE(topLayer<Hospital_MainView>()->Img_Dust[0]->isVisible());
}

TEST_F(XrayTest, SwitchingOffAndOnKeepsEveryBonesTapsAndMends)
{
    mend(0);
    tapBone(1);
    advanceSeconds(0.45);
    tapBone(1);
    advanceSeconds(0.45);
    tapSwitch();
    advanceSeconds(0.6);
    EXPECT_FALSE(room->IsOn());
    EXPECT_EQ(room->Img_Broken[0]->getOpacity(), 0);
    tapSwitch();
    advanceSeconds(0.6);
    EXPECT_TRUE(room->IsOn());
    EXPECT_EQ(room->Img_Broken[0]->getOpacity(), 255);
    EXPECT_FALSE(room->Img_Ring[0]->isVisible());  // a hidden ring stays hidden

    // The mended bone stays mended and ignores taps; bone 1 needs its last three.
    mend(0);
    EXPECT_EQ(room->Bone_Taps[0], 5);
    EXPECT_NEAR(bar(), 11.11f, 0.01f);
    for (int t = 0; t < 3; ++t) {
        tapBone(1);
        advanceSeconds(0.45);
    }
    EXPECT_TRUE(room->IsMended(1));
    EXPECT_NEAR(bar(), 22.22f, 0.01f);
}

TEST_F(XrayTest, NineMendsWithTogglesBetweenEndAtTheFullBarOnce)
{
    for (int k = 0; k < 8; ++k) {
        mend(k);
        tapSwitch();
        advanceSeconds(0.6);
        tapSwitch();
        advanceSeconds(0.6);
        // Tapping the mended bones again counts nothing.
        for (int j = 0; j <= k; ++j) {
            tapBone(j);
            advanceSeconds(0.45);
        }
    }
    EXPECT_FALSE(Is_Hospital_View_Done[2]);
    EXPECT_NEAR(bar(), 88.88f, 0.01f);
    mend(8);
    advanceSeconds(0.6);
    EXPECT_NEAR(room->Bar_Target, 99.99f, 0.01f);
    EXPECT_NEAR(bar(), 99.99f, 0.01f);
    // One sound for each mend: the 36 extra taps on mended bones, 1 + 2 and so on up to 8, added
    // none.
    EXPECT_EQ(audioLog().effectsPlayed("X-Ray Progress Bar Move OK.mp3"), 9);
    EXPECT_TRUE(Is_Hospital_View_Done[2]);
}

TEST_F(XrayTest, TwoMendsCloseTogetherRiseToTheSumAndCompleteOnce)
{
    for (int k = 0; k < 7; ++k)
        mend(k);
    // Bones 8 and 9 one tap short each, then their fifth taps 0.1 s apart.
    for (int t = 0; t < 4; ++t) {
        tapBone(7);
        tapBone(8);
        advanceSeconds(0.45);
    }
    advanceSeconds(1.2);
    // Counted from this tap: second mend at 0.1 s, bar read at 0.6 s, cheer counted at 1.6 s,
    // scenes at 4.1 s. One second after either mend has passed by then, so a second cheer or hall
    // would be counted.
    tapBone(7);
    advanceSeconds(0.1);
    tapBone(8);
    advanceSeconds(0.5);
    EXPECT_NEAR(bar(), 99.99f, 0.01f);
    advanceSeconds(1.0);
    EXPECT_EQ(audioLog().effectsPlayed("Cat_Happy_7.mp3"), 1);
    advanceSeconds(2.5);
    EXPECT_EQ(scenesOf<Hospital_MainView>(), 1);
}

TEST_F(XrayTest, TwoMendsWithinThePulseOfTheBarEndAtTwoNinths)
{
    for (int t = 0; t < 4; ++t) {
        tapBone(0);
        tapBone(1);
        advanceSeconds(0.45);
    }
    tapBone(0);
    advanceSeconds(0.2);
    const float atSecondMend = bar();
    tapBone(1);
    advanceSeconds(0.1);
    EXPECT_GT(bar(), atSecondMend);  // the second rise starts where the first stands
    advanceSeconds(0.4);
    // The target is the sum of the mends, not the bar's height plus one share: from a height of 5
    // that would give 16.11.
    EXPECT_NEAR(bar(), 22.22f, 0.01f);
}

TEST_F(XrayTest, WithTheXrayOffBoneTapsAreNotClaimedAndDoNothing)
{
    tapSwitch();
    advanceSeconds(0.6);
    const Vec2 bone = boneTapPoint(2);
    EXPECT_FALSE(claims(bone));
    tap(bone);
    EXPECT_EQ(boneTaps(), 0);
    // This press really turns the x-ray on, which the next wait and check depend on.
    EXPECT_TRUE(claims(centreOnScreen(room->Img_Switch)));
    advanceSeconds(0.6);
    EXPECT_TRUE(room->IsOn());
    advanceSeconds(0.1);
    EXPECT_TRUE(claims(bone));
    EXPECT_TRUE(claims(Vec2(980, 740)));  // on, a touch on nothing is claimed too
}

TEST_F(XrayTest, TheSwitchIsIgnoredWhileTheVeilFades)
{
    tapSwitch();
    advanceSeconds(0.3);
    tapSwitch();
    EXPECT_FALSE(room->IsOn());
    EXPECT_EQ(audioLog().effectsPlayed("X-Ray Machine switch on-off.mp3"), 1);
    advanceSeconds(0.3);
    EXPECT_EQ(room->Img_Sheet->getOpacity(), 255);
    tapSwitch();
    EXPECT_TRUE(room->IsOn());
}

TEST_F(XrayTest, TurningOffAfterTheLastMendStillCompletesWithTheSwitchReadingOff)
{
    for (int k = 0; k < 8; ++k)
        mend(k);
    for (int t = 0; t < 4; ++t) {
        tapBone(8);
        advanceSeconds(0.45);
    }
    tapBone(8);
    advanceSeconds(0.5);
    // Turns the x-ray off halfway through the completion delay. Completion must leave the switch
    // off; one that merely flipped it would make it read on.
    tapSwitch();
    advanceSeconds(0.6);
    EXPECT_TRUE(Is_Hospital_View_Done[2]);
    EXPECT_NE(room->Img_Switch->getFileName().find("Switch_Off"), std::string::npos);
    EXPECT_EQ(room->Img_Switch->getOpacity(), 254);
}

TEST_F(XrayTest, BackOpensTheHallInArrivalModeOnce)
{
    mend(0);
    tap(centreOnScreen(room->Btn_Back));
    tap(centreOnScreen(room->Btn_Back));
    advanceSeconds(0.3);
    ASSERT_TRUE(sceneIs<Hospital_MainView>());
    EXPECT_EQ(scenesOf<Hospital_MainView>(), 1);
    EXPECT_FALSE(Is_Hospital_View_Done[2]);
    EXPECT_EQ(need(), 0);
}

} // namespace
