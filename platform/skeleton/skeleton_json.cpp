/*
 * Turns skeleton JSON text into a SkeletonData. readSkeletonData parses the text, makes the data
 * object and hands both to a Reader, which fills the data section by section in dependency order,
 * since later sections name bones, slots and skins by look-ups in the lists read before them.
 * Linked meshes wait in a list until the skins are read and then copy their parent's geometry. The
 * first problem stops the reading: fail supplies the false that each reader passes up, and the
 * caller gets null with a logged message. Distances are multiplied by the reader's scale as they
 * are read; angles, scale factors and weights are not.
 */
#include "platform/skeleton/skeleton_json.h"
#include "platform/skeleton/skeleton_json_reader.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/skeleton/atlas.h"
#include "platform/skeleton/attachment_loader.h"
#include "platform/skeleton/skeleton_data.h"

namespace lumen {
namespace skeleton_json {

namespace {

// Reads two hex digits at `at` as a channel from 0 to 1: "80" is 8 * 16 + 0 = 128, so 128 / 255,
// about 0.502. The caller must make sure that s[at + 1] exists; color does so by accepting only
// lengths 6 and 8. On a bad digit `out` is left as it was.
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

} // namespace

// An absent or null colour is no error and leaves `out` at the value the caller gave it, so
// defaults come from the struct being filled. On failure some channels may already be written,
// which does no harm because the whole read is then abandoned.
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
    // The && chain stops at the first bad pair, so `ok` is true only when the three channels were
    // all parsed.
    bool ok = parseHex(s, 0, out.r) && parseHex(s, 2, out.g) && parseHex(s, 4, out.b);
    // Six digits leave the alpha in `out` alone. Eight digits have their last pair checked even
    // when the caller does not want alpha, so "ffffffzz" fails either way.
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

// Replaces `out` with the numbers under `key`. An absent or null key gives an empty list and
// success, so callers that need a certain length must check it themselves, as readMesh and
// readVertices do.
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
        // A number such as 1e300 is valid JSON but does not fit a float. Stopping it here keeps
        // infinities out of the vertices and lets the range checks further on work with finite
        // values.
        if (!std::isfinite(f))
            return fail(where + ": '" + key + "' holds a number out of range");
        out.push_back(f);
    }
    return true;
}

// Has three outcomes: a pointer when the member has the wanted type, null with `ok` true when it
// is absent or null, and null with `ok` false when it has the wrong type. Callers must look at
// `ok` before they take null for "nothing to read". The pointer leads into `obj` and is good only
// as long as that document lives.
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

