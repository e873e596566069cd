// Static walls for a Box2D world (32 screen pixels per metre).
#pragma once

class b2Body;
class b2World;

// A static body centred at (centreX / 32, centreY / 32) metres with one box
// fixture of half-extents (halfWidth / 32, halfHeight / 32): friction 1,
// restitution 0.1, density 1, category 1, mask all bits, group 0. The world
// owns the body. All arguments are in screen pixels.
b2Body* AddWall(b2World* world, float halfWidth, float halfHeight, float centreX, float centreY);
