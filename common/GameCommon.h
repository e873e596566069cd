// The one header every game file includes: the engine layer, its namespace,
// the two-phase construction macro, the shared globals and the helpers.
#pragma once

#include "platform/action.h"
#include "platform/actions.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/director.h"
#include "platform/event.h"
#include "platform/files.h"
#include "platform/label.h"
#include "platform/layer.h"
#include "platform/log.h"
#include "platform/math.h"
#include "platform/menu.h"
#include "platform/node.h"
#include "platform/particle.h"
#include "platform/progress_timer.h"
#include "platform/random.h"
#include "platform/ref.h"
#include "platform/scene.h"
#include "platform/scheduler.h"
#include "platform/settings.h"
#include "platform/skeleton/skeleton_animation.h"
#include "platform/sprite.h"
#include "platform/texture.h"
#include "platform/transition.h"
#include "platform/value.h"

using namespace lumen;

#ifndef CREATE_FUNC
// Gives game classes a short name for the engine's macro; the guard keeps a CREATE_FUNC that is
// already defined. It stands above the common headers because a macro must be defined before the
// line that uses it, so a class declared in one of them can use it too. LUMEN_CREATE_FUNC itself
// is looked up only where CREATE_FUNC is expanded, so it has to be defined by then, not here. The
// using directive above likewise reaches the headers below.
#define CREATE_FUNC(T) LUMEN_CREATE_FUNC(T)
#endif

#include "common/Globals.h"

#include "common/DesignSpace.h"
#include "common/FormattedText.h"
#include "common/GoogleAnalytics.h"
#include "common/ImageChange.h"
#include "common/NodeActions.h"
#include "common/NodeHelpers.h"
#include "common/PhysicsHelpers.h"
#include "common/SceneScaleStep.h"
#include "common/SkeletonActions.h"
#include "common/SkeletonCache.h"
#include "common/SkeletonHelpers.h"
#include "common/SkeletonSprite.h"
#include "common/SoundAction.h"
#include "common/TapHelpers.h"
#include "common/TransitionRoundFade.h"