// On false the data may be partly filled, so the caller has to drop it.
bool Reader::read(const Json& root, SkeletonData& data)
{
    if (!root.is_object())
        return fail("the file is not a JSON object");
    // The order matters. Slots look up bones, constraints look up bones and slots, and skins size
    // their tables by the slot count and check weights against the bone count. Linked meshes need
    // the skins complete. The && chain also keeps a later section from running on data that an
    // earlier one left incomplete.
    if (!(readSkeleton(root, data) && readBones(root, data) && readSlots(root, data) &&
          readConstraints(root, data) && readSkins(root, data) && resolveLinkedMeshes(data) &&
          readEvents(root, data) && readAnimations(root, data)))
        return false;
    // Folds the list of notes, one per occurrence, into counts in order of first appearance: two
    // slots with a dark colour give a single entry "dark slot colours" with 2. A linear search is
    // enough for so few kinds.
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
    // Without this section the version stays empty, the size stays 0, and the two format switches
    // set below keep their initial values.
    if (!skeleton)
        return true;
    if (!text(*skeleton, "spine", "", data.version, "skeleton") || !number(*skeleton, "width", 0, data.width, "skeleton") ||
        !number(*skeleton, "height", 0, data.height, "skeleton"))
        return false;
    // Takes the leading digits of the version as the major number: "3.8.99" gives 3 and "4.1.23"
    // gives 4. An empty version, or one that starts with something else, gives 0 and is treated
    // like the formats before 4.
    int major = 0;
    for (char c : data.version) {
        if (c < '0' || c > '9')
            break;
        major = major * 10 + (c - '0');
        // Ends the loop early so that a long run of digits cannot overflow the int; the value is
        // at most 10009 when this stops it.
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

// Appends the bones in file order. A bone's index is its position in the list, which is what
// parents, slots, constraints and weighted vertices refer to.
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
            // Only bones already appended can be found, and the current one is appended at the end
            // of the loop. A parent therefore has a smaller index than its child and a bone cannot
            // be its own ancestor, so one pass from the front meets parents first.
            bone.parent = data.findBoneIndex(parent);
            if (bone.parent < 0)
                return fail(where + ": parent '" + parent + "' not found (parents come first)");
        }
        if (!number(b, "length", 0, bone.length, where) || !number(b, "x", 0, bone.x, where) ||
            !number(b, "y", 0, bone.y, where) || !number(b, "rotation", 0, bone.rotation, where) ||
            !number(b, "scaleX", 1, bone.scaleX, where) || !number(b, "scaleY", 1, bone.scaleY, where) ||
            !number(b, "shearX", 0, bone.shearX, where) || !number(b, "shearY", 0, bone.shearY, where))
            return false;
        // Only length and position are distances. With a scale of 0.5 an x of 40 becomes 20, while
        // the rotation, the scale factors and the shear stay as stored.
        bone.length *= _scale;
        bone.x *= _scale;
        bone.y *= _scale;
        std::string mode;
        // "inherit" is consulted only when "transform" is absent or empty, so "transform" wins
        // when a file has both. An unknown word fails instead of falling back to normal, which
        // would pose the bone differently without notice.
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
        // Only an explicit false counts; an absent switch or one that is not a boolean changes
        // nothing. A switch that is off replaces the mode chosen above, and both off together
        // leave nothing but the translation.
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

// Appends the slots in file order, which is also the setup draw order. Each slot must name a bone
// that exists, so `slot.bone` can be used as an index without a further check.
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
        // An absent colour keeps the slot's initial one, and an absent blend reads as "normal".
        // The attachment name is stored unchecked, because the skins that could hold it have not
        // been read yet.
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
        // Dark colours are only counted; the slot is read and kept like one without them.
        if (s.contains("dark"))
            _ignored.emplace_back("dark slot colours");
        data.slots.push_back(std::move(slot));
    }
    return true;
}

bool Reader::readSkins(const Json& root, SkeletonData& data)
{
    // Stored for readVertices, which checks weighted bone indexes but is not given the data. It
    // has to be set before the first skin is read, since a count of 0 would refuse every weighted
    // vertex that names a bone.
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
            // Stands in for absent or null attachments, so that such a skin is still created,
            // empty, and can be found by name. Being static, it outlives the reference passed to
            // readSkin.
            static const Json kEmpty = Json::object();
            if (!readSkin(skinName, att == skin.end() || att->is_null() ? kEmpty : *att, data))
                return false;
        }
    } else {
        return fail("'skins' is neither an object nor an array");
    }
    // Looked up once the list is complete; null when no skin has that name. The pointer stays good
    // when the list grows, since the skins are held through unique_ptr.
    data.defaultSkin = data.findSkin("default");
    return true;
}

// Builds one skin and appends it only when all its attachments were read. Skins are found by name,
// so a second one of the same name is refused rather than left unreachable behind the first.
bool Reader::readSkin(const std::string& skinName, const Json& slotsMap, SkeletonData& data)
{
    std::string where = "skin '" + skinName + "'";
    if (!slotsMap.is_object())
        return fail(where + " is not an object");
    if (data.findSkin(skinName))
        return fail(where + " is defined twice");
    auto skin = std::make_unique<Skin>();
    skin->name = skinName;
    // One table per slot, empty for slots this skin does not mention, so that a slot index can be
    // used directly. This is why the slots must be read before the skins.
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
            // Filed under the key in the skin, not under the attachment's own name, which may
            // differ. Moving the pointer does not move the attachment, so the address that a
            // linked mesh left in `_linked` stays good.
            skin->attachments[std::size_t(slot)][key] = std::move(attachment);
        }
    }
    data.skins.push_back(std::move(skin));
    return true;
}

