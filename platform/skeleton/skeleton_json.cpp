#include "platform/skeleton/skeleton_json.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/skeleton/atlas.h"
#include "platform/skeleton/attachment_loader.h"
#include "platform/skeleton/skeleton_data.h"

namespace lumen {

// Ordered, so animations and skins keep the order of the file.
using Json = nlohmann::ordered_json;

namespace {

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

bool parseHex(const std::string& s, std::size_t at, float& out)
{
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    int hi = digit(s[at]), lo = digit(s[at + 1]);
    if (hi < 0 || lo < 0)
        return false;
    out = float(hi * 16 + lo) / 255.0f;
    return true;
}

bool Reader::color(const Json& obj, const char* key, Color4F& out, const std::string& where, bool alpha)
{
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        return true;
    if (!it->is_string())
        return fail(where + ": '" + key + "' is not a colour");
    const std::string& s = it->get_ref<const std::string&>();
    if (s.size() != 8 && s.size() != 6)
        return fail(where + ": bad colour '" + s + "'");
    bool ok = parseHex(s, 0, out.r) && parseHex(s, 2, out.g) && parseHex(s, 4, out.b);
    if (ok && s.size() == 8) {
        float a;
        ok = parseHex(s, 6, a);
        if (alpha)
            out.a = a;
    }
    if (!ok)
        return fail(where + ": bad colour '" + s + "'");
    return true;
}

bool Reader::floatArray(const Json& obj, const char* key, std::vector<float>& out, const std::string& where)
{
    out.clear();
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        return true;
    if (!it->is_array())
        return fail(where + ": '" + key + "' is not an array");
    out.reserve(it->size());
    for (const Json& v : *it) {
        if (!v.is_number())
            return fail(where + ": '" + key + "' holds a non-number");
        float f = v.get<float>();
        if (!std::isfinite(f))
            return fail(where + ": '" + key + "' holds a number out of range");
        out.push_back(f);
    }
    return true;
}

const Json* Reader::member(const Json& obj, const char* key, bool wantArray, const std::string& where, bool& ok)
{
    ok = true;
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        return nullptr;
    if (wantArray ? !it->is_array() : !it->is_object()) {
        ok = fail(where + ": '" + key + "' is not " + (wantArray ? "an array" : "an object"));
        return nullptr;
    }
    return &*it;
}

bool Reader::read(const Json& root, SkeletonData& data)
{
    if (!root.is_object())
        return fail("the file is not a JSON object");
    if (!(readSkeleton(root, data) && readBones(root, data) && readSlots(root, data) &&
          readConstraints(root, data) && readSkins(root, data) && resolveLinkedMeshes(data) &&
          readEvents(root, data) && readAnimations(root, data)))
        return false;
    for (const std::string& kind : _ignored) {
        auto it = std::find_if(data.ignoredFeatures.begin(), data.ignoredFeatures.end(),
                               [&](const auto& entry) { return entry.first == kind; });
        if (it == data.ignoredFeatures.end())
            data.ignoredFeatures.emplace_back(kind, 1);
        else
            ++it->second;
    }
    return true;
}

bool Reader::readSkeleton(const Json& root, SkeletonData& data)
{
    bool ok;
    const Json* skeleton = member(root, "skeleton", false, "skeleton", ok);
    if (!ok)
        return false;
    if (!skeleton)
        return true;
    if (!text(*skeleton, "spine", "", data.version, "skeleton") || !number(*skeleton, "width", 0, data.width, "skeleton") ||
        !number(*skeleton, "height", 0, data.height, "skeleton"))
        return false;
    int major = 0;
    for (char c : data.version) {
        if (c < '0' || c > '9')
            break;
        major = major * 10 + (c - '0');
        if (major > 1000)
            break;
    }
    // 4.x stores curves as absolute control points and rotations unwrapped.
    _absoluteCurves = major >= 4;
    _wrapRotations = major < 4;
    data.width *= _scale;
    data.height *= _scale;
    return true;
}

bool Reader::readBones(const Json& root, SkeletonData& data)
{
    bool ok;
    const Json* bones = member(root, "bones", true, "bones", ok);
    if (!ok)
        return false;
    if (!bones)
        return true;
    for (const Json& b : *bones) {
        BoneData bone;
        bone.index = int(data.bones.size());
        std::string where;
        if (!readEntryName(b, "bone", data.bones.size(), [&](const std::string& n) { return data.findBoneIndex(n); },
                           bone.name, where))
            return false;
        std::string parent;
        if (!text(b, "parent", "", parent, where))
            return false;
        if (!parent.empty()) {
            bone.parent = data.findBoneIndex(parent);
            if (bone.parent < 0)
                return fail(where + ": parent '" + parent + "' not found (parents come first)");
        }
        if (!number(b, "length", 0, bone.length, where) || !number(b, "x", 0, bone.x, where) ||
            !number(b, "y", 0, bone.y, where) || !number(b, "rotation", 0, bone.rotation, where) ||
            !number(b, "scaleX", 1, bone.scaleX, where) || !number(b, "scaleY", 1, bone.scaleY, where) ||
            !number(b, "shearX", 0, bone.shearX, where) || !number(b, "shearY", 0, bone.shearY, where))
            return false;
        bone.length *= _scale;
        bone.x *= _scale;
        bone.y *= _scale;
        std::string mode;
        if (!text(b, "transform", "", mode, where) || (mode.empty() && !text(b, "inherit", "", mode, where)))
            return false;
        if (mode.empty() || mode == "normal")
            bone.transformMode = TransformMode::Normal;
        else if (mode == "onlyTranslation")
            bone.transformMode = TransformMode::OnlyTranslation;
        else if (mode == "noRotationOrReflection")
            bone.transformMode = TransformMode::NoRotationOrReflection;
        else if (mode == "noScale")
            bone.transformMode = TransformMode::NoScale;
        else if (mode == "noScaleOrReflection")
            bone.transformMode = TransformMode::NoScaleOrReflection;
        else
            return fail(where + ": unknown transform mode '" + mode + "'");
        // Older files: separate inheritance switches.
        auto ir = b.find("inheritRotation"), is = b.find("inheritScale");
        bool noRotation = ir != b.end() && ir->is_boolean() && !ir->get<bool>();
        bool noScale = is != b.end() && is->is_boolean() && !is->get<bool>();
        if (noRotation && noScale)
            bone.transformMode = TransformMode::OnlyTranslation;
        else if (noRotation)
            bone.transformMode = TransformMode::NoRotationOrReflection;
        else if (noScale)
            bone.transformMode = TransformMode::NoScale;
        data.bones.push_back(std::move(bone));
    }
    return true;
}

bool Reader::readSlots(const Json& root, SkeletonData& data)
{
    bool ok;
    const Json* slots = member(root, "slots", true, "slots", ok);
    if (!ok)
        return false;
    if (!slots)
        return true;
    for (const Json& s : *slots) {
        SlotData slot;
        slot.index = int(data.slots.size());
        std::string where;
        if (!readEntryName(s, "slot", data.slots.size(), [&](const std::string& n) { return data.findSlotIndex(n); },
                           slot.name, where))
            return false;
        std::string bone;
        if (!text(s, "bone", "", bone, where))
            return false;
        slot.bone = data.findBoneIndex(bone);
        if (slot.bone < 0)
            return fail(where + ": bone '" + bone + "' not found");
        std::string blend;
        if (!color(s, "color", slot.color, where) || !text(s, "attachment", "", slot.attachmentName, where) ||
            !text(s, "blend", "normal", blend, where))
            return false;
        if (blend == "normal")
            slot.blendMode = BlendMode::Normal;
        else if (blend == "additive")
            slot.blendMode = BlendMode::Additive;
        else if (blend == "multiply")
            slot.blendMode = BlendMode::Multiply;
        else if (blend == "screen")
            slot.blendMode = BlendMode::Screen;
        else
            return fail(where + ": unknown blend '" + blend + "'");
        if (s.contains("dark"))
            _ignored.emplace_back("dark slot colours");
        data.slots.push_back(std::move(slot));
    }
    return true;
}

bool Reader::readSkins(const Json& root, SkeletonData& data)
{
    _boneCount = data.bones.size();
    auto it = root.find("skins");
    if (it == root.end() || it->is_null())
        return true;
    if (it->is_object()) {
        // Older layout: skin name -> slot name -> attachments.
        for (auto& [skinName, slotsMap] : it->items())
            if (!readSkin(skinName, slotsMap, data))
                return false;
    } else if (it->is_array()) {
        for (const Json& skin : *it) {
            if (!skin.is_object())
                return fail("skins: an entry is not an object");
            std::string skinName;
            if (!text(skin, "name", "", skinName, "skin"))
                return false;
            if (skinName.empty())
                return fail("skins: a skin has no name");
            auto att = skin.find("attachments");
            static const Json kEmpty = Json::object();
            if (!readSkin(skinName, att == skin.end() || att->is_null() ? kEmpty : *att, data))
                return false;
        }
    } else {
        return fail("'skins' is neither an object nor an array");
    }
    data.defaultSkin = data.findSkin("default");
    return true;
}

bool Reader::readSkin(const std::string& skinName, const Json& slotsMap, SkeletonData& data)
{
    std::string where = "skin '" + skinName + "'";
    if (!slotsMap.is_object())
        return fail(where + " is not an object");
    if (data.findSkin(skinName))
        return fail(where + " is defined twice");
    auto skin = std::make_unique<Skin>();
    skin->name = skinName;
    skin->attachments.resize(data.slots.size());
    for (auto& [slotName, attachments] : slotsMap.items()) {
        int slot = data.findSlotIndex(slotName);
        if (slot < 0)
            return fail(where + ": slot '" + slotName + "' not found");
        if (!attachments.is_object())
            return fail(where + ", slot '" + slotName + "': attachments are not an object");
        for (auto& [key, map] : attachments.items()) {
            std::unique_ptr<Attachment> attachment;
            if (!readAttachment(key, map, slot, skinName, attachment))
                return false;
            skin->attachments[std::size_t(slot)][key] = std::move(attachment);
        }
    }
    data.skins.push_back(std::move(skin));
    return true;
}

bool Reader::readAttachment(const std::string& key, const Json& map, int slot, const std::string& skinName,
                            std::unique_ptr<Attachment>& out)
{
    std::string where = "skin '" + skinName + "', attachment '" + key + "'";
    if (!map.is_object())
        return fail(where + " is not an object");
    std::string name, path, type;
    if (!text(map, "name", key, name, where) || !text(map, "path", name, path, where) ||
        !text(map, "type", "region", type, where))
        return false;

    if (map.contains("sequence"))
        _ignored.emplace_back("attachment sequences");
    if (type == "region") {
        auto region = std::make_unique<RegionAttachment>();
        region->type = AttachmentType::Region;
        if (!number(map, "x", 0, region->x, where) || !number(map, "y", 0, region->y, where) ||
            !number(map, "rotation", 0, region->rotation, where) || !number(map, "scaleX", 1, region->scaleX, where) ||
            !number(map, "scaleY", 1, region->scaleY, where) || !number(map, "width", 32, region->width, where) ||
            !number(map, "height", 32, region->height, where) || !color(map, "color", region->color, where))
            return false;
        region->x *= _scale;
        region->y *= _scale;
        region->width *= _scale;
        region->height *= _scale;
        out = std::move(region);
    } else if (type == "mesh" || type == "skinnedmesh" || type == "weightedmesh" || type == "linkedmesh") {
        auto mesh = std::make_unique<MeshAttachment>();
        mesh->type = AttachmentType::Mesh;
        if (!color(map, "color", mesh->color, where) || !number(map, "width", 0, mesh->width, where) ||
            !number(map, "height", 0, mesh->height, where))
            return false;
        mesh->width *= _scale;
        mesh->height *= _scale;
        if (type == "linkedmesh") {
            PendingLinkedMesh link{mesh.get(), "", "", slot};
            if (!text(map, "parent", "", link.parent, where) || !text(map, "skin", "", link.skin, where))
                return false;
            if (link.parent.empty())
                return fail(where + ": linked mesh without a parent");
            // "deform" in 3.x, "timelines" in 4.x.
            for (const char* flag : {"deform", "timelines"}) {
                auto it = map.find(flag);
                if (it != map.end() && it->is_boolean())
                    link.followsDeform = it->get<bool>();
            }
            _linked.push_back(std::move(link));
        } else if (!readMesh(map, *mesh, where)) {
            return false;
        }
        out = std::move(mesh);
    } else if (type == "path") {
        auto path = std::make_unique<PathAttachment>();
        path->type = AttachmentType::Path;
        if (!readPath(map, *path, where))
            return false;
        out = std::move(path);
    } else {
        out = std::make_unique<Attachment>();
        out->type = AttachmentType::Other;
        if (type == "clipping")
            _ignored.emplace_back("clipping attachments");
    }
    out->name = name;
    out->path = path;
    out->kind = type;
    if (out->type == AttachmentType::Other || out->type == AttachmentType::Path)
        return true;
    if (_loader) {
        std::string error;
        if (!_loader->resolve(*out, error))
            return fail(where + ": " + error);
    }
    if (out->type == AttachmentType::Region)
        static_cast<RegionAttachment&>(*out).updateGeometry();
    else if (!static_cast<MeshAttachment&>(*out).regionUVs.empty())
        static_cast<MeshAttachment&>(*out).updateUVs();
    return true;
}

bool Reader::readMesh(const Json& map, MeshAttachment& mesh, const std::string& where)
{
    std::vector<float> triangles;
    if (!floatArray(map, "uvs", mesh.regionUVs, where) || !floatArray(map, "triangles", triangles, where))
        return false;
    if (mesh.regionUVs.size() % 2 != 0)
        return fail(where + ": odd number of uvs");
    std::size_t count = mesh.regionUVs.size() / 2;
    if (count > 65535)
        return fail(where + ": too many vertices");
    if (!readVertices(map, int(count), mesh, where))
        return false;
    if (triangles.size() % 3 != 0)
        return fail(where + ": triangle indexes are not a multiple of 3");
    mesh.triangles.reserve(triangles.size());
    for (float t : triangles) {
        if (!(t >= 0 && t < float(count)) || t != std::floor(t))
            return fail(where + ": triangle index out of range");
        mesh.triangles.push_back(uint16_t(t));
    }
    float hullLength = 0;
    if (!number(map, "hull", 0, hullLength, where))
        return false;
    mesh.hullLength = int(std::clamp(hullLength, 0.0f, float(count)));
    return true;
}

bool Reader::readVertices(const Json& map, int vertexCount, VertexAttachment& out, const std::string& where)
{
    std::vector<float> vertices;
    if (!floatArray(map, "vertices", vertices, where))
        return false;
    const std::size_t count = std::size_t(vertexCount);
    out.vertexCount = vertexCount;
    if (vertices.size() == count * 2) {
        out.weighted = false;
        for (float& v : vertices)
            v *= _scale;
        out.vertices = std::move(vertices);
        return true;
    }
    // Weighted: per vertex a bone count, then (bone, x, y, weight) per bone.
    out.weighted = true;
    std::size_t k = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (k >= vertices.size())
            return fail(where + ": weighted vertices end early");
        float n = vertices[k];
        if (!(n >= 0 && n <= 64) || n != std::floor(n))
            return fail(where + ": bad bone count in weighted vertices");
        std::size_t bones = std::size_t(n);
        if (vertices.size() - k - 1 < bones * 4)
            return fail(where + ": weighted vertices end early");
        out.vertices.push_back(n);
        ++k;
        for (std::size_t j = 0; j < bones; ++j, k += 4) {
            float b = vertices[k];
            if (!(b >= 0 && b < float(_boneCount)) || b != std::floor(b))
                return fail(where + ": weighted vertex names bone " + std::to_string(b) + " that does not exist");
            out.vertices.push_back(b);
            out.vertices.push_back(vertices[k + 1] * _scale);
            out.vertices.push_back(vertices[k + 2] * _scale);
            out.vertices.push_back(vertices[k + 3]);
        }
    }
    if (k != vertices.size())
        return fail(where + ": vertices do not match the uvs");
    return true;
}

bool Reader::readPath(const Json& map, PathAttachment& path, const std::string& where)
{
    float count = 0;
    if (!number(map, "vertexCount", 0, count, where))
        return false;
    if (!(count >= 0 && count <= 65535) || count != std::floor(count))
        return fail(where + ": bad vertex count");
    if (!readVertices(map, int(count), path, where) || !floatArray(map, "lengths", path.lengths, where))
        return false;
    for (float& l : path.lengths)
        l *= _scale;
    for (const char* flag : {"closed", "constantSpeed"}) {
        auto it = map.find(flag);
        if (it == map.end() || it->is_null())
            continue;
        if (!it->is_boolean())
            return fail(where + ": '" + flag + "' is not a boolean");
        (std::string(flag) == "closed" ? path.closed : path.constantSpeed) = it->get<bool>();
    }
    return true;
}

bool Reader::readConstraintBones(const Json& map, const SkeletonData& data, std::vector<int>& bones,
                                 const std::string& where)
{
    auto it = map.find("bones");
    if (it == map.end() || !it->is_array() || it->empty())
        return fail(where + ": no bones");
    for (const Json& name : *it) {
        if (!name.is_string())
            return fail(where + ": a bone name is not a string");
        int bone = data.findBoneIndex(name.get<std::string>());
        if (bone < 0)
            return fail(where + ": bone '" + name.get<std::string>() + "' not found");
        bones.push_back(bone);
    }
    return true;
}

bool Reader::readConstraints(const Json& root, SkeletonData& data)
{
    bool ok;
    auto flag = [&](const Json& map, const char* key, bool def, bool& out, const std::string& where) {
        auto it = map.find(key);
        if (it == map.end() || it->is_null()) {
            out = def;
            return true;
        }
        if (!it->is_boolean())
            return fail(where + ": '" + key + "' is not a boolean");
        out = it->get<bool>();
        return true;
    };
    auto header = [&](const Json& map, const char* kind, std::size_t i, std::string& name, int& order,
                      std::string& where) {
        where = std::string(kind) + " constraint " + std::to_string(i);
        if (!map.is_object())
            return fail(where + " is not an object");
        // Exports leave "order" out when it is 0; equal orders keep the file's order.
        float o = 0;
        if (!text(map, "name", "", name, where) || !number(map, "order", 0, o, where))
            return false;
        where = std::string(kind) + " constraint '" + name + "'";
        order = int(std::clamp(o, -1e6f, 1e6f));
        return true;
    };
    auto targetBone = [&](const Json& map, int& out, const std::string& where) {
        std::string name;
        if (!text(map, "target", "", name, where))
            return false;
        out = data.findBoneIndex(name);
        return out >= 0 || fail(where + ": target bone '" + name + "' not found");
    };

    if (const Json* list = member(root, "ik", true, "ik", ok)) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& map = (*list)[i];
            IkConstraintData k;
            std::string where;
            bool bendPositive = true;
            if (!header(map, "ik", i, k.name, k.order, where) || !readConstraintBones(map, data, k.bones, where) ||
                !targetBone(map, k.target, where) || !number(map, "mix", 1, k.mix, where) ||
                !number(map, "softness", 0, k.softness, where) || !flag(map, "bendPositive", true, bendPositive, where) ||
                !flag(map, "compress", false, k.compress, where) || !flag(map, "stretch", false, k.stretch, where) ||
                !flag(map, "uniform", false, k.uniform, where))
                return false;
            if (k.bones.size() > 2)
                return fail(where + ": more than two bones");
            if (k.bones.size() == 2 && data.bones[std::size_t(k.bones[1])].parent != k.bones[0])
                return fail(where + ": the second bone is not the first one's child");
            k.bendDirection = bendPositive ? 1 : -1;
            k.softness *= _scale;
            data.ikConstraints.push_back(std::move(k));
        }
    } else if (!ok) {
        return false;
    }

    if (const Json* list = member(root, "transform", true, "transform", ok)) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& map = (*list)[i];
            TransformConstraintData k;
            std::string where;
            if (!header(map, "transform", i, k.name, k.order, where) ||
                !readConstraintBones(map, data, k.bones, where) || !targetBone(map, k.target, where) ||
                !flag(map, "local", false, k.local, where) || !flag(map, "relative", false, k.relative, where) ||
                !number(map, "rotation", 0, k.offsetRotation, where) || !number(map, "x", 0, k.offsetX, where) ||
                !number(map, "y", 0, k.offsetY, where) || !number(map, "scaleX", 0, k.offsetScaleX, where) ||
                !number(map, "scaleY", 0, k.offsetScaleY, where) || !number(map, "shearY", 0, k.offsetShearY, where))
                return false;
            if (map.contains("rotateMix") || map.contains("translateMix") || map.contains("scaleMix") ||
                map.contains("shearMix")) {
                float translate = 1, scale = 1;
                if (!number(map, "rotateMix", 1, k.mixRotate, where) || !number(map, "translateMix", 1, translate, where) ||
                    !number(map, "scaleMix", 1, scale, where) || !number(map, "shearMix", 1, k.mixShearY, where))
                    return false;
                k.mixX = k.mixY = translate;
                k.mixScaleX = k.mixScaleY = scale;
            } else if (!number(map, "mixRotate", 1, k.mixRotate, where) || !number(map, "mixX", 1, k.mixX, where) ||
                       !number(map, "mixY", k.mixX, k.mixY, where) || !number(map, "mixScaleX", 1, k.mixScaleX, where) ||
                       !number(map, "mixScaleY", k.mixScaleX, k.mixScaleY, where) ||
                       !number(map, "mixShearY", 1, k.mixShearY, where)) {
                return false;
            }
            k.offsetX *= _scale;
            k.offsetY *= _scale;
            data.transformConstraints.push_back(std::move(k));
        }
    } else if (!ok) {
        return false;
    }

    if (const Json* list = member(root, "path", true, "path", ok)) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            const Json& map = (*list)[i];
            PathConstraintData k;
            std::string where, slotName, position, spacing, rotate;
            if (!header(map, "path", i, k.name, k.order, where) || !readConstraintBones(map, data, k.bones, where) ||
                !text(map, "target", "", slotName, where) || !text(map, "positionMode", "percent", position, where) ||
                !text(map, "spacingMode", "length", spacing, where) ||
                !text(map, "rotateMode", "tangent", rotate, where) ||
                !number(map, "rotation", 0, k.offsetRotation, where) || !number(map, "position", 0, k.position, where) ||
                !number(map, "spacing", 0, k.spacing, where))
                return false;
            k.target = data.findSlotIndex(slotName);
            if (k.target < 0)
                return fail(where + ": target slot '" + slotName + "' not found");
            if (position == "fixed")
                k.positionMode = PositionMode::Fixed;
            else if (position != "percent")
                return fail(where + ": unknown position mode '" + position + "'");
            if (spacing == "fixed")
                k.spacingMode = SpacingMode::Fixed;
            else if (spacing == "percent")
                k.spacingMode = SpacingMode::Percent;
            else if (spacing == "proportional")
                k.spacingMode = SpacingMode::Proportional;
            else if (spacing != "length")
                return fail(where + ": unknown spacing mode '" + spacing + "'");
            if (rotate == "chain")
                k.rotateMode = RotateMode::Chain;
            else if (rotate == "chainScale")
                k.rotateMode = RotateMode::ChainScale;
            else if (rotate != "tangent")
                return fail(where + ": unknown rotate mode '" + rotate + "'");
            if (map.contains("rotateMix") || map.contains("translateMix")) {
                float translate = 1;
                if (!number(map, "rotateMix", 1, k.mixRotate, where) || !number(map, "translateMix", 1, translate, where))
                    return false;
                k.mixX = k.mixY = translate;
            } else if (!number(map, "mixRotate", 1, k.mixRotate, where) || !number(map, "mixX", 1, k.mixX, where) ||
                       !number(map, "mixY", k.mixX, k.mixY, where)) {
                return false;
            }
            if (k.positionMode == PositionMode::Fixed)
                k.position *= _scale;
            if (k.spacingMode == SpacingMode::Length || k.spacingMode == SpacingMode::Fixed)
                k.spacing *= _scale;
            data.pathConstraints.push_back(std::move(k));
        }
    } else if (!ok) {
        return false;
    }

    if (auto it = root.find("physics"); it != root.end() && it->is_array())
        for (std::size_t i = 0; i < it->size(); ++i)
            _ignored.emplace_back("physics constraints");
    return true;
}

