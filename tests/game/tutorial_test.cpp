// The tutorial: four pages turned by previous and next, texts from the
// dictionary's English entries, the dressed cat with its bubble, and the
// close button's round fade into the bathroom.
#include <string>

#include "app/Tutorial.h"
#include "common/TransitionRoundFade.h"
#include "rooms/Phase1_BathView.h"
#include "screens_fixture.h"

namespace {

using screens_test::ScreensTest;

// The English text (index 13) of a key in the shipped dictionary, read straight from it.
std::string english(const std::string& key)
{
    // Both at() calls throw on a missing key or a list shorter than 14 entries, so a gap in the
    // dictionary fails the test instead of comparing two empty texts.
    return towerPositions.at(key).asValueVector().at(13).asString();
}

// The helpers below read screen without a check, so a test must call open() or openAndSettle()
// before any of them.
class TutorialTest : public ScreensTest {
protected:
    // Shows the screen and keeps its layer without advancing the clock itself, so a test can still
    // see the start values of the opening animations, such as the cat above the screen and the
    // bubble at scale 0.
    Tutorial* open()
    {
        run(Tutorial::createScene());
        screen = topLayer<Tutorial>();
        return screen;
    }

    // The cat's drop and the bubble's pop are over by 1.35 s, as the cat test shows, so 1.5 s
    // leaves the screen at rest before the first tap.
    Tutorial* openAndSettle()
    {
        open();
        advanceSeconds(1.5);
        return screen;
    }

    // The turns go in as taps on the screen, not as direct calls, so a greyed button or
    // switched-off touches can swallow them just as they would for a player.
    void next() { tap(centreOnScreen(screen->Btn_Next)); }
    void previous() { tap(centreOnScreen(screen->Btn_Prev)); }
    // Past the 0.5 s in which touches are off after a page turn.
    void settle() { advanceSeconds(0.55); }

    // A skeleton may have no skin set; that case gives an empty name rather than a null access.
    std::string skinName() const
    {
        const Skin* skin = screen->Cat_Skeleton->getSkeleton()->getSkin();
        return skin ? skin->name : std::string();
    }

    // Outfit parts and ailments are shown or hidden by slot alpha, 1 or 0. The slot must exist in
    // the skeleton, because the result of findSlot is used directly.
    float alpha(const std::string& slot) const { return screen->Cat_Skeleton->findSlot(slot)->getColor().a; }

    // Null until open() fills it; the scene owns the layer.
    Tutorial* screen = nullptr;
};

TEST_F(TutorialTest, OpensOnPageOneWithItsTextsAndIcon)
{
    open();
    EXPECT_EQ(screen->Page_Index, 0);
    EXPECT_EQ(screen->Lbl_Title->getString(), english("Tutorial"));
    EXPECT_EQ(screen->Lbl_Heading->getString(), english("Txt1"));
    EXPECT_EQ(screen->Lbl_Message->getString(), english("msg1"));
    // The fixed box makes a long message wrap at 310 wide instead of running off the board.
    EXPECT_EQ(screen->Lbl_Message->getDimensions(), Size(310, 500));
    EXPECT_EQ(screen->Img_Bubble_Icon->getFileName(), "General_Btn_6.png");
    // A button that cannot be used stays on the board and is told apart by its opacity alone.
    EXPECT_EQ(screen->Btn_Prev->getOpacity(), Tutorial::kGreyed);
    EXPECT_EQ(screen->Btn_Next->getOpacity(), Tutorial::kUsable);
    // Comparing the whole list also checks the order of the two calls and that no further one was
    // made.
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"mainScreenFalse", "hideMore"}));
}