// Creates the attachment its type asks for, then fills the common fields, resolves the atlas
// region and computes texture coordinates, in that order. On failure `out` may already hold an
// unfinished attachment, which readSkin drops.
bool Reader::readAttachment(const std::string& key, const Json& map, int slot, const std::string& skinName,
                            std::unique_ptr<Attachment>& out)
{
    std::string where = "skin '" + skinName + "', attachment '" + key + "'";
    if (!map.is_object())
        return fail(where + " is not an object");
    // The defaults chain: the name falls back to the key and the path falls back to the name. For
    // the key "arm" with only a name "arm-left", the path is "arm-left" too. An entry without a
    // type is a region.
    std::string name, path, type;
    if (!text(map, "name", key, name, where) || !text(map, "path", name, path, where) ||
        !text(map, "type", "region", type, where))
        return false;

    if (map.contains("sequence"))
        _ignored.emplace_back("attachment sequences");
    if (type == "region") {
        auto region = std::make_unique<RegionAttachment>();
        region->type = AttachmentType::Region;
        // The default size of 32 is in the file's units and is scaled below like a stored one, so
        // at a scale of 0.5 a region without a size is 16 x 16.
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
            // The parent may be in a skin that has not been read yet, so only the names, the slot
            // and a pointer to the mesh are noted here. The skin keeps owning the mesh; the
            // pointer is used by resolveLinkedMeshes before the read ends.
            PendingLinkedMesh link{mesh.get(), "", "", slot};
            if (!text(map, "parent", "", link.parent, where) || !text(map, "skin", "", link.skin, where))
                return false;
            if (link.parent.empty())
                return fail(where + ": linked mesh without a parent");
            // "deform" in 3.x, "timelines" in 4.x.
            for (const char* flag : {"deform", "timelines"}) {
                // Either word sets the same switch, and a value that is not a boolean is passed
                // over. If both are present, "timelines" is read last and wins.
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
        // This local hides the string `path` inside the branch only; the assignment to out->path
        // after the branches takes the string again.
        auto path = std::make_unique<PathAttachment>();
        path->type = AttachmentType::Path;
        if (!readPath(map, *path, where))
            return false;
        out = std::move(path);
    } else {
        // Kinds that do not draw get a plain attachment, so that looking them up by name still
        // works. An unknown type word ends up here as well and is not an error.
        out = std::make_unique<Attachment>();
        out->type = AttachmentType::Other;
        if (type == "clipping")
            _ignored.emplace_back("clipping attachments");
    }
    // Set before the loader is called, because resolve is handed nothing but the attachment and
    // has to find the region from it.
    out->name = name;
    out->path = path;
    out->kind = type;
    // Paths and the other kinds have no image, so they need no atlas region and must not fail for
    // want of one.
    if (out->type == AttachmentType::Other || out->type == AttachmentType::Path)
        return true;
    // Without a loader the region stays null, and the texture coordinates computed below are then
    // those of the whole image, 0 to 1.
    if (_loader) {
        std::string error;
        if (!_loader->resolve(*out, error))
            return fail(where + ": " + error);
    }
    // Must follow the resolving, since both calls read the region. A linked mesh has no
    // coordinates of its own yet and is left out here; resolveLinkedMeshes computes them after
    // copying the parent's.
    if (out->type == AttachmentType::Region)
        static_cast<RegionAttachment&>(*out).updateGeometry();
    else if (!static_cast<MeshAttachment&>(*out).regionUVs.empty())
        static_cast<MeshAttachment&>(*out).updateUVs();
    return true;
}

// The number of uvs decides the number of vertices: 8 uvs mean 4 vertices, and the vertex list and
// the triangle indexes are checked against that 4.
bool Reader::readMesh(const Json& map, MeshAttachment& mesh, const std::string& where)
{
    std::vector<float> triangles;
    if (!floatArray(map, "uvs", mesh.regionUVs, where) || !floatArray(map, "triangles", triangles, where))
        return false;
    if (mesh.regionUVs.size() % 2 != 0)
        return fail(where + ": odd number of uvs");
    std::size_t count = mesh.regionUVs.size() / 2;
    // Triangle indexes are stored in 16 bits, so with this limit each index below the count fits.
    if (count > 65535)
        return fail(where + ": too many vertices");
    if (!readVertices(map, int(count), mesh, where))
        return false;
    if (triangles.size() % 3 != 0)
        return fail(where + ": triangle indexes are not a multiple of 3");
    mesh.triangles.reserve(triangles.size());
    // Indexes arrive as floats, so both the range and the lack of a fraction are checked before
    // the conversion. With 4 vertices, 3 passes while 4, -1 and 1.5 fail.
    for (float t : triangles) {
        if (!(t >= 0 && t < float(count)) || t != std::floor(t))
            return fail(where + ": triangle index out of range");
        mesh.triangles.push_back(uint16_t(t));
    }
    float hullLength = 0;
    if (!number(map, "hull", 0, hullLength, where))
        return false;
    // Clamped while still a float, so that a huge or negative value cannot leave the range of int
    // or exceed the vertex count.
    mesh.hullLength = int(std::clamp(hullLength, 0.0f, float(count)));
    return true;
}

// Reads both vertex layouts and tells them apart by length alone. `out.vertices` must be empty on
// entry, since weighted vertices are appended to it. Two vertices with one and two bones take 5 +
// 9 = 14 numbers rather than 2 * 2 = 4, so they are read as weighted, and `k` goes from 0 to 5 to
// 14.
bool Reader::readVertices(const Json& map, int vertexCount, VertexAttachment& out, const std::string& where)
{
    std::vector<float> vertices;
    if (!floatArray(map, "vertices", vertices, where))
        return false;
    const std::size_t count = std::size_t(vertexCount);
    out.vertexCount = vertexCount;
    // Exactly two numbers per vertex means plain positions. A mesh without uvs or vertices also
    // passes here, as 0 equals 0.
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
        // The limit is checked before the conversion to an unsigned size, so a negative or huge
        // count cannot become a wild loop bound.
        if (!(n >= 0 && n <= 64) || n != std::floor(n))
            return fail(where + ": bad bone count in weighted vertices");
        std::size_t bones = std::size_t(n);
        // The check above guarantees that `k` is below the size, so this subtraction cannot wrap
        // around. It covers all reads of this vertex at once: with 2 bones, 8 more numbers must
        // follow the count.
        if (vertices.size() - k - 1 < bones * 4)
            return fail(where + ": weighted vertices end early");
        out.vertices.push_back(n);
        ++k;
        for (std::size_t j = 0; j < bones; ++j, k += 4) {
            float b = vertices[k];
            // Poses index the bone list with this number, so it must be a whole number below the
            // bone count.
            if (!(b >= 0 && b < float(_boneCount)) || b != std::floor(b))
                return fail(where + ": weighted vertex names bone " + std::to_string(b) + " that does not exist");
            out.vertices.push_back(b);
            // Only the position is scaled. The bone index and the weight go through unchanged, and
            // the layout stays the one that deformLength walks.
            out.vertices.push_back(vertices[k + 1] * _scale);
            out.vertices.push_back(vertices[k + 2] * _scale);
            out.vertices.push_back(vertices[k + 3]);
        }
    }
    // Numbers left over mean that the list belongs to another vertex count, so the mesh is refused
    // rather than drawn from a misread list.
    if (k != vertices.size())
        return fail(where + ": vertices do not match the uvs");
    return true;
}