bool Reader::resolveLinkedMeshes(SkeletonData& data)
{
    for (const PendingLinkedMesh& link : _linked) {
        const Skin* skin = link.skin.empty() ? data.findSkin("default") : data.findSkin(link.skin);
        if (!skin)
            return fail("linked mesh '" + link.mesh->name + "': skin '" + link.skin + "' not found");
        const Attachment* parent = skin->getAttachment(link.slot, link.parent);
        if (!parent || parent->type != AttachmentType::Mesh)
            return fail("linked mesh '" + link.mesh->name + "': parent mesh '" + link.parent + "' not found");
        const auto& p = static_cast<const MeshAttachment&>(*parent);
        MeshAttachment& m = *link.mesh;
        m.vertexCount = p.vertexCount;
        m.vertices = p.vertices;
        m.weighted = p.weighted;
        m.regionUVs = p.regionUVs;
        m.triangles = p.triangles;
        m.hullLength = p.hullLength;
        if (link.followsDeform)
            m.timelineAttachment = &p;
        m.updateUVs();
    }
    _linked.clear();
    return true;
}

bool Reader::readEvents(const Json& root, SkeletonData& data)
{
    bool ok;
    const Json* events = member(root, "events", false, "events", ok);
    if (!ok)
        return false;
    if (!events)
        return true;
    for (auto& [name, map] : events->items()) {
        std::string where = "event '" + name + "'";
        if (!map.is_object())
            return fail(where + " is not an object");
        EventData e;
        e.name = name;
        float i = 0;
        if (!number(map, "int", 0, i, where) || !number(map, "float", 0, e.floatValue, where) ||
            !text(map, "string", "", e.stringValue, where))
            return false;
        e.intValue = int(std::clamp(i, -2147483520.0f, 2147483520.0f));
        data.events.push_back(std::move(e));
    }
    return true;
}

