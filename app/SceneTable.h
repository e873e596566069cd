// The scenes a run can start in by name (the host's `--scene NAME`): every
// top-layer class the trace prints, and popups over their room as
// "ROOM/POPUP". One table, in app/SceneTable.cpp.
#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "platform/scene.h"

struct NamedScene {
    // The trace's name: the top layer's class, or "ROOM/POPUP".
    const char* name;
    // Sets the globals the game's own way into the scene sets, then builds it.
    std::function<lumen::Scene*()> make;
    // For a popup: opens it over the room, the way the room opens it, once the
    // room is the running scene. Null for a plain scene.
    void (*open)(lumen::Scene* room);
};

// Every named scene, in table order; the mini-games come from the dispatch,
// one row per game.
std::span<const NamedScene> NamedScenes();
// The row of that name, or null.
const NamedScene* FindNamedScene(std::string_view name);
