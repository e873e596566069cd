// The shared layers a room of the home builds for itself: the cat layer, the
// top bar, the dirt overlay, hint layers and (living room, bedroom) the
// particle layer. A room lists them as a table of (member, z-order) in its own
// creation order; creation order matters for layers at equal z-order, which
// draw, and take touches, in the order they were added.
#pragma once

#include <initializer_list>
#include <optional>
#include <variant>

#include "common/GameCommon.h"

class Common_DirtView;
class HintAnimation;
class HUDLayer;
class ParticleSetup;
class UILayer;

// The room member a new layer is stored in; its type says which layer to build.
using SharedLayerSlot = std::variant<UILayer**, HUDLayer**, Common_DirtView**, HintAnimation**, ParticleSetup**>;

struct SharedLayerRow {
    SharedLayerSlot slot;
    // Empty: added without a z-order (the layer keeps its own, 0).
    std::optional<int> z;
};

// Builds each row's layer, stores it in the row's member and adds it to the
// room, in table order. A cat layer also puts on the saved outfit. Defined
// with the layers it builds (pet/SharedLayers.cpp).
void AddSharedLayers(Layer* room, std::initializer_list<SharedLayerRow> rows);

// The squeeze every room applies once the layout flags are set: the room to
// 0.8 of its width about the window centre (its children, the top bar and the
// cat layer included) and the background's X scale set to `bgScaleX` to fill
// it. Without it the top bar's right-hand buttons would sit outside the window.
void SqueezeRoom(Layer* room, Sprite* bg, float bgScaleX);

// Switches the event dispatcher on. Each room of the home calls it from its
// onEnterTransitionDidFinish: an input lock pending in the scene it replaced
// died with that scene's timers, and would otherwise leave input off for good.
void SwitchInputOnAtStart();