bool Reader::readCurve(const Json& key, int channel, int channels, float t0, float v0, float t1, float v1,
                       float valueScale, Curve& out, const std::string& where)
{
    out = Curve{};
    auto it = key.find("curve");
    if (it == key.end() || it->is_null())
        return true;
    float n[4];
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        if (s == "stepped")
            out.type = CurveType::Stepped;
        else if (s != "linear")
            return fail(where + ": unknown curve '" + s + "'");
        return true;
    }
    bool normalised = !_absoluteCurves;
    if (it->is_number()) {
        // Older form: "curve" is cx1, then "c2", "c3", "c4".
        n[0] = it->get<float>();
        if (!number(key, "c2", 0, n[1], where) || !number(key, "c3", 1, n[2], where) || !number(key, "c4", 1, n[3], where))
            return false;
        normalised = true;
    } else if (it->is_array()) {
        std::size_t size = it->size();
        std::size_t first = 0;
        if (size == std::size_t(4 * channels)) {
            first = std::size_t(4 * channel);
            // One bezier per channel means absolute values whatever the version says.
            if (channels > 1)
                normalised = false;
        } else if (size == 4) {
            first = 0;
        } else {
            return fail(where + ": curve has " + std::to_string(size) + " numbers");
        }
        for (std::size_t i = 0; i < 4; ++i) {
            const Json& v = (*it)[first + i];
            if (!v.is_number())
                return fail(where + ": curve holds a non-number");
            n[i] = v.get<float>();
        }
    } else {
        return fail(where + ": bad curve");
    }
    for (float f : n)
        if (!std::isfinite(f))
            return fail(where + ": curve number out of range");
    out.type = CurveType::Bezier;
    if (normalised) {
        out.cx1 = t0 + n[0] * (t1 - t0);
        out.cy1 = v0 + n[1] * (v1 - v0);
        out.cx2 = t0 + n[2] * (t1 - t0);
        out.cy2 = v0 + n[3] * (v1 - v0);
    } else {
        out.cx1 = n[0];
        out.cy1 = n[1] * valueScale;
        out.cx2 = n[2];
        out.cy2 = n[3] * valueScale;
    }
    // Control times outside the segment would make time go backwards.
    out.cx1 = std::clamp(out.cx1, std::min(t0, t1), std::max(t0, t1));
    out.cx2 = std::clamp(out.cx2, std::min(t0, t1), std::max(t0, t1));
    out.sample(t0, v0, t1, v1);
    return true;
}

