/*
 * A bubble's life is one action sequence on the sprite: the pop step hides it and leaves the
 * burst, and the last step takes it off its layer.
 */
#include "rooms/SoapBubbles.h"

#include "common/NodeHelpers.h"

Sprite* AddDriftingSoapBubble(Node* layer, const std::string& image, const Vec2& at, int z)
{
    Sprite* bubble = createSprite(layer, image, at, z);
    bubble->setOpacity(200);
    // Starts at 0, then jumps to `first`, at most 0.4; `last` is at least 0.5, so it grows.
    bubble->setScale(0);
    float seconds = 2 + random01();
    float first = 0.4f * random01();
    float dx = 100 - 200 * random01();
    float dy = 100 - 200 * random01();
    float last = 0.5f + 0.2f * random01();
    bubble->runAction(Sequence::create(
        ScaleTo::create(0, first),
        EaseSineOut::create(Spawn::create(MoveBy::create(seconds, Vec2(dx, dy)), ScaleTo::create(seconds, last))),
        CallFunc::create([layer, bubble] { PopSoapBubble(layer, bubble); }), RemoveSelf::create()));
    return bubble;
}

void PopSoapBubble(Node* layer, Sprite* bubble)
{
    bubble->setVisible(false);
    AddParticle(layer, "Bubble_Blast.plist", bubble->getPosition(), false, true, 0);
}
