// What nodes submit when they draw: textured triangles with a colour per
// vertex, a blend function and a global z. The renderer (render/) sorts the
// submissions of a frame by global z (stable, so tree order holds among
// equals) and draws them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/math.h"

namespace lumen {

class Texture2D;

struct Vertex {
    float x = 0, y = 0;   // window space (design units, y up)
    Color4B color;        // straight (non-premultiplied) colour and alpha
    float u = 0, v = 0;   // 0..1 across the texture, v down from the top row
};

class Renderer {
public:
    virtual ~Renderer() = default;
    // Triangles of `texture` (null: untextured, vertex colour only).
    virtual void addTriangles(float globalZ, Texture2D* texture, const BlendFunc& blend, const Vertex* vertices,
                              int vertexCount, const uint16_t* indices, int indexCount) = 0;
    // A quad given by its four corners: bottom-left, bottom-right, top-left, top-right.
    void addQuad(float globalZ, Texture2D* texture, const BlendFunc& blend, const Vertex quad[4])
    {
        static const uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
        addTriangles(globalZ, texture, blend, quad, 4, kQuadIndices, 6);
    }
};

// A w x h rectangle at the node's origin as addQuad's four corners, texture
// u0..u1 from left to right, v0 on the top edge and v1 on the bottom one.
inline void rectQuad(Vertex quad[4], float w, float h, const Color4B& color, float u0, float v0, float u1, float v1)
{
    quad[0] = {0, 0, color, u0, v1};
    quad[1] = {w, 0, color, u1, v1};
    quad[2] = {0, h, color, u0, v0};
    quad[3] = {w, h, color, u1, v0};
}

// Moves `count` vertices from node space to window space.
inline void transformVertices(Vertex* vertices, std::size_t count, const AffineTransform& nodeToWorld)
{
    for (std::size_t i = 0; i < count; ++i) {
        Vec2 p = nodeToWorld.apply(Vec2(vertices[i].x, vertices[i].y));
        vertices[i].x = p.x;
        vertices[i].y = p.y;
    }
}

} // namespace lumen