bool Reader::startKeys(const Json& keys, int channels, CurveTimeline& out, const std::string& where)
{
    if (!keys.is_array())
        return fail(where + ": keys are not an array");
    out.channels = channels;
    std::size_t n = keys.size();
    out.times.resize(n);
    out.values.resize(n * std::size_t(channels));
    out.curves.resize(n * std::size_t(channels));
    return true;
}

bool Reader::readKeyTime(const Json& keys, std::size_t i, CurveTimeline& out, const std::string& where)
{
    const Json& key = keys[i];
    if (!key.is_object())
        return fail(where + ": a key is not an object");
    if (!number(key, "time", 0, out.times[i], where))
        return false;
    if (i > 0 && out.times[i] < out.times[i - 1])
        return fail(where + ": key times go backwards");
    return true;
}

bool Reader::readSegmentCurves(const Json& keys, int fileChannels, float valueScale, CurveTimeline& out,
                               const std::string& where)
{
    const std::size_t n = out.times.size();
    const int channels = out.channels;
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (int c = 0; c < channels; ++c) {
            std::size_t k = i * std::size_t(channels) + std::size_t(c);
            std::size_t k1 = k + std::size_t(channels);
            if (!readCurve(keys[i], c, fileChannels, out.times[i], out.values[k], out.times[i + 1], out.values[k1],
                           valueScale, out.curves[k], where))
                return false;
        }
    return true;
}

