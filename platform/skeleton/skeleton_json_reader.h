// The skeleton JSON reader's private parts, shared by its two files:
// skeleton_json.cpp (the setup data: bones, slots, constraints, skins,
// attachments, events) and skeleton_json_timelines.cpp (the animations).
#pragma once

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/skeleton/skeleton_data.h"

namespace lumen {

class AtlasAttachmentLoader;

namespace skeleton_json {

// Ordered, so animations and skins keep the order of the file.
using Json = nlohmann::ordered_json;

struct PendingLinkedMesh {
    MeshAttachment* mesh;
    std::string skin;   // empty: the default skin
    std::string parent; // attachment name in that skin
    int slot;
    bool followsDeform = true; // plays the parent's deform keys
};

class Reader {
public:
    Reader(float scale, const AtlasAttachmentLoader* loader) : _scale(scale), _loader(loader) {}
    bool read(const Json& root, SkeletonData& data);
    const std::string& error() const { return _error; }

private:
    bool fail(std::string what)
    {
        if (_error.empty())
            _error = std::move(what);
        return false;
    }

    // ---- typed fields: a missing key (or null) gives the default -----------
    bool number(const Json& obj, const char* key, float def, float& out, const std::string& where)
    {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) {
            out = def;
            return true;
        }
        if (!it->is_number())
            return fail(where + ": '" + key + "' is not a number");
        out = it->get<float>();
        if (!std::isfinite(out))
            return fail(where + ": '" + key + "' is out of range");
        return true;
    }
    bool text(const Json& obj, const char* key, const std::string& def, std::string& out, const std::string& where)
    {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) {
            out = def;
            return true;
        }
        if (!it->is_string())
            return fail(where + ": '" + key + "' is not a string");
        out = it->get<std::string>();
        return true;
    }
    bool color(const Json& obj, const char* key, Color4F& out, const std::string& where, bool alpha = true);
    bool floatArray(const Json& obj, const char* key, std::vector<float>& out, const std::string& where);
    // An object member that must be an object or an array when present.
    const Json* member(const Json& obj, const char* key, bool wantArray, const std::string& where, bool& ok);

    // Reads the name of a bone or slot entry (the index-th of `kind`): the entry
    // must be an object with a name not defined before. `where` becomes
    // "kind 'name'" for the messages that follow.
    template <class IndexOf>
    bool readEntryName(const Json& entry, const char* kind, std::size_t index, IndexOf indexOf, std::string& name,
                       std::string& where)
    {
        where = std::string(kind) + " " + std::to_string(index);
        if (!entry.is_object())
            return fail(where + " is not an object");
        if (!text(entry, "name", "", name, where))
            return false;
        if (name.empty())
            return fail(where + " has no name");
        where = std::string(kind) + " '" + name + "'";
        if (indexOf(name) >= 0)
            return fail(where + " is defined twice");
        return true;
    }

    bool readSkeleton(const Json& root, SkeletonData& data);
    bool readBones(const Json& root, SkeletonData& data);
    bool readSlots(const Json& root, SkeletonData& data);
    bool readConstraints(const Json& root, SkeletonData& data);
    bool readConstraintBones(const Json& map, const SkeletonData& data, std::vector<int>& bones,
                             const std::string& where);
    bool readPath(const Json& map, PathAttachment& path, const std::string& where);
    bool readVertices(const Json& map, int vertexCount, VertexAttachment& out, const std::string& where);
    bool readConstraintTimelines(const Json& map, const SkeletonData& data, Animation& anim, const std::string& where,
                                 float& duration);
    bool readDeformTimelines(const Json& skins, bool nested, const SkeletonData& data, Animation& anim,
                             const std::string& where, float& duration);
    bool readDeformKeys(const Json& keys, const VertexAttachment& attachment, DeformTimeline& out,
                        const std::string& where, float& duration);
    bool readSkins(const Json& root, SkeletonData& data);
    bool readSkin(const std::string& skinName, const Json& slotsMap, SkeletonData& data);
    bool readAttachment(const std::string& key, const Json& map, int slot, const std::string& skinName,
                        std::unique_ptr<Attachment>& out);
    bool readMesh(const Json& map, MeshAttachment& mesh, const std::string& where);
    bool resolveLinkedMeshes(SkeletonData& data);
    bool readEvents(const Json& root, SkeletonData& data);
    bool readAnimations(const Json& root, SkeletonData& data);
    bool readAnimation(const std::string& name, const Json& map, SkeletonData& data, Animation& anim);
    bool readCurveKeys(const Json& keys, const char* const* valueKeys, const float* defaults, int channels,
                       float valueScale, CurveTimeline& out, const std::string& where, float& duration);
    bool readColorKeys(const Json& keys, const char* colorKey, unsigned mask, int fileChannels, CurveTimeline& out,
                       const std::string& where, float& duration);
    bool readCurve(const Json& key, int channel, int channels, float t0, float v0, float t1, float v1,
                   float valueScale, Curve& out, const std::string& where);
    // The parts every keyed timeline shares: its keys array, each key's time,
    // the curves between keys.
    bool startKeys(const Json& keys, int channels, CurveTimeline& out, const std::string& where);
    bool readKeyTime(const Json& keys, std::size_t i, CurveTimeline& out, const std::string& where);
    bool readSegmentCurves(const Json& keys, int fileChannels, float valueScale, CurveTimeline& out,
                           const std::string& where);
    bool readDrawOrder(const Json& keys, const SkeletonData& data, DrawOrderTimeline& out, const std::string& where,
                       float& duration);
    // Largest "time" anywhere below (timelines the runtime does not play).
    void maxTime(const Json& value, float& duration, int depth);

    float _scale;
    const AtlasAttachmentLoader* _loader;
    bool _absoluteCurves = false;
    bool _wrapRotations = true;
    std::string _error;
    std::vector<PendingLinkedMesh> _linked;
    std::vector<std::string> _ignored; // feature kinds, one entry per use
    std::size_t _boneCount = 0;
};

} // namespace skeleton_json
} // namespace lumen