TEST_F(TutorialTest, TextsAreTheEnglishEntriesAtIndexThirteen)
{
    // Every entry of these arrays differs, so only index 13 can give "<key>-13".
    for (const char* key : {"Tutorial", "Txt1", "Txt2", "msg1", "msg2"}) {
        // Sixteen entries put index 13 inside the list with two more after it, so a reader that
        // took the last entry would be caught as well.
        ValueVector list;
        for (int i = 0; i < 16; ++i)
            list.emplace_back(std::string(key) + "-" + std::to_string(i));
        // The entries are replaced before the screen opens, because the title and the first page's
        // texts are set during opening.
        towerPositions[key] = Value(list);
    }
    // A different stored language is chosen on purpose: the texts must still come from index 13.
    settings()->setBoolForKey("IsLocalAppLanguage", true);
    settings()->setIntegerForKey("MyMultiLanguageID", 2);
    openAndSettle();
    EXPECT_EQ(screen->Lbl_Title->getString(), "Tutorial-13");
    EXPECT_EQ(screen->Lbl_Heading->getString(), "Txt1-13");
    EXPECT_EQ(screen->Lbl_Message->getString(), "msg1-13");
    next();
    EXPECT_EQ(screen->Lbl_Heading->getString(), "Txt2-13");
    EXPECT_EQ(screen->Lbl_Message->getString(), "msg2-13");
    settle();
    previous();
    EXPECT_EQ(screen->Lbl_Heading->getString(), "Txt1-13");
    // The stored language was really loaded, so the English texts above are not just the result of
    // an ignored setting.
    EXPECT_EQ(LanguageID, 2);
}

TEST_F(TutorialTest, PageStripHoldsTheFourPicturesSideBySide)
{
    open();
    // Pages stand one screen width apart with their centres at 512, 1536, 2560 and 3584. Moving
    // the strip to -2048 therefore brings page index 2 from 2560 to 512, the middle of the screen.
    for (int i = 0; i < Tutorial::kPages; ++i) {
        SCOPED_TRACE(i);
        Sprite* page = screen->Img_Page[i];
        EXPECT_EQ(page->getParent(), screen->Page_Strip);
        EXPECT_EQ(page->getFileName(), "Tutorial" + std::to_string(i + 1) + ".png");
        EXPECT_EQ(page->getPosition(), Vec2(512 + 1024 * i, 384));
    }
    EXPECT_EQ(screen->Btn_Prev->getPosition(), Vec2(502, 210));
    EXPECT_FLOAT_EQ(screen->Btn_Prev->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(screen->Btn_Close->getScaleX(), 0.85f);
}

// What the screen must show after a turn. The index counts from 0 while the dictionary keys count
// from 1, so index 1 goes with "Txt2" and "msg2"; heading and message hold keys, not the texts
// themselves.
struct PageCase {
    int index;
    const char* icon;
    const char* heading;
    const char* message;
};

TEST_F(TutorialTest, NextTurnsThroughTheFourPagesAndGreysAtTheEnd)
{
    openAndSettle();
    const PageCase pages[] = {{1, "General_Btn_2.png", "Txt2", "msg2"},
                              {2, "General_Btn_3.png", "Txt3", "msg3"},
                              {3, "General_Btn_4.png", "Txt4", "msg4"}};
    for (const PageCase& page : pages) {
        SCOPED_TRACE(page.index);
        next();
        EXPECT_EQ(screen->Page_Index, page.index);
        // Icon, texts and button opacity are checked before any time is advanced, since they
        // change with the tap while the strip is still sliding.
        EXPECT_EQ(screen->Img_Bubble_Icon->getFileName(), page.icon) << "changes at the tap";
        EXPECT_EQ(screen->Lbl_Heading->getString(), english(page.heading));
        EXPECT_EQ(screen->Lbl_Message->getString(), english(page.message));
        EXPECT_EQ(screen->Btn_Prev->getOpacity(), Tutorial::kUsable);
        // Without this wait the next tap would fall in the time when touches are off, and the loop
        // would stay on the same page.
        settle();
        EXPECT_NEAR(screen->Page_Strip->getPositionX(), -1024.0f * page.index, 0.01) << "slid in 0.5 s";
    }
    EXPECT_EQ(screen->Btn_Next->getOpacity(), Tutorial::kGreyed);
    // A fourth tap on the last page must change nothing. The sound count of 3 below shows that it
    // is silent too.
    next();
    EXPECT_EQ(screen->Page_Index, 3) << "next is greyed on the last page";
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 3);
}