bool Reader::readCurveKeys(const Json& keys, const char* const* valueKeys, const float* defaults, int channels,
                           float valueScale, CurveTimeline& out, const std::string& where, float& duration)
{
    if (!startKeys(keys, channels, out, where))
        return false;
    std::size_t n = keys.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Json& key = keys[i];
        if (!readKeyTime(keys, i, out, where))
            return false;
        for (int c = 0; c < channels; ++c) {
            float v;
            // Rotate keys: "angle" in 3.x, "value" in 4.x.
            const char* name = valueKeys[c];
            if (std::string(name) == "angle" && key.find("angle") == key.end())
                name = "value";
            if (!number(key, name, defaults[c], v, where))
                return false;
            out.values[i * std::size_t(channels) + std::size_t(c)] = v * valueScale;
        }
        duration = std::max(duration, out.times[i]);
    }
    if (_wrapRotations && valueKeys[0] == std::string("angle")) {
        // 3.x turns the short way between keys; unwrap so plain interpolation does the same.
        for (std::size_t i = 1; i < n; ++i) {
            float diff = out.values[i] - out.values[i - 1];
            diff = std::remainder(diff, 360.0f);
            out.values[i] = out.values[i - 1] + diff;
        }
    }
    return readSegmentCurves(keys, channels, valueScale, out, where);
}

bool Reader::readColorKeys(const Json& keys, const char* colorKey, unsigned mask, int fileChannels,
                           CurveTimeline& out, const std::string& where, float& duration)
{
    int channels = 0;
    for (int bit = 0; bit < 4; ++bit)
        if (mask & (1u << bit))
            ++channels;
    if (!startKeys(keys, channels, out, where))
        return false;
    std::size_t n = keys.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Json& key = keys[i];
        if (!readKeyTime(keys, i, out, where))
            return false;
        float* v = &out.values[i * std::size_t(channels)];
        if (mask == 0x8) {
            if (!number(key, "value", 1, v[0], where))
                return false;
        } else {
            Color4F c;
            if (!color(key, colorKey, c, where))
                return false;
            const float all[4] = {c.r, c.g, c.b, c.a};
            int k = 0;
            for (int bit = 0; bit < 4; ++bit)
                if (mask & (1u << bit))
                    v[k++] = all[bit];
        }
        duration = std::max(duration, out.times[i]);
    }
    // The light channels come first in a per-channel curve; dark ones are not played.
    return readSegmentCurves(keys, fileChannels, 1, out, where);
}

