/*
 * Builds immovable box bodies from pixel measures, dividing each length by one shared factor
 * before Box2D sees it.
 */
#include "common/PhysicsHelpers.h"

#include <box2d/box2d.h>

namespace {
constexpr float kPixelsPerMetre = 32.0f;
}

b2Body* AddWall(b2World* world, float halfWidth, float halfHeight, float centreX, float centreY)
{
    b2BodyDef bodyDef;
    bodyDef.type = b2_staticBody;
    bodyDef.position.Set(centreX / kPixelsPerMetre, centreY / kPixelsPerMetre);
    bodyDef.angle = 0.0f;
    bodyDef.linearDamping = 0.0f;
    bodyDef.angularDamping = 0.0f;
    bodyDef.allowSleep = true;
    bodyDef.awake = true;
    bodyDef.enabled = true;
    bodyDef.gravityScale = 1.0f;
    b2Body* body = world->CreateBody(&bodyDef);

    b2PolygonShape box;
    // SetAsBox takes half-extents, so a wall 320 pixels wide comes in as halfWidth 160 and reaches
    // 5 metres to each side of its centre.
    box.SetAsBox(halfWidth / kPixelsPerMetre, halfHeight / kPixelsPerMetre);
    b2FixtureDef fixtureDef;
    fixtureDef.shape = &box;
    fixtureDef.friction = 1.0f;
    fixtureDef.restitution = 0.1f;
    fixtureDef.density = 1.0f;
    fixtureDef.isSensor = false;
    fixtureDef.filter.categoryBits = 0x0001;
    fixtureDef.filter.maskBits = 0xFFFF;
    fixtureDef.filter.groupIndex = 0;
    // CreateFixture clones the shape, so the local box may go out of scope on return.
    body->CreateFixture(&fixtureDef);
    return body;
}