TEST_F(TutorialTest, PreviousTurnsBackToPageOneAndGreysThere)
{
    openAndSettle();
    previous();
    EXPECT_EQ(screen->Page_Index, 0) << "previous is greyed on opening";
    // Three turns lead from index 0 to 3, each followed by the wait that makes the next tap count.
    for (int i = 0; i < 3; ++i) {
        next();
        settle();
    }
    // The first page's icon is number 6, not 1, so the icon cannot be worked out from the page
    // index; the table spells out each one.
    const PageCase pages[] = {{2, "General_Btn_3.png", "Txt3", "msg3"},
                              {1, "General_Btn_2.png", "Txt2", "msg2"},
                              {0, "General_Btn_6.png", "Txt1", "msg1"}};
    for (const PageCase& page : pages) {
        SCOPED_TRACE(page.index);
        previous();
        EXPECT_EQ(screen->Page_Index, page.index);
        EXPECT_EQ(screen->Img_Bubble_Icon->getFileName(), page.icon);
        EXPECT_EQ(screen->Lbl_Heading->getString(), english(page.heading));
        EXPECT_EQ(screen->Lbl_Message->getString(), english(page.message));
        EXPECT_EQ(screen->Btn_Next->getOpacity(), Tutorial::kUsable);
        settle();
        EXPECT_NEAR(screen->Page_Strip->getPositionX(), -1024.0f * page.index, 0.01);
    }
    // Back on page one, the previous button is greyed again after having been usable on the pages
    // between.
    EXPECT_EQ(screen->Btn_Prev->getOpacity(), Tutorial::kGreyed);
}

TEST_F(TutorialTest, ASecondTapWithinHalfASecondOfATurnIsNotReceived)
{
    openAndSettle();
    next();
    // At 0.3 s the touches are still off, so the next tap is lost.
    advanceSeconds(0.3);
    next();
    EXPECT_EQ(screen->Page_Index, 1);
    // Now 0.55 s have passed since the first turn. The third tap brings the index to 2, not 3,
    // which shows that the lost tap was not queued for later.
    advanceSeconds(0.25);
    next();
    EXPECT_EQ(screen->Page_Index, 2);
}

TEST_F(TutorialTest, CloseGoesThroughTheRoundFadeToTheBathroomFromAnyPage)
{
    openAndSettle();
    next();
    settle();
    tap(centreOnScreen(screen->Btn_Close));
    // The listener is off as soon as close is tapped, so a second tap during the pop cannot start
    // another scene change.
    EXPECT_FALSE(screen->Touch_Listener->isEnabled()) << "no further tap is received";
    // One sound is from the page turn and one from the close button.
    EXPECT_EQ(audioLog().effectsPlayed("Tap Button.mp3"), 2);
    // Counted from the tap, the checks fall at 0.45 s, with no fade yet, at 0.55 s, with the fade
    // running, and at 1.25 s, with the bathroom in place.
    advanceSeconds(0.45);
    EXPECT_EQ(transitionsOf<TransitionRoundFade>(), 0) << "the close button pops for 0.5 s first";
    advanceSeconds(0.1);
    EXPECT_EQ(transitionsOf<TransitionRoundFade>(), 1);
    EXPECT_TRUE(inTransition());
    advanceSeconds(0.7);
    EXPECT_TRUE(sceneIs<Phase1_BathView>());
    // The bathroom must be built once; a second one would mean that the close action ran twice.
    EXPECT_EQ(scenesOf<Phase1_BathView>(), 1);
}