// A path has no uvs to count its vertices by, so the file states the number and readVertices
// checks the list against it.
bool Reader::readPath(const Json& map, PathAttachment& path, const std::string& where)
{
    float count = 0;
    if (!number(map, "vertexCount", 0, count, where))
        return false;
    if (!(count >= 0 && count <= 65535) || count != std::floor(count))
        return fail(where + ": bad vertex count");
    if (!readVertices(map, int(count), path, where) || !floatArray(map, "lengths", path.lengths, where))
        return false;
    // Curve lengths are distances along the scaled vertices, so they must shrink or grow with
    // them.
    for (float& l : path.lengths)
        l *= _scale;
    for (const char* flag : {"closed", "constantSpeed"}) {
        auto it = map.find(flag);
        // An absent flag keeps the struct's initial value: not closed, and constant speed.
        if (it == map.end() || it->is_null())
            continue;
        if (!it->is_boolean())
            return fail(where + ": '" + flag + "' is not a boolean");
        (std::string(flag) == "closed" ? path.closed : path.constantSpeed) = it->get<bool>();
    }
    return true;
}

// Turns bone names into indexes, in the file's order, which matters for ik constraints: there the
// first of two bones must be the parent. A constraint without bones is an error, so the list is
// not empty on success.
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

// Reads the ik, transform and path lists, each of which may be absent. `ok` is tested only when
// member gives null, to tell an absent list from one of the wrong type.
bool Reader::readConstraints(const Json& root, SkeletonData& data)
{
    bool ok;
    // Writes the default when the key is absent or null. A value of another type, such as 1 or
    // "true", is an error and is not converted.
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
    // Reads what the three kinds have in common. `where` starts with the position in the list, so
    // that an entry whose name cannot be read can still be pointed out, and switches to the name
    // once that is known.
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
        // The clamp keeps the float within what an int can hold; a fraction is cut off, so 2.7
        // becomes 2.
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
            // A chain of two must be a parent and its direct child, in that order. If bone 5 has
            // parent 4, the pair (4, 5) passes, while (5, 4) and a pair with another bone in
            // between fail.
            if (k.bones.size() == 2 && data.bones[std::size_t(k.bones[1])].parent != k.bones[0])
                return fail(where + ": the second bone is not the first one's child");
            k.bendDirection = bendPositive ? 1 : -1;
            // Softness is a distance and scales with the skeleton; the mix is a plain factor and
            // does not.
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
            // Tells two sets of mix names apart. One older name is enough to choose the older set,
            // whose missing members read as 1, and the newer names are then not looked at.
            if (map.contains("rotateMix") || map.contains("translateMix") || map.contains("scaleMix") ||
                map.contains("shearMix")) {
                float translate = 1, scale = 1;
                if (!number(map, "rotateMix", 1, k.mixRotate, where) || !number(map, "translateMix", 1, translate, where) ||
                    !number(map, "scaleMix", 1, scale, where) || !number(map, "shearMix", 1, k.mixShearY, where))
                    return false;
                // The older names hold one value for both axes. In the newer set, read below, the
                // y mix defaults to the x mix read just before it, so mixX 0.5 without mixY gives
                // 0.5 for both; that order of reading must stay.
                k.mixX = k.mixY = translate;
                k.mixScaleX = k.mixScaleY = scale;
            } else if (!number(map, "mixRotate", 1, k.mixRotate, where) || !number(map, "mixX", 1, k.mixX, where) ||
                       !number(map, "mixY", k.mixX, k.mixY, where) || !number(map, "mixScaleX", 1, k.mixScaleX, where) ||
                       !number(map, "mixScaleY", k.mixScaleX, k.mixScaleY, where) ||
                       !number(map, "mixShearY", 1, k.mixShearY, where)) {
                return false;
            }
            // Of the offsets only x and y are distances; rotation, scale and shear offsets stay as
            // stored.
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
            // The target here is a slot, not a bone as in the two kinds above, because the path is
            // an attachment and attachments hang on slots.
            k.target = data.findSlotIndex(slotName);
            if (k.target < 0)
                return fail(where + ": target slot '" + slotName + "' not found");
            // "percent" here, like "length" and "tangent" below, only passes the check and leaves
            // the mode at the struct's initial value. Words that are not known fail.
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
            // Must come after the modes are known, since they decide whether the number is a
            // distance. At a scale of 0.5 a fixed position of 100 becomes 50, while a percent
            // position of 0.25 stays 0.25. Spacing follows the same rule.
            if (k.positionMode == PositionMode::Fixed)
                k.position *= _scale;
            if (k.spacingMode == SpacingMode::Length || k.spacingMode == SpacingMode::Fixed)
                k.spacing *= _scale;
            data.pathConstraints.push_back(std::move(k));
        }
    } else if (!ok) {
        return false;
    }

    // Counted one by one so that the total shows up among the ignored features. The entries are
    // not looked into, and a value that is not an array is passed over.
    if (auto it = root.find("physics"); it != root.end() && it->is_array())
        for (std::size_t i = 0; i < it->size(); ++i)
            _ignored.emplace_back("physics constraints");
    return true;
}

