// The root of a tree that the director runs.
#pragma once

#include "platform/node.h"

namespace lumen {

class Scene : public Node {
public:
    LUMEN_CREATE_FUNC(Scene)
    bool init() override;
    std::string describe() const override;

    // The first child that is a Layer (the scene's "top layer"; traces and
    // tests name a scene by it), or null.
    Node* getTopLayer() const;

protected:
    Scene();
};

} // namespace lumen