bool Reader::readDrawOrder(const Json& keys, const SkeletonData& data, DrawOrderTimeline& out,
                           const std::string& where, float& duration)
{
    if (!keys.is_array())
        return fail(where + ": keys are not an array");
    const int slotCount = int(data.slots.size());
    for (const Json& key : keys) {
        if (!key.is_object())
            return fail(where + ": a key is not an object");
        float time;
        if (!number(key, "time", 0, time, where))
            return false;
        if (!out.times.empty() && time < out.times.back())
            return fail(where + ": key times go backwards");
        std::vector<int> order;
        auto offsets = key.find("offsets");
        if (offsets != key.end() && !offsets->is_null()) {
            if (!offsets->is_array())
                return fail(where + ": 'offsets' is not an array");
            order.assign(std::size_t(slotCount), -1);
            std::vector<int> unchanged;
            int original = 0;
            for (const Json& o : *offsets) {
                if (!o.is_object())
                    return fail(where + ": an offset is not an object");
                std::string slotName;
                float offset;
                if (!text(o, "slot", "", slotName, where) || !number(o, "offset", 0, offset, where))
                    return false;
                int slot = data.findSlotIndex(slotName);
                if (slot < 0)
                    return fail(where + ": slot '" + slotName + "' not found");
                if (slot < original)
                    return fail(where + ": offsets out of slot order");
                while (original != slot)
                    unchanged.push_back(original++);
                float target = float(original) + offset;
                if (!(target >= 0 && target < float(slotCount)) || offset != std::floor(offset))
                    return fail(where + ": offset of slot '" + slotName + "' out of range");
                if (order[std::size_t(target)] != -1)
                    return fail(where + ": two slots moved to the same place");
                order[std::size_t(target)] = original++;
            }
            while (original < slotCount)
                unchanged.push_back(original++);
            for (int i = slotCount - 1; i >= 0; --i) {
                if (order[std::size_t(i)] != -1)
                    continue;
                if (unchanged.empty())
                    return fail(where + ": inconsistent offsets");
                order[std::size_t(i)] = unchanged.back();
                unchanged.pop_back();
            }
        }
        out.times.push_back(time);
        out.orders.push_back(std::move(order));
        duration = std::max(duration, time);
    }
    return true;
}

void Reader::maxTime(const Json& value, float& duration, int depth)
{
    if (depth > 8)
        return;
    if (value.is_object()) {
        auto t = value.find("time");
        if (t != value.end() && t->is_number()) {
            float f = t->get<float>();
            if (std::isfinite(f))
                duration = std::max(duration, f);
        }
        for (const Json& v : value)
            maxTime(v, duration, depth + 1);
    } else if (value.is_array()) {
        for (const Json& v : value)
            maxTime(v, duration, depth + 1);
    }
}

bool Reader::readAnimation(const std::string& name, const Json& map, SkeletonData& data, Animation& anim)
{
    const std::string where = "animation '" + name + "'";
    if (!map.is_object())
        return fail(where + " is not an object");
    anim.name = name;
    float duration = 0;
    bool ok;

    if (const Json* bones = member(map, "bones", false, where, ok)) {
        for (auto& [boneName, timelines] : bones->items()) {
            int bone = data.findBoneIndex(boneName);
            std::string w = where + ", bone '" + boneName + "'";
            if (bone < 0)
                return fail(w + " not found");
            if (!timelines.is_object())
                return fail(w + ": timelines are not an object");
            for (auto& [kind, keys] : timelines.items()) {
                static const char* const kRotate[] = {"angle"};
                static const char* const kXY[] = {"x", "y"};
                static const char* const kValue[] = {"value"};
                static const float kZero[] = {0, 0};
                static const float kOne[] = {1, 1};
                struct Kind {
                    const char* name;
                    BoneProperty property;
                    const char* const* keys;
                    const float* defaults;
                    int channels;
                    bool scaled;
                };
                static const Kind kKinds[] = {
                    {"rotate", BoneProperty::Rotate, kRotate, kZero, 1, false},
                    {"translate", BoneProperty::Translate, kXY, kZero, 2, true},
                    {"translatex", BoneProperty::TranslateX, kValue, kZero, 1, true},
                    {"translatey", BoneProperty::TranslateY, kValue, kZero, 1, true},
                    {"scale", BoneProperty::Scale, kXY, kOne, 2, false},
                    {"scalex", BoneProperty::ScaleX, kValue, kOne, 1, false},
                    {"scaley", BoneProperty::ScaleY, kValue, kOne, 1, false},
                    {"shear", BoneProperty::Shear, kXY, kZero, 2, false},
                    {"shearx", BoneProperty::ShearX, kValue, kZero, 1, false},
                    {"sheary", BoneProperty::ShearY, kValue, kZero, 1, false},
                };
                const Kind* k = nullptr;
                for (const Kind& candidate : kKinds)
                    if (kind == candidate.name)
                        k = &candidate;
                if (!k) {
                    maxTime(keys, duration, 0);
                    continue;
                }
                BoneTimeline t;
                t.bone = bone;
                t.property = k->property;
                if (!readCurveKeys(keys, k->keys, k->defaults, k->channels, k->scaled ? _scale : 1, t.keys,
                                   w + " " + kind, duration))
                    return false;
                if (t.keys.keyCount() > 0)
                    anim.bones.push_back(std::move(t));
            }
        }
    } else if (!ok) {
        return false;
    }

    if (const Json* slots = member(map, "slots", false, where, ok)) {
        for (auto& [slotName, timelines] : slots->items()) {
            int slot = data.findSlotIndex(slotName);
            std::string w = where + ", slot '" + slotName + "'";
            if (slot < 0)
                return fail(w + " not found");
            if (!timelines.is_object())
                return fail(w + ": timelines are not an object");
            for (auto& [kind, keys] : timelines.items()) {
                if (kind == "attachment") {
                    if (!keys.is_array())
                        return fail(w + " attachment: keys are not an array");
                    AttachmentTimeline t;
                    t.slot = slot;
                    for (const Json& key : keys) {
                        if (!key.is_object())
                            return fail(w + " attachment: a key is not an object");
                        float time;
                        std::string attachment;
                        if (!number(key, "time", 0, time, w) || !text(key, "name", "", attachment, w))
                            return false;
                        if (!t.times.empty() && time < t.times.back())
                            return fail(w + " attachment: key times go backwards");
                        t.times.push_back(time);
                        t.names.push_back(std::move(attachment));
                        duration = std::max(duration, time);
                    }
                    if (!t.times.empty())
                        anim.attachments.push_back(std::move(t));
                    continue;
                }
                struct ColorKind {
                    const char* name;
                    const char* key;
                    unsigned mask;
                    int fileChannels; // values per key in the file, dark colour included
                };
                static const ColorKind kColors[] = {
                    {"color", "color", 0xF, 4}, {"rgba", "color", 0xF, 4},     {"rgb", "color", 0x7, 3},
                    {"alpha", "value", 0x8, 1}, {"twoColor", "light", 0xF, 7}, {"rgba2", "light", 0xF, 7},
                    {"rgb2", "light", 0x7, 6},
                };
                const ColorKind* c = nullptr;
                for (const ColorKind& candidate : kColors)
                    if (kind == candidate.name)
                        c = &candidate;
                if (!c) {
                    maxTime(keys, duration, 0);
                    _ignored.emplace_back("slot " + kind + " timelines");
                    continue;
                }
                if (c->fileChannels > 4)
                    _ignored.emplace_back("dark colour timelines");
                SlotColorTimeline t;
                t.slot = slot;
                t.mask = c->mask;
                if (!readColorKeys(keys, c->key, c->mask, c->fileChannels, t.keys, w + " " + kind, duration))
                    return false;
                if (t.keys.keyCount() > 0)
                    anim.colors.push_back(std::move(t));
            }
        }
    } else if (!ok) {
        return false;
    }

    for (const char* key : {"drawOrder", "draworder"}) {
        auto it = map.find(key);
        if (it != map.end() && !it->is_null())
            if (!readDrawOrder(*it, data, anim.drawOrder, where + " draw order", duration))
                return false;
    }

    if (const Json* events = member(map, "events", true, where, ok)) {
        for (const Json& key : *events) {
            if (!key.is_object())
                return fail(where + " events: a key is not an object");
            EventKey e;
            std::string eventName;
            if (!number(key, "time", 0, e.time, where) || !text(key, "name", "", eventName, where))
                return false;
            e.event = data.findEventIndex(eventName);
            if (e.event < 0)
                return fail(where + ": event '" + eventName + "' not found");
            const EventData& ed = data.events[std::size_t(e.event)];
            float i = float(ed.intValue);
            if (!number(key, "int", i, i, where) || !number(key, "float", ed.floatValue, e.floatValue, where) ||
                !text(key, "string", ed.stringValue, e.stringValue, where))
                return false;
            e.intValue = int(std::clamp(i, -2147483520.0f, 2147483520.0f));
            duration = std::max(duration, e.time);
            anim.events.push_back(std::move(e));
        }
    } else if (!ok) {
        return false;
    }

    if (!readConstraintTimelines(map, data, anim, where, duration))
        return false;
    for (const char* key : {"deform", "attachments"}) {
        auto it = map.find(key);
        if (it != map.end() && !it->is_null())
            if (!readDeformTimelines(*it, std::string(key) == "attachments", data, anim, where + " " + key, duration))
                return false;
    }
    // Timelines this runtime does not play still count toward the duration.
    if (auto it = map.find("physics"); it != map.end()) {
        maxTime(*it, duration, 0);
        _ignored.emplace_back("physics timelines");
    }
    anim.duration = duration;
    return true;
}

