// Mini-game 16 of the menu, mirror eyes: a three-eyed monster stands before a
// mirror whose reflection closes some of its eyes on its own. Tapping the
// monster's eyes closes or opens them; when the monster matches its
// reflection (mirrored) a star lights, both smile and the reflection draws a
// new pattern. Five matches win; there is no loss. The pupils follow the finger.
#pragma once

#include "minigames/MiniGameFrame.h"
#include "minigames/StarRow.h"

class MiniGame19 : public MiniGameFrame {
public:
    static constexpr int kEyes = 3;
    static constexpr int kStars = 5;
    static constexpr int kPatterns = 8;
    // The reflection's pattern by draw: eye k closed; the last draw keeps the previous one.
    static const bool kPatternClosed[kPatterns - 1][kEyes];

    static const MiniGameValues Values;
    static Scene* createScene();
    CREATE_FUNC(MiniGame19)
    const MiniGameValues& values() const override { return Values; }

    ~MiniGame19() override;
    // Empty.
    void update(float dt) override;
    // The pupils look; a tap on a lid closes or opens that eye.
    bool onTouchesBegan(Touch* touch, Event* event) override;
    // The pupils look.
    void onTouchesMoved(Touch* touch, Event* event) override;
    // Logs the touch and shows the top bar.
    void onTouchesEnded(Touch* touch, Event* event) override;

    // The mirror, monster, star panel, pupils and lids, then the first pattern.
    void Create_PlayArea();
    // Draws the reflection's next pattern, never the monster's current eyes.
    void RandamEyeAction();
    // 0.5 s after a draw: the reflection's closed lids animate.
    void mirror_character_frameanimation();
    // Every pupil moves a little toward Touch_Pos.
    void DoEyeRotation();
    // The monster's lid of Last_Eye closes or opens.
    void frameanimation();
    void frameanimationforopeneye();
    // Every frame: the monster matches its reflection.
    void SameEye(float dt);
    // At a match: the reflection opens every eye.
    void characterEyeOpen();
    // 0.5 s after the win: the result screen.
    void ViewCallFunction(float dt);

    Sprite* Img_Bg = nullptr;
    Sprite* Img_Monster = nullptr;
    Sprite* Img_Reflection = nullptr;
    Sprite* Img_Eye[kEyes] = {};
    Sprite* Img_Mirror_Eye[kEyes] = {};
    Vec2 Eye_Rest[kEyes];
    Vec2 Mirror_Eye_Rest[kEyes];
    Sprite* Img_Lid[kEyes] = {};
    Sprite* Img_Mirror_Lid[kEyes] = {};
    bool Lid_Closed[kEyes] = {};
    bool Target_Closed[kEyes] = {};
    int Last_Eye = 0;
    Sprite* Img_Star[kStars] = {};
    int Star_Count = 0;

protected:
    MiniGame19() = default;
    void buildGame() override;
    std::vector<Sprite*> squeezedSprites() override { return {Img_Bg}; }
    void scheduleGame() override;

private:
    StarRow starRow();
    bool coolingDown() const;
    bool monsterMatchesReflection() const;
    void toggleEye(int k);
    void matched();
    void win();
};
