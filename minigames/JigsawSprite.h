// One piece of the jigsaw: a sprite that knows the ids of its four sides and
// carries four hidden edge dots, one at the middle of each side, tagged with
// that side's id. Two pieces that belong side by side share the id of their
// common side; the game finds neighbours by the tags and places of the dots.
#pragma once

#include "common/GameCommon.h"

class JigsawSprite : public Sprite {
public:
    // A piece of the whole texture with the four side ids and its dots; null
    // without a texture or when the sprite's initialisation fails.
    static JigsawSprite* create(Texture2D* texture, int left, int top, int right, int bottom);
    // Stores the ids, then initialises the sprite with the whole texture.
    virtual bool initWithTexture(Texture2D* texture, int left, int top, int right, int bottom);
    using Sprite::initWithTexture;

    // The dots keep the tags they were made with.
    void setLEFT_Tag(int id) { LEFT_Tag = id; }
    void setTOP_Tag(int id) { TOP_Tag = id; }
    void setRIGHT_Tag(int id) { RIGHT_Tag = id; }
    void setBOTTOM_Tag(int id) { BOTTOM_Tag = id; }
    int getLEFT_Tag() const { return LEFT_Tag; }
    int getRIGHT_Tag() const { return RIGHT_Tag; }
    int getTOP_Tag() const { return TOP_Tag; }
    int getBOTTOM_Tag() const { return BOTTOM_Tag; }

    // The dots' scale for the current grid: 1 for three rows (or two rows of
    // three columns), else 1.5.
    static float DotScale();

    int LEFT_Tag = 0;
    int TOP_Tag = 0;
    int RIGHT_Tag = 0;
    int BOTTOM_Tag = 0;

protected:
    JigsawSprite() = default;

private:
    void addDots();
};