bool Reader::readConstraintTimelines(const Json& map, const SkeletonData& data, Animation& anim,
                                     const std::string& where, float& duration)
{
    bool ok;
    if (const Json* ik = member(map, "ik", false, where, ok)) {
        for (auto& [name, keys] : ik->items()) {
            std::string w = where + ", ik '" + name + "'";
            IkConstraintTimeline t;
            t.constraint = data.findIkConstraintIndex(name);
            if (t.constraint < 0)
                return fail(w + " not found");
            static const char* const kNames[] = {"mix", "softness"};
            static const float kDefaults[] = {1, 0};
            if (!readCurveKeys(keys, kNames, kDefaults, 2, 1, t.keys, w, duration))
                return false;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                bool bendPositive = true, compress = false, stretch = false;
                for (auto [key, out] : {std::pair{"bendPositive", &bendPositive}, std::pair{"compress", &compress},
                                        std::pair{"stretch", &stretch}}) {
                    auto it = keys[i].find(key);
                    if (it != keys[i].end() && it->is_boolean())
                        *out = it->get<bool>();
                }
                t.bendDirections.push_back(bendPositive ? 1 : -1);
                t.compress.push_back(compress);
                t.stretch.push_back(stretch);
            }
            // Softness is a length: scale its values and its curves' values.
            if (_scale != 1) {
                for (std::size_t i = 0; i < t.keys.times.size(); ++i)
                    t.keys.values[i * 2 + 1] *= _scale;
                for (std::size_t i = 0; i + 1 < t.keys.times.size(); ++i) {
                    Curve& c = t.keys.curves[i * 2 + 1];
                    c.cy1 *= _scale;
                    c.cy2 *= _scale;
                    c.sample(t.keys.times[i], t.keys.values[i * 2 + 1], t.keys.times[i + 1], t.keys.values[i * 2 + 3]);
                }
            }
            if (t.keys.keyCount() > 0)
                anim.ik.push_back(std::move(t));
        }
    } else if (!ok) {
        return false;
    }

    if (const Json* transforms = member(map, "transform", false, where, ok)) {
        for (auto& [name, keys] : transforms->items()) {
            std::string w = where + ", transform '" + name + "'";
            TransformConstraintTimeline t;
            t.constraint = data.findTransformConstraintIndex(name);
            if (t.constraint < 0)
                return fail(w + " not found");
            if (!startKeys(keys, 6, t.keys, w))
                return false;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                if (!readKeyTime(keys, i, t.keys, w))
                    return false;
                const Json& key = keys[i];
                float* v = &t.keys.values[i * 6];
                if (key.contains("rotateMix") || key.contains("translateMix") || key.contains("scaleMix") ||
                    key.contains("shearMix")) {
                    if (!number(key, "rotateMix", 1, v[0], w) || !number(key, "translateMix", 1, v[1], w) ||
                        !number(key, "scaleMix", 1, v[3], w) || !number(key, "shearMix", 1, v[5], w))
                        return false;
                    v[2] = v[1];
                    v[4] = v[3];
                } else if (!number(key, "mixRotate", 1, v[0], w) || !number(key, "mixX", 1, v[1], w) ||
                           !number(key, "mixY", v[1], v[2], w) || !number(key, "mixScaleX", 1, v[3], w) ||
                           !number(key, "mixScaleY", v[3], v[4], w) || !number(key, "mixShearY", 1, v[5], w)) {
                    return false;
                }
                duration = std::max(duration, t.keys.times[i]);
            }
            if (!readSegmentCurves(keys, 6, 1, t.keys, w))
                return false;
            if (t.keys.keyCount() > 0)
                anim.transform.push_back(std::move(t));
        }
    } else if (!ok) {
        return false;
    }

    for (const char* pathKey : {"path", "paths"}) {
        const Json* paths = member(map, pathKey, false, where, ok);
        if (!ok)
            return false;
        if (!paths)
            continue;
        for (auto& [name, timelines] : paths->items()) {
            std::string w = where + ", path '" + name + "'";
            int constraint = data.findPathConstraintIndex(name);
            if (constraint < 0)
                return fail(w + " not found");
            if (!timelines.is_object())
                return fail(w + ": timelines are not an object");
            const PathConstraintData& cd = data.pathConstraints[std::size_t(constraint)];
            for (auto& [kind, keys] : timelines.items()) {
                PathConstraintTimeline t;
                t.constraint = constraint;
                if (kind == "position" || kind == "spacing") {
                    t.property = kind == "position" ? PathProperty::Position : PathProperty::Spacing;
                    bool scaled = kind == "position" ? cd.positionMode == PositionMode::Fixed
                                                     : (cd.spacingMode == SpacingMode::Length ||
                                                        cd.spacingMode == SpacingMode::Fixed);
                    // 3.x names the value after the timeline, 4.x "value".
                    const char* const names[] = {keys.is_array() && !keys.empty() && keys[0].is_object() &&
                                                         keys[0].contains(kind)
                                                     ? kind.c_str()
                                                     : "value"};
                    static const float kZero[] = {0};
                    if (!readCurveKeys(keys, names, kZero, 1, scaled ? _scale : 1, t.keys, w + " " + kind, duration))
                        return false;
                } else if (kind == "mix") {
                    t.property = PathProperty::Mix;
                    if (!startKeys(keys, 3, t.keys, w + " mix"))
                        return false;
                    for (std::size_t i = 0; i < keys.size(); ++i) {
                        if (!readKeyTime(keys, i, t.keys, w))
                            return false;
                        const Json& key = keys[i];
                        float* v = &t.keys.values[i * 3];
                        if (key.contains("rotateMix") || key.contains("translateMix")) {
                            if (!number(key, "rotateMix", 1, v[0], w) || !number(key, "translateMix", 1, v[1], w))
                                return false;
                            v[2] = v[1];
                        } else if (!number(key, "mixRotate", 1, v[0], w) || !number(key, "mixX", 1, v[1], w) ||
                                   !number(key, "mixY", v[1], v[2], w)) {
                            return false;
                        }
                        duration = std::max(duration, t.keys.times[i]);
                    }
                    if (!readSegmentCurves(keys, 3, 1, t.keys, w))
                        return false;
                } else {
                    maxTime(keys, duration, 0);
                    continue;
                }
                if (t.keys.keyCount() > 0)
                    anim.path.push_back(std::move(t));
            }
        }
    }
    return true;
}

