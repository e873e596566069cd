/*
 * Scales each axis by the window's size over the design size, swapping 1024 and 768 for a portrait
 * window; 2048 x 1536 gives 2 on both axes.
 */
#include "common/DesignSpace.h"

#include "platform/director.h"

using namespace lumen;

float DesignScaleX()
{
    Size win = Director::getInstance()->getWinSize();
    // A square window divides by 1024 on both axes.
    return win.width / (win.width < win.height ? 768.0f : 1024.0f);
}

float DesignScaleY()
{
    Size win = Director::getInstance()->getWinSize();
    return win.height / (win.width > win.height ? 768.0f : 1024.0f);
}

float DesignScale()
{
    return (DesignScaleX() + DesignScaleY()) / 2;
}
