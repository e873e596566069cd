// The skeleton node: a skeleton posed by an animation state, stepped every
// frame in its own update, drawn as textured triangles.
//
// Every creation from files goes through the file-data provider, so the
// game's skeleton cache can hand out one shared parsed copy per atlas. The
// node keeps its data alive by reference either way; `ownsData` only says
// whether the data was made for this node alone.
//
// Coordinates: bones, slots and bounds are in the node's own space (the
// skeleton's space, origin at the node's position, y up). The node's content
// size stays 0 x 0; its bounding box is the current pose's attachments.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/node.h"
#include "platform/renderer.h"
#include "platform/skeleton/animation_state.h"
#include "platform/skeleton/atlas.h"
#include "platform/skeleton/attachment_loader.h"
#include "platform/skeleton/skeleton.h"
#include "platform/skeleton/skeleton_data.h"
#include "platform/skeleton/skeleton_json.h"

namespace lumen {

class Texture2D;

// What the file-data provider hands to a new node.
struct SkeletonSource {
    RefPtr<SkeletonData> data; // null: the files could not be read
    bool ownsData = true;      // false: shared with others (a cache keeps it)
    bool placeholder = false;  // the files did not load: a stand-in (not worth caching)
};

class SkeletonAnimation : public Node {
public:
    using FileDataProvider =
        std::function<SkeletonSource(const std::string& json, const std::string& atlas, float scale)>;

    // A node from a JSON skeleton and an atlas read at `scale`, through the
    // provider. Files that do not load fall back as readFiles says; null only
    // when a provider hands no data.
    static SkeletonAnimation* createWithJsonFile(const std::string& json, const std::string& atlas, float scale = 1);
    // A node on given data; null for null data.
    static SkeletonAnimation* createWithData(SkeletonData* data, bool ownsData = false);

    // Installs the provider every file-based creation uses (null: the default,
    // which parses the files afresh for each node).
    static void setFileDataProvider(FileDataProvider provider);
    // Parses the atlas and the JSON (at `scale`) with no provider involved;
    // the data keeps the atlas. A file that does not load (logged by its
    // reader) falls back to the next file of that name on the search path,
    // and when none loads a placeholder skeleton (one root bone, nothing
    // drawn, no animations) stands in, logged once: the data is never null.
    static SkeletonSource readFiles(const std::string& json, const std::string& atlas, float scale);

    bool initWithData(SkeletonData* data, bool ownsData);
    ~SkeletonAnimation() override;

    // ---- animation -----------------------------------------------------------
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void clearTracks();
    void clearTrack(int track = 0);
    TrackEntry* getCurrent(int track = 0) const;
    // Whether an entry waits behind the current one on that track.
    bool hasQueued(int track) const;
    // Animations in file order with durations as stored (time scale not applied).
    const std::vector<std::unique_ptr<Animation>>& getAnimations() const;
    const Animation* findAnimation(const std::string& name) const;
    void setTimeScale(float scale);
    float getTimeScale() const;
    void setStartListener(AnimationState::Listener listener);
    void setEndListener(AnimationState::Listener listener);
    void setCompleteListener(AnimationState::Listener listener);
    void setEventListener(AnimationState::EventListener listener);

    // ---- pose ----------------------------------------------------------------
    // Skin by name; an unknown name changes nothing and logs once. Slot colours are kept.
    bool setSkin(const std::string& name);
    // Exact names; null when absent. Bone values are those of the last frame's pose.
    Slot* findSlot(const std::string& name);
    Bone* findBone(const std::string& name);
    bool setAttachment(const std::string& slotName, const std::string& attachmentName);
    // The data's slots, in setup order.
    const std::vector<SlotData>& getSlotsData() const;
    void setToSetupPose();
    // Re-poses from the current animation time and recomputes world transforms now.
    void updateWorldTransform();

    Skeleton* getSkeleton() { return _skeleton.get(); }
    const Skeleton* getSkeleton() const { return _skeleton.get(); }
    AnimationState* getState() { return _state.get(); }
    SkeletonData* getSkeletonData() const { return _data.get(); }
    bool ownsSkeletonData() const { return _ownsData; }

    // ---- node ------------------------------------------------------------------
    // Steps the state by dt, poses the skeleton and computes world transforms.
    void update(float dt) override;
    void onEnter() override;
    // The current pose's region and mesh attachments under the node's
    // transform, in the parent's space (slot alpha ignored); a zero box at
    // the node's position when nothing is attached.
    Rect getBoundingBox() const override;
    // Every visible slot in draw order: world vertices, page texture, colour
    // (slot x skeleton x node colour and opacity) and blend mode.
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;
    std::string describe() const override;

    // One slot's triangles ready for the renderer (what draw submits).
    struct DrawBatch {
        const Slot* slot = nullptr;
        std::string texturePath; // page image, "" without an atlas
        BlendFunc blend;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
    };
    // The batches draw() would submit with `nodeToWorld`.
    std::vector<DrawBatch> buildDrawBatches(const AffineTransform& nodeToWorld) const;

protected:
    SkeletonAnimation() = default;

private:
    void buildBatch(const SlotGeometry& geometry, const AffineTransform& nodeToWorld, DrawBatch& out) const;
    Texture2D* textureFor(const std::string& path);

    RefPtr<SkeletonData> _data;
    bool _ownsData = false;
    std::unique_ptr<Skeleton> _skeleton;
    std::unique_ptr<AnimationState> _state;
    std::vector<std::pair<std::string, Texture2D*>> _textures; // retained page textures
    mutable SlotGeometry _scratchGeometry;
    DrawBatch _scratchBatch;
};

} // namespace lumen
