// The scene scale step that every scene change (push, replace, pop) runs.
#pragma once

namespace lumen {
class Scene;
}

// Calms the outgoing scene (its own actions stopped, Y scale 1) and gives the
// incoming scene the Y scale stored in the float key "Scale_Ratio" (0 when
// the key is missing; the launch stores 1.0). Either scene may be null.
void ApplySceneScaleRatio(lumen::Scene* running, lumen::Scene* next);

// Registers ApplySceneScaleRatio as the director's scene-change hook; the
// launch calls it before the first scene.
void InstallSceneScaleStep();
