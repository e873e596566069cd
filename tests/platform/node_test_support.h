// Shared set-up for the tests of drawable nodes: the harness (fresh director,
// test view, assets and test data on the search path, seeded randomness,
// captured log, leak check) with a running scene, and a renderer that
// records what nodes submit.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "harness/harness.h"
#include "platform/director.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "platform/texture.h"

namespace lumen::testing_support {

struct Submission {
    float globalZ = 0;
    Texture2D* texture = nullptr;
    BlendFunc blend;
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
};

class RecordingRenderer : public Renderer {
public:
    void addTriangles(float globalZ, Texture2D* texture, const BlendFunc& blend, const Vertex* vertices,
                      int vertexCount, const uint16_t* indices, int indexCount) override
    {
        submissions.push_back({globalZ, texture, blend, std::vector<Vertex>(vertices, vertices + vertexCount),
                               std::vector<uint16_t>(indices, indices + indexCount)});
    }
    std::size_t quadCount() const
    {
        std::size_t n = 0;
        for (const auto& s : submissions)
            n += s.indices.size() / 6;
        return n;
    }
    std::vector<Submission> submissions;
};

class NodeTest : public plumtuft::test::HarnessTest {
protected:
    void SetUp() override
    {
        HarnessTest::SetUp();
        scene = run(Scene::create());
    }

    void frames(int n) { advance(n); }
    TextureCache* cache() const { return Director::getInstance()->getTextureCache(); }

    Scene* scene = nullptr;
};

} // namespace lumen::testing_support