TEST_F(TutorialTest, CloseWorksOnTheFirstPage)
{
    openAndSettle();
    tap(centreOnScreen(screen->Btn_Close));
    // Long enough for the 0.5 s pop and the fade after it, which the test above sees finished by
    // 1.25 s.
    advanceSeconds(1.3);
    EXPECT_TRUE(sceneIs<Phase1_BathView>());
}

TEST_F(TutorialTest, CatDropsInAndItsBubblePops)
{
    open();
    SkeletonAnimation* cat = screen->Cat_Skeleton;
    ASSERT_NE(cat, nullptr);
    // The cat starts 1000 above its resting height of 140 and keeps its x while it falls.
    EXPECT_EQ(cat->getPosition(), Vec2(280, 1140));
    EXPECT_FLOAT_EQ(cat->getScaleX(), 0.32f);
    EXPECT_FLOAT_EQ(cat->getScaleY(), 0.4f);
    EXPECT_EQ(cat->getLocalZOrder(), 1);
    EXPECT_EQ(cat->getCurrent(1)->getAnimation()->getName(), "Idle_Normal_Eyebrow_EB");
    EXPECT_EQ(screen->Img_Bubble->getParent(), cat);
    // A negative order draws a child behind its parent, so the bubble lies behind the cat.
    EXPECT_EQ(screen->Img_Bubble->getLocalZOrder(), -1);
    // The bubble is a child of the scaled cat, so its final scale of 2 comes out on screen as 0.64
    // wide and 0.8 high.
    EXPECT_FLOAT_EQ(screen->Img_Bubble->getScale(), 0);
    // At 0.85 s the cat has landed, and at 1.35 s the bubble has its full size.
    advanceSeconds(0.85);
    EXPECT_NEAR(cat->getPositionY(), 140, 0.01);
    advanceSeconds(0.5);
    EXPECT_FLOAT_EQ(screen->Img_Bubble->getScale(), 2);
}

TEST_F(TutorialTest, PlainCatWithoutAnOutfit)
{
    open();
    // With no outfit stored, the cat falls back to skin "1" and the first pair of eyes.
    EXPECT_EQ(skinName(), "1");
    EXPECT_FLOAT_EQ(alpha("Dressup/Eye/1"), 1);
    EXPECT_FLOAT_EQ(alpha("Dressup/Eye/1_2"), 1);
    // These slots belong to clothes or to other scenes, so each must be hidden explicitly for a
    // plain cat.
    for (const char* slot : {"Dressup/Dress/1", "Dressup/Cap/1", "Dressup/Bow/1", "Dirt", "apron", "left-eye",
                             "Fever", "T_Injury", "Face_Injury", "image 364"}) {
        SCOPED_TRACE(slot);
        EXPECT_FLOAT_EQ(alpha(slot), 0);
    }
}

TEST_F(TutorialTest, WearsTheStoredOutfitAndKeepsTheDefaultEyes)
{
    // The five values differ, so a key applied to the wrong part shows up. Item 1 picks the dress
    // with both sleeves, 2 the cap, 3 the bow, 4 the skin and 5 the eyes.
    settings()->setIntegerForKey("Character_Dressup_Item1", 3);
    settings()->setIntegerForKey("Character_Dressup_Item2", 4);
    settings()->setIntegerForKey("Character_Dressup_Item3", 2);
    settings()->setIntegerForKey("Character_Dressup_Item4", 5);
    settings()->setIntegerForKey("Character_Dressup_Item5", 6);
    open();
    for (const char* slot : {"Dressup/Dress/3", "Dressup/Sleves/Left/3", "Dressup/Sleves/Right/3", "Dressup/Cap/4",
                             "Dressup/Bow/2", "Dressup/Eye/6", "Dressup/Eye/6_2", "Dressup/Eye/1", "Dressup/Eye/1_2"}) {
        SCOPED_TRACE(slot);
        EXPECT_FLOAT_EQ(alpha(slot), 1);
    }
    // The number 2 was stored for the bow, so this dress would appear if the two keys were mixed
    // up.
    EXPECT_FLOAT_EQ(alpha("Dressup/Dress/2"), 0);
    EXPECT_EQ(skinName(), "5");
}

