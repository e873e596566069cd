/*
 * Turns skeleton data into a scene node that plays animations and draws the resulting pose.
 * Creation reads a skeleton and atlas pair, or asks an installed provider for the data, and then
 * builds a skeleton and an animation state from that one data object. Each update advances the
 * state, applies it to the skeleton and then recomputes the bones' world transforms; drawing and
 * bounds read what that left behind. Drawing walks the slots in draw order and turns each visible
 * one into a tinted, textured triangle batch. The geometry and batch scratch buffers are reused
 * from slot to slot, and the node holds one reference to each texture it has loaded.
 */
#include "platform/skeleton/skeleton_animation.h"

#include <algorithm>
#include <new>

#include "platform/director.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/texture.h"

namespace lumen {

namespace {

// The static lives inside the function so that it is constructed on first use, whichever code asks
// first, even another static's initialiser.
SkeletonAnimation::FileDataProvider& provider()
{
    static SkeletonAnimation::FileDataProvider p;
    return p;
}

// Only Additive and Normal depend on whether the page is premultiplied; Multiply and Screen use
// one pair of factors for both kinds. Normal leaves the switch and is resolved by the final
// return.
BlendFunc blendFor(BlendMode mode, bool premultiplied)
{
    switch (mode) {
    case BlendMode::Additive:
        return {premultiplied ? uint32_t(GL_ONE_) : uint32_t(GL_SRC_ALPHA_), GL_ONE_};
    case BlendMode::Multiply:
        return {GL_DST_COLOR_, GL_ONE_MINUS_SRC_ALPHA_};
    case BlendMode::Screen:
        return {GL_ONE_, GL_ONE_MINUS_SRC_COLOR_};
    case BlendMode::Normal:
        break;
    }
    return premultiplied ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

// Clamps to 0..1 and rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128. Clamping comes
// before the cast because converting an out-of-range float to uint8_t is undefined.
uint8_t toByte(float v)
{
    if (!(v > 0)) // also NaN from a degenerate curve
        return 0;
    return v >= 1 ? 255 : uint8_t(v * 255.0f + 0.5f);
}

} // namespace

// ---- creation -----------------------------------------------------------------

void SkeletonAnimation::setFileDataProvider(FileDataProvider p)
{
    // Applies to nodes created from now on. An empty function brings back reading from files,
    // since createWithJsonFile tests the provider before calling it.
    provider() = std::move(p);
}

namespace {

// Keeps the trailing slash: "a/b.json" gives "a/". A path without a slash gives an empty string,
// so two bare file names count as being in the same folder.
std::string folderOf(const std::string& path)
{
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Stands in for a skeleton whose files do not load: one root bone, nothing
// drawn, no animations, so every caller still gets a node to drive.
SkeletonData* placeholderSkeleton(const std::string& json)
{
    SkeletonData* data = SkeletonData::create();
    data->name = json;
    BoneData root;
    root.name = "root";
    data->bones.push_back(root);
    return data;
}

} // namespace

SkeletonSource SkeletonAnimation::readFiles(const std::string& json, const std::string& atlas, float scale)
{
    SkeletonSource source;
    source.ownsData = true;
    FileUtils* files = FileUtils::getInstance();
    const std::vector<std::string> jsonPaths = files->allPathsForFilename(json);
    const std::vector<std::string> atlasPaths = files->allPathsForFilename(atlas);
    // Each atlas is read at most once; a failed one is logged by its reader.
    std::vector<RefPtr<Atlas>> atlases(atlasPaths.size());
    // A null entry in atlases may mean not read yet or failed to load; this flag tells them apart,
    // so a broken atlas is not parsed again for the next skeleton file.
    std::vector<bool> tried(atlasPaths.size(), false);
    // The first match is read by its own name, as without a fallback (page
    // images then resolve through the search path); later ones by full path.
    auto atlasAt = [&](std::size_t i) -> Atlas* {
        if (!tried[i]) {
            tried[i] = true;
            atlases[i] = Atlas::createFromFile(i == 0 ? atlas : atlasPaths[i]);
        }
        return atlases[i].get();
    };
    // With no atlas path the order below stays empty for every skeleton file, so none is read and
    // the placeholder is returned.
    if (atlasPaths.empty())
        Atlas::createFromFile(atlas); // logs that it is missing
    if (jsonPaths.empty())
        log("Skeleton '%s': file not found", json.c_str());
    // Each skeleton file in search order, with the atlas beside it first and
    // then any other that loads: a user's broken file falls back to the next
    // one of that name (the generated placeholder).
    for (std::size_t j = 0; j < jsonPaths.size(); ++j) {
        const std::string& jsonPath = jsonPaths[j];
        // Holds indices into atlasPaths, not paths. With atlases in A/ and B/ and a skeleton file
        // in B/, the order is 1, 0: its own folder first, the rest in search order.
        std::vector<std::size_t> order;
        for (std::size_t i = 0; i < atlasPaths.size(); ++i)
            if (folderOf(atlasPaths[i]) == folderOf(jsonPath))
                order.push_back(i);
        for (std::size_t i = 0; i < atlasPaths.size(); ++i)
            if (folderOf(atlasPaths[i]) != folderOf(jsonPath))
                order.push_back(i);
        for (std::size_t i : order) {
            Atlas* parsed = atlasAt(i);
            // A failed atlas says nothing about the skeleton file, so the same file is tried with
            // the next atlas. A skeleton that fails with a loaded atlas ends the inner loop
            // instead.
            if (!parsed)
                continue;
            SkeletonJson reader(parsed);
            reader.setScale(scale);
            source.data = reader.readSkeletonDataFile(j == 0 ? json : jsonPath);
            if (source.data) {
                // i is the atlas's place in the search order, not in the order tried, so the
                // message appears whenever either file used is not the first match.
                if (j != 0 || i != 0)
                    log("Skeleton '%s' with '%s': %s or %s does not load; read %s and %s instead", json.c_str(),
                        atlas.c_str(), jsonPaths.front().c_str(),
                        atlasPaths.empty() ? atlas.c_str() : atlasPaths.front().c_str(), jsonPath.c_str(),
                        atlasPaths[i].c_str());
                return source;
            }
            break; // the skeleton file itself is bad: the next one
        }
    }
    // The key joins both names, so the same skeleton with a different atlas is reported
    // separately.
    logOnce("skeleton-placeholder:" + json + "|" + atlas,
            "Skeleton '" + json + "' with '" + atlas + "' does not load: a placeholder skeleton stands in");
    source.data = placeholderSkeleton(json);
    source.placeholder = true;
    return source;
}

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& json, const std::string& atlas,
                                                         float scale)
{
    // A provider replaces readFiles entirely, fallback and placeholder included. Null data can
    // therefore only come from a provider, as readFiles ends with a placeholder when nothing
    // loads.
    SkeletonSource source = provider() ? provider()(json, atlas, scale) : readFiles(json, atlas, scale);
    if (!source.data) {
        log("Skeleton node not created from '%s' with '%s'", json.c_str(), atlas.c_str());
        return nullptr;
    }
    return createWithData(source.data.get(), source.ownsData);
}

// Returns an autoreleased node, which the caller must retain or add to a parent to keep. A node
// whose init fails was never autoreleased, so it is deleted directly.
SkeletonAnimation* SkeletonAnimation::createWithData(SkeletonData* data, bool ownsData)
{
    auto* node = new (std::nothrow) SkeletonAnimation();
    if (node && node->initWithData(data, ownsData)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool SkeletonAnimation::initWithData(SkeletonData* data, bool ownsData)
{
    if (!data || !Node::init())
        return false;
    _data = data;
    _ownsData = ownsData;
    // Skeleton and state are built from the same data, which the animations played by the state
    // need in order to match the skeleton's bones and slots.
    _skeleton = std::make_unique<Skeleton>(data);
    _state = std::make_unique<AnimationState>(data);
    // Page textures load with the node, not at its first draw, so what a run
    // logs does not depend on which frames are drawn.
    if (Atlas* atlas = data->getAtlas())
        for (const auto& page : atlas->getPages())
            textureFor(page->imagePath);
    return true;
}

// Balances the single retain textureFor made for each stored path.
SkeletonAnimation::~SkeletonAnimation()
{
    for (auto& [path, texture] : _textures)
        texture->release();
}

// ---- animation ------------------------------------------------------------------

TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop)
{
    // The state is not given the skeleton here, so the pose stays as it was until update or
    // updateWorldTransform applies the tracks.
    return _state->setAnimation(track, name, loop);
}

TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay)
{
    return _state->addAnimation(track, name, loop, delay);
}

void SkeletonAnimation::clearTracks()
{
    _state->clearTracks();
}

void SkeletonAnimation::clearTrack(int track)
{
    _state->clearTrack(track);
}

TrackEntry* SkeletonAnimation::getCurrent(int track) const
{
    // May be null when nothing plays on the track; describe checks for that.
    return _state->getCurrent(track);
}

bool SkeletonAnimation::hasQueued(int track) const
{
    return _state->hasQueued(track);
}

const std::vector<std::unique_ptr<Animation>>& SkeletonAnimation::getAnimations() const
{
    return _data->animations;
}

const Animation* SkeletonAnimation::findAnimation(const std::string& name) const
{
    return _data->findAnimation(name);
}

void SkeletonAnimation::setTimeScale(float scale)
{
    _state->setTimeScale(scale);
}

float SkeletonAnimation::getTimeScale() const
{
    return _state->getTimeScale();
}

void SkeletonAnimation::setStartListener(AnimationState::Listener listener)
{
    _state->setStartListener(std::move(listener));
}

void SkeletonAnimation::setEndListener(AnimationState::Listener listener)
{
    _state->setEndListener(std::move(listener));
}

void SkeletonAnimation::setCompleteListener(AnimationState::Listener listener)
{
    _state->setCompleteListener(std::move(listener));
}

void SkeletonAnimation::setEventListener(AnimationState::EventListener listener)
{
    _state->setEventListener(std::move(listener));
}

// ---- pose -------------------------------------------------------------------------

bool SkeletonAnimation::setSkin(const std::string& name)
{
    if (_skeleton->setSkin(name))
        return true;
    // The skeleton keeps its current skin. The key holds both skeleton and skin name, so each
    // missing pair gets its own message.
    logOnce("skeleton-skin:" + _data->name + ":" + name, "Skeleton '" + _data->name + "': skin '" + name + "' not found");
    return false;
}

Slot* SkeletonAnimation::findSlot(const std::string& name)
{
    return _skeleton->findSlot(name);
}

Bone* SkeletonAnimation::findBone(const std::string& name)
{
    return _skeleton->findBone(name);
}

bool SkeletonAnimation::setAttachment(const std::string& slotName, const std::string& attachmentName)
{
    return _skeleton->setAttachment(slotName, attachmentName);
}

const std::vector<SlotData>& SkeletonAnimation::getSlotsData() const
{
    return _data->slots;
}

// Recomputes world transforms at once, so bone positions can be read straight after. Tracks are
// left alone, so any still playing pose the skeleton again on the next update.
void SkeletonAnimation::setToSetupPose()
{
    _skeleton->setToSetupPose();
    _skeleton->updateWorldTransform();
}

// Poses from the tracks without advancing time, for reading bones right after changing an
// animation. Applying must come first, because world transforms are computed from the local values
// it writes.
void SkeletonAnimation::updateWorldTransform()
{
    _state->apply(*_skeleton);
    _skeleton->updateWorldTransform();
}

// ---- node ---------------------------------------------------------------------------

void SkeletonAnimation::update(float dt)
{
    // A listener may remove this node from its parent; keep it alive until done.
    RefPtr<SkeletonAnimation> keepAlive(this);
    // Time advances before the tracks are applied, so the pose drawn this frame includes dt.
    _state->update(dt);
    _state->apply(*_skeleton);
    _skeleton->updateWorldTransform();
}

void SkeletonAnimation::onEnter()
{
    Node::onEnter();
    // Without this the node would not get its per-frame update, and the pose would stand still.
    scheduleUpdate();
}

// The box is in the parent's space and reflects the pose last computed, not changes made to the
// tracks since.
Rect SkeletonAnimation::getBoundingBox() const
{
    Rect bounds;
    const AffineTransform& t = getNodeToParentTransform();
    // With nothing attached the result is a zero-size rectangle at the node's own origin, mapped
    // into the parent's space.
    if (!_skeleton->getBounds(bounds))
        return Rect(t.apply(Vec2::ZERO), Size::ZERO);
    return RectApplyAffineTransform(bounds, t);
}

void SkeletonAnimation::buildBatch(const SlotGeometry& geometry, const AffineTransform& nodeToWorld,
                                   DrawBatch& out) const
{
    const Slot& slot = *geometry.slot;
    const Attachment& attachment = *geometry.attachment;
    const Color4F& sk = _skeleton->color;
    const Color3B& node = getDisplayedColor();
    // An attachment without a region has no page: the batch then gets an empty texture path and
    // the blending for straight alpha.
    const AtlasPage* page = attachment.region ? attachment.region->page : nullptr;
    // Opacity is a byte, the other factors are floats. Slot alpha 0.5 at opacity 128, the rest 1,
    // gives 0.5 * 128 / 255 = 0.251, stored as 64. Full red then becomes 64 on a premultiplied
    // page and stays 255 on any other.
    float alpha = sk.a * slot.color.a * attachment.color.a * float(getDisplayedOpacity()) / 255.0f;
    // Pages with premultiplied alpha need the tint premultiplied as well.
    float rgbScale = page && page->premultipliedAlpha ? alpha : 1.0f;
    Color4B color(toByte(sk.r * slot.color.r * attachment.color.r * float(node.r) / 255.0f * rgbScale),
                  toByte(sk.g * slot.color.g * attachment.color.g * float(node.g) / 255.0f * rgbScale),
                  toByte(sk.b * slot.color.b * attachment.color.b * float(node.b) / 255.0f * rgbScale),
                  toByte(alpha));
    out.slot = &slot;
    out.texturePath = page ? page->imagePath : std::string();
    out.blend = blendFor(slot.getData().blendMode, page && page->premultipliedAlpha);
    std::size_t n = geometry.positions.size() / 2;
    // resize and the assign below replace what the previous slot left in a reused batch, so a
    // small slot after a large one keeps no leftover vertices or indices.
    out.vertices.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        Vertex& v = out.vertices[i];
        Vec2 p = nodeToWorld.apply({geometry.positions[i * 2], geometry.positions[i * 2 + 1]});
        v.x = p.x;
        v.y = p.y;
        v.u = geometry.uvs[i * 2];
        v.v = geometry.uvs[i * 2 + 1];
        v.color = color;
    }
    // The count is of indices, not triangles: a quad made of two triangles has 6.
    out.indices.assign(geometry.triangles, geometry.triangles + geometry.triangleIndexCount);
}

// Applies the same skipping rules as draw but returns the batches instead of submitting them. Each
// batch points at its slot inside this node's skeleton, so it must not outlive the node.
std::vector<SkeletonAnimation::DrawBatch> SkeletonAnimation::buildDrawBatches(const AffineTransform& nodeToWorld) const
{
    std::vector<DrawBatch> batches;
    for (const Slot* slot : _skeleton->getDrawOrder()) {
        if (!_skeleton->computeSlotGeometry(*slot, _scratchGeometry))
            continue;
        DrawBatch batch;
        buildBatch(_scratchGeometry, nodeToWorld, batch);
        // All vertices of a batch share one colour, so the first speaks for the rest. An alpha
        // below about 0.002 rounds to byte 0 and is skipped too.
        if (batch.vertices.empty() || batch.vertices.front().color.a == 0)
            continue;
        batches.push_back(std::move(batch));
    }
    return batches;
}

// Returns a pointer the node holds a reference to; callers do not release it. Null means an empty
// path, no texture cache or a failed load.
Texture2D* SkeletonAnimation::textureFor(const std::string& path)
{
    if (path.empty())
        return nullptr;
    for (auto& [p, texture] : _textures)
        if (p == path)
            return texture;
    TextureCache* cache = Director::getInstance()->getTextureCache();
    Texture2D* texture = cache ? cache->addImage(path) : nullptr;
    // A failure is not stored, so the next call for this path tries again.
    if (!texture)
        return nullptr;
    // The node's own reference keeps the texture alive even if the cache drops it.
    texture->retain();
    _textures.emplace_back(path, texture);
    return texture;
}

void SkeletonAnimation::draw(Renderer* renderer, const AffineTransform& nodeToWorld)
{
    if (!renderer)
        return;
    for (const Slot* slot : _skeleton->getDrawOrder()) {
        if (!_skeleton->computeSlotGeometry(*slot, _scratchGeometry))
            continue;
        buildBatch(_scratchGeometry, nodeToWorld, _scratchBatch);
        if (_scratchBatch.vertices.empty() || _scratchBatch.vertices.front().color.a == 0)
            continue;
        // Vertices are already in world space. The arrays belong to the scratch batch, which the
        // next slot overwrites, so the renderer has to be done with them, or have copied them,
        // when this call returns.
        renderer->addTriangles(getGlobalZOrder(), textureFor(_scratchBatch.texturePath), _scratchBatch.blend,
                               _scratchBatch.vertices.data(), int(_scratchBatch.vertices.size()),
                               _scratchBatch.indices.data(), int(_scratchBatch.indices.size()));
    }
}

std::string SkeletonAnimation::describe() const
{
    std::string text = Node::describe() + " skeleton '" + _data->name + "'";
    if (!_state)
        return text;
    // Tracks with nothing playing are left out; a walk on track 0 adds " track 0 'walk'".
    for (int t = 0; t < _state->getTrackCount(); ++t)
        if (TrackEntry* e = _state->getCurrent(t))
            text += " track " + std::to_string(t) + " '" + e->getAnimation()->getName() + "'";
    return text;
}

} // namespace lumen