bool Reader::readDeformKeys(const Json& keys, const VertexAttachment& attachment, DeformTimeline& out,
                            const std::string& where, float& duration)
{
    if (!keys.is_array())
        return fail(where + ": keys are not an array");
    const std::size_t length = std::size_t(attachment.deformLength());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const Json& key = keys[i];
        if (!key.is_object())
            return fail(where + ": a key is not an object");
        float time, offset;
        std::vector<float> vertices;
        if (!number(key, "time", 0, time, where) || !number(key, "offset", 0, offset, where) ||
            !floatArray(key, "vertices", vertices, where))
            return false;
        if (!out.times.empty() && time < out.times.back())
            return fail(where + ": key times go backwards");
        if (!(offset >= 0) || offset != std::floor(offset) || std::size_t(offset) + vertices.size() > length)
            return fail(where + ": vertex offsets do not fit the attachment");
        std::vector<float> deltas(length, 0);
        for (std::size_t j = 0; j < vertices.size(); ++j)
            deltas[std::size_t(offset) + j] = vertices[j] * _scale;
        out.times.push_back(time);
        out.offsets.push_back(std::move(deltas));
        duration = std::max(duration, time);
    }
    out.curves.assign(out.times.size(), Curve{});
    for (std::size_t i = 0; i + 1 < out.times.size(); ++i)
        if (!readCurve(keys[i], 0, 1, out.times[i], 0, out.times[i + 1], 1, 1, out.curves[i], where))
            return false;
    return true;
}

bool Reader::readDeformTimelines(const Json& skins, bool nested, const SkeletonData& data, Animation& anim,
                                 const std::string& where, float& duration)
{
    // 3.x: skin -> slot -> attachment -> keys; 4.x: skin -> slot -> attachment -> {"deform": keys, ...}.
    if (!skins.is_object())
        return fail(where + " is not an object");
    for (auto& [skinName, slots] : skins.items()) {
        const Skin* skin = data.findSkin(skinName);
        if (!skin)
            return fail(where + ": skin '" + skinName + "' not found");
        if (!slots.is_object())
            return fail(where + ", skin '" + skinName + "' is not an object");
        for (auto& [slotName, attachments] : slots.items()) {
            int slot = data.findSlotIndex(slotName);
            if (slot < 0)
                return fail(where + ": slot '" + slotName + "' not found");
            if (!attachments.is_object())
                return fail(where + ", slot '" + slotName + "' is not an object");
            for (auto& [attachmentName, entry] : attachments.items()) {
                std::string w = where + ", " + slotName + "/" + attachmentName;
                const Json* keys = &entry;
                if (nested) {
                    if (!entry.is_object())
                        return fail(w + " is not an object");
                    for (auto& [kind, value] : entry.items())
                        if (kind != "deform") {
                            maxTime(value, duration, 0);
                            _ignored.emplace_back(kind + " timelines");
                        }
                    auto it = entry.find("deform");
                    if (it == entry.end())
                        continue;
                    keys = &*it;
                }
                const Attachment* a = skin->getAttachment(slot, attachmentName);
                if (!a || (a->type != AttachmentType::Mesh && a->type != AttachmentType::Path))
                    return fail(w + ": no mesh or path attachment of that name");
                DeformTimeline t;
                t.slot = slot;
                t.attachment = static_cast<const VertexAttachment*>(a);
                if (!readDeformKeys(*keys, *t.attachment, t, w, duration))
                    return false;
                if (!t.times.empty())
                    anim.deform.push_back(std::move(t));
            }
        }
    }
    return true;
}

bool Reader::readAnimations(const Json& root, SkeletonData& data)
{
    bool ok;
    const Json* animations = member(root, "animations", false, "animations", ok);
    if (!ok)
        return false;
    if (!animations)
        return true;
    for (auto& [name, map] : animations->items()) {
        auto anim = std::make_unique<Animation>();
        if (!readAnimation(name, map, data, *anim))
            return false;
        data.animations.push_back(std::move(anim));
    }
    return true;
}

} // namespace

SkeletonJson::SkeletonJson(AtlasAttachmentLoader* loader) : _loader(loader) {}

SkeletonJson::SkeletonJson(Atlas* atlas) : _loader(atlas ? AtlasAttachmentLoader::create(atlas) : nullptr) {}

SkeletonJson::~SkeletonJson() = default;

SkeletonData* SkeletonJson::readSkeletonData(const std::string& json, const std::string& name)
{
    _error.clear();
    Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded()) {
        _error = "Skeleton '" + name + "': not valid JSON";
        log("%s", _error.c_str());
        return nullptr;
    }
    RefPtr<SkeletonData> data(SkeletonData::create());
    data->name = name;
    if (_loader)
        data->atlas = _loader->getAtlas();
    Reader reader(_scale, _loader.get());
    if (!reader.read(root, *data)) {
        _error = "Skeleton '" + name + "': " + reader.error();
        log("%s", _error.c_str());
        return nullptr;
    }
    return data.get();
}

} // namespace lumen