// Gives each linked mesh a copy of its parent's geometry. The parent is sought in the same slot,
// in the named skin or in the default one when no skin is named, and it must be a mesh.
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
        // These positions were scaled when the parent was read, so they are copied without scaling
        // them again.
        m.vertices = p.vertices;
        m.weighted = p.weighted;
        m.regionUVs = p.regionUVs;
        m.triangles = p.triangles;
        m.hullLength = p.hullLength;
        // Deform keys made for the parent then apply to this mesh too, which works because the
        // vertex layout is the same. The pointer does not own the parent; both meshes live in the
        // skins of the same data.
        if (link.followsDeform)
            m.timelineAttachment = &p;
        // The parent's coordinates within the region are mapped through this mesh's own region, so
        // the same shape can show another image. The parent's finished page coordinates would show
        // the parent's image.
        m.updateUVs();
    }
    _linked.clear();
    return true;
}

// Events are keyed by name in the file and become a list; each value is optional and falls back to
// 0 or an empty string.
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
        // Near 2^31 floats lie 128 apart, so 2147483520 is the largest float that an int can hold.
        // A limit of 2147483647 would round up to 2147483648 and overflow in the conversion.
        e.intValue = int(std::clamp(i, -2147483520.0f, 2147483520.0f));
        data.events.push_back(std::move(e));
    }
    return true;
}

} // namespace skeleton_json