TEST_F(TutorialTest, BackKeyDoesNothing)
{
    openAndSettle();
    back();
    advanceSeconds(1);
    EXPECT_TRUE(sceneIs<Tutorial>());
    // A count of one shows that the key did not even start a change that had yet to finish.
    EXPECT_EQ(scenes.size(), 1u);
}

struct BoardSprite {
    const char* name;
    // A pointer to member lets one loop check several sprites of the screen, with the table row
    // naming which.
    Sprite* Tutorial::*member;
    const char* file;
    Vec2 position;
};

TEST_F(TutorialTest, BoardAndButtonsSitWhereTheLayoutSays)
{
    open();
    const BoardSprite rows[] = {
        {"board sheet", &Tutorial::Img_Board_Bg, "Complete_PopupBg.png", Vec2(512, 384)},
        {"board", &Tutorial::Img_Board, "popup.png", Vec2(512, 384)},
        {"next", &Tutorial::Btn_Next, "Setting_Next.png", Vec2(740, 212)},
        {"previous", &Tutorial::Btn_Prev, "Setting_prev.png", Vec2(502, 210)},
        {"close", &Tutorial::Btn_Close, "Setting_Close.png", Vec2(952, 703)},
    };
    for (const BoardSprite& row : rows) {
        SCOPED_TRACE(row.name);
        Sprite* sprite = screen->*row.member;
        // The assertion ends the test here on a null sprite, since the lines after it use the
        // pointer.
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getParent(), screen);
        EXPECT_EQ(sprite->getFileName(), row.file);
        EXPECT_EQ(sprite->getPosition(), row.position);
        EXPECT_LT(sprite->getLocalZOrder(), screen->Cat_Skeleton->getLocalZOrder()) << "the cat sits above the board";
    }
    // The button is squeezed in width alone; its height stays at full scale.
    EXPECT_FLOAT_EQ(screen->Btn_Next->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(screen->Btn_Next->getScaleY(), 1.0f);
    EXPECT_EQ(screen->Img_Bubble_Icon->getParent(), screen->Img_Bubble);
    EXPECT_EQ(screen->Img_Bubble_Icon->getPosition(), Vec2(82, 66));
    // This position is in the cat's own space, so the bubble moves with the cat during the drop.
    EXPECT_EQ(screen->Img_Bubble->getPosition(), Vec2(140, 870));
    // With the anchor at its lower left corner, the bubble grows up and to the right from that
    // point as it pops.
    EXPECT_EQ(screen->Img_Bubble->getAnchorPoint(), Vec2::ZERO);
}

struct BoardLabel {
    const char* name;
    Label* Tutorial::*member;
    float size;
    Vec2 position;
};

TEST_F(TutorialTest, LabelsUseTheRoundedFontInGreen)
{
    open();
    const BoardLabel rows[] = {{"title", &Tutorial::Lbl_Title, 45, Vec2(520, 615)},
                               {"heading", &Tutorial::Lbl_Heading, 40, Vec2(605, 520)},
                               {"message", &Tutorial::Lbl_Message, 40, Vec2(611, 186)}};
    for (const BoardLabel& row : rows) {
        SCOPED_TRACE(row.name);
        Label* label = screen->*row.member;
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getParent(), screen);
        // The name and size are those of a system font, which is why the size is read with
        // getSystemFontSize.
        EXPECT_EQ(label->getFontName(), "Arial Rounded MT Bold");
        EXPECT_FLOAT_EQ(label->getSystemFontSize(), row.size);
        EXPECT_EQ(label->getPosition(), row.position);
        // The three colour channels are compared one by one; the alpha is left out of the check.
        const Color4B colour = label->getTextColor();
        EXPECT_EQ(colour.r, 0);
        EXPECT_EQ(colour.g, 105);
        EXPECT_EQ(colour.b, 26);
    }
}

} // namespace