using skeleton_json::Json;
using skeleton_json::Reader;

SkeletonJson::SkeletonJson(AtlasAttachmentLoader* loader) : _loader(loader) {}

// A null atlas means no loader, so the attachments are read without regions.
SkeletonJson::SkeletonJson(Atlas* atlas) : _loader(atlas ? AtlasAttachmentLoader::create(atlas) : nullptr) {}

SkeletonJson::~SkeletonJson() = default;

// Returns null on failure, with the reason kept in `_error` and logged; `name` serves for the
// messages and as the data's name. The error is cleared first, so it describes the latest read
// only.
SkeletonData* SkeletonJson::readSkeletonData(const std::string& json, const std::string& name)
{
    _error.clear();
    // The last argument turns exceptions off: invalid text gives a discarded value, tested next,
    // instead of a throw.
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
    // A fresh reader for each call, so that pending linked meshes and ignored-feature notes do not
    // carry over from an earlier file.
    Reader reader(_scale, _loader.get());
    if (!reader.read(root, *data)) {
        _error = "Skeleton '" + name + "': " + reader.error();
        log("%s", _error.c_str());
        return nullptr;
    }
    // The local reference ends here, but create() autoreleased the object, so it is still alive
    // for the caller, who must retain it to keep it.
    return data.get();
}

} // namespace lumen
