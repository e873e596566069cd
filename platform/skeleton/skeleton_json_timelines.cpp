/*
 * Turns the "animations" object of a skeleton file into keyed timelines inside SkeletonData.
 * readAnimations makes one Animation per entry, and readAnimation passes its bone, slot, draw
 * order, event, constraint and deform sections to the readers here. Timelines kept in a
 * CurveTimeline share one path: startKeys sizes the arrays, readKeyTime checks and stores the
 * times, the caller fills the values, and readSegmentCurves runs last because a curve needs both
 * ends of its segment. Names are looked up in the data, so bones, slots, skins, constraints and
 * events must already be there. Failures travel up as false with the first message kept, while
 * `duration` is passed by reference and grows to the latest key time.
 */
#include "platform/skeleton/skeleton_json_reader.h"

#include <algorithm>
#include <cmath>

#include "platform/skeleton/skeleton_data.h"

namespace lumen {
namespace skeleton_json {

// Reads the easing from one key to the next for a single channel. (t0, v0) and (t1, v1) are the
// segment's ends, with v0 and v1 already scaled; `channels` is the number of values per key in the
// file, which decides how a curve array is split.
bool Reader::readCurve(const Json& key, int channel, int channels, float t0, float v0, float t1, float v1,
                       float valueScale, Curve& out, const std::string& where)
{
    // The reset value stands for a linear segment: a missing or null curve and the string "linear"
    // both return with it untouched.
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
    // The version flag is only the starting guess; the form of the curve found below can override
    // it in either direction.
    bool normalised = !_absoluteCurves;
    if (it->is_number()) {
        // Older form: "curve" is cx1, then "c2", "c3", "c4".
        n[0] = it->get<float>();
        // Omitted numbers fall back to 0, 1 and 1, so "curve": 0.25 with "c3": 0.75 reads as the
        // bezier 0.25, 0, 0.75, 1.
        if (!number(key, "c2", 0, n[1], where) || !number(key, "c3", 1, n[2], where) || !number(key, "c4", 1, n[3], where))
            return false;
        // This form holds fractions of the segment even when the rest of the file uses absolute
        // curves.
        normalised = true;
    } else if (it->is_array()) {
        std::size_t size = it->size();
        std::size_t first = 0;
        // With one bezier per channel, each channel owns four numbers in a row: for channel 2 of 4
        // the array has 16 numbers and `first` is 8, so entries 8 to 11 are used.
        if (size == std::size_t(4 * channels)) {
            first = std::size_t(4 * channel);
            // One bezier per channel means absolute values whatever the version says.
            if (channels > 1)
                normalised = false;
        } else if (size == 4) {
            // Four numbers for a key with several channels are one easing shared by them. Each
            // channel still gets its own control values, because v0 and v1 differ per call.
            first = 0;
        } else {
            // Rejecting other sizes here is what keeps the read of `first + i` below inside the
            // array.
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
    // A JSON number can be valid yet too large for a float, so the converted values are checked
    // before they reach the control points.
    for (float f : n)
        if (!std::isfinite(f))
            return fail(where + ": curve number out of range");
    out.type = CurveType::Bezier;
    // Fractions are spread over the segment: times 1 to 3 with n[0] = 0.25 give cx1 = 1.5. Since
    // v0 and v1 carry the scale already, valueScale is applied only in the absolute branch;
    // applying it here too would scale twice.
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
    // Sampling comes after the clamp so that it works from the final control times.
    out.sample(t0, v0, t1, v1);
    return true;
}

// Checks that the keys form an array and sizes the storage for them. Values and curves are laid
// out key by key, so channel c of key i is at i * channels + c. An empty array succeeds and leaves
// an empty timeline, which the callers then drop.
bool Reader::startKeys(const Json& keys, int channels, CurveTimeline& out, const std::string& where)
{
    if (!keys.is_array())
        return fail(where + ": keys are not an array");
    out.channels = channels;
    std::size_t n = keys.size();
    out.times.resize(n);
    out.values.resize(n * std::size_t(channels));
    // There is a curve slot for the last key as well, although no segment starts there;
    // readSegmentCurves leaves it at its default.
    out.curves.resize(n * std::size_t(channels));
    return true;
}

// Stores the time of key i. It needs the arrays from startKeys and must be called for ascending i,
// as it compares with the time stored just before. It also proves that the key is an object, which
// the callers rely on when they look up values in it.
bool Reader::readKeyTime(const Json& keys, std::size_t i, CurveTimeline& out, const std::string& where)
{
    const Json& key = keys[i];
    if (!key.is_object())
        return fail(where + ": a key is not an object");
    if (!number(key, "time", 0, out.times[i], where))
        return false;
    // Equal times are accepted. A missing time counts as 0, so it passes on a later key only if
    // the times before it are not above 0.
    if (i > 0 && out.times[i] < out.times[i - 1])
        return fail(where + ": key times go backwards");
    return true;
}

// Fills the curve of each channel for each segment, once all times and values are final.
// `out.channels` counts the values kept and `fileChannels` those written in the file. They differ
// for two-colour keys: a 28-number curve is split as 7 channels, of which only the first 3 or 4
// are read.
bool Reader::readSegmentCurves(const Json& keys, int fileChannels, float valueScale, CurveTimeline& out,
                               const std::string& where)
{
    const std::size_t n = out.times.size();
    const int channels = out.channels;
    // The bound is written as i + 1 < n because n is unsigned: n - 1 would wrap round to a huge
    // number for an empty timeline.
    for (std::size_t i = 0; i + 1 < n; ++i)
        for (int c = 0; c < channels; ++c) {
            // k is this key's value and k1 the same channel one key later: with 2 channels, key 3
            // and channel 1 give k = 7 and k1 = 9.
            std::size_t k = i * std::size_t(channels) + std::size_t(c);
            std::size_t k1 = k + std::size_t(channels);
            if (!readCurve(keys[i], c, fileChannels, out.times[i], out.values[k], out.times[i + 1], out.values[k1],
                           valueScale, out.curves[k], where))
                return false;
        }
    return true;
}

// Reads keys whose channels are plain numbers. `valueKeys` and `defaults` need one entry per
// channel, and `valueScale` applies to every channel alike, so a timeline that mixes lengths with
// other values has to scale afterwards, as the ik reader does.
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
            // The choice is made per key. A key with neither name ends up at the default through
            // the missing "value".
            if (std::string(name) == "angle" && key.find("angle") == key.end())
                name = "value";
            if (!number(key, name, defaults[c], v, where))
                return false;
            out.values[i * std::size_t(channels) + std::size_t(c)] = v * valueScale;
        }
        duration = std::max(duration, out.times[i]);
    }
    // The name "angle" marks a rotate timeline here, as no other caller passes it. This step has
    // to precede readSegmentCurves, since relative curves are built from the unwrapped values.
    if (_wrapRotations && valueKeys[0] == std::string("angle")) {
        // 3.x turns the short way between keys; unwrap so plain interpolation does the same.
        for (std::size_t i = 1; i < n; ++i) {
            float diff = out.values[i] - out.values[i - 1];
            // The remainder lies between -180 and 180. Keys 170, -170, -160 become 170, 190, 200:
            // the first difference of -340 turns into 20, and the next is taken from the unwrapped
            // 190, so -350 turns into 10.
            diff = std::remainder(diff, 360.0f);
            out.values[i] = out.values[i - 1] + diff;
        }
    }
    return readSegmentCurves(keys, channels, valueScale, out, where);
}

// Reads slot colour keys and keeps just the channels named in `mask`, where bits 0 to 3 stand for
// red, green, blue and alpha. The kept values are packed without gaps, so the mask is needed to
// tell later which channel a value belongs to.
bool Reader::readColorKeys(const Json& keys, const char* colorKey, unsigned mask, int fileChannels,
                           CurveTimeline& out, const std::string& where, float& duration)
{
    // The set bits give the number of stored channels: 0x7 gives 3 and 0xF gives 4.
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
        // Alpha alone is written as a number under "value" rather than as a colour, so `colorKey`
        // is not used for it.
        if (mask == 0x8) {
            if (!number(key, "value", 1, v[0], where))
                return false;
        } else {
            Color4F c;
            if (!color(key, colorKey, c, where))
                return false;
            // Packing follows bit order: mask 0x7 writes r, g, b to v[0] to v[2] and drops the
            // alpha.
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

// Turns slot moves into a full order per key, where order[place] is a slot index. A key without
// "offsets" stores an empty vector, while an empty "offsets" array stores the slots in setup
// order. Keys are appended to `out`, so the time check also covers keys from an earlier call on
// the same timeline.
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
            // -1 marks a place that no moved slot has taken yet.
            order.assign(std::size_t(slotCount), -1);
            std::vector<int> unchanged;
            // `original` is the lowest slot index not yet handled. Slots it passes on the way to
            // the next moved slot go to `unchanged`, in ascending order.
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
                // Offsets must be listed by rising slot index. Without this check the loop below
                // would run past `slot` and never meet it. A slot listed twice fails here too,
                // because `original` has already moved beyond it.
                if (slot < original)
                    return fail(where + ": offsets out of slot order");
                while (original != slot)
                    unchanged.push_back(original++);
                float target = float(original) + offset;
                // The target is tested as a float before it becomes an index, so a negative,
                // fractional or too large offset cannot reach order[].
                if (!(target >= 0 && target < float(slotCount)) || offset != std::floor(offset))
                    return fail(where + ": offset of slot '" + slotName + "' out of range");
                if (order[std::size_t(target)] != -1)
                    return fail(where + ": two slots moved to the same place");
                order[std::size_t(target)] = original++;
            }
            while (original < slotCount)
                unchanged.push_back(original++);
            // The unchanged slots fill the free places from the back and so keep their relative
            // order. With 4 slots and slot 0 moved by 2, the order starts as -1, -1, 0, -1 and
            // `unchanged` holds 1, 2, 3; the result is 1, 2, 0, 3.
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

// Walks a value of unknown layout and raises `duration` to the largest finite "time" found. It
// never fails: odd types and numbers out of range are passed over, since nothing is built from
// this data.
void Reader::maxTime(const Json& value, float& duration, int depth)
{
    // The limit bounds the recursion on deeply nested input; callers start at 0, so times nested
    // deeper than this do not count.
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

// Fills one Animation from its JSON object. An unknown bone, slot or event name is an error,
// whereas an unknown kind of timeline under a bone or slot only adds its times to the duration.
bool Reader::readAnimation(const std::string& name, const Json& map, SkeletonData& data, Animation& anim)
{
    const std::string where = "animation '" + name + "'";
    if (!map.is_object())
        return fail(where + " is not an object");
    anim.name = name;
    float duration = 0;
    // When member() returns null, `ok` tells an absent section, which is skipped, from one of the
    // wrong type, which fails the read. That is why each section ends with an `else if (!ok)`.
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
                // One row per bone timeline kind, holding what readCurveKeys needs to read it. A
                // new kind with plain number channels needs only a row here and a matching
                // BoneProperty.
                struct Kind {
                    const char* name;
                    BoneProperty property;
                    const char* const* keys;
                    // Points to at least `channels` values. Scale kinds default to 1 and the
                    // others to 0, so an omitted number means no change.
                    const float* defaults;
                    int channels;
                    // Set for translations, which are lengths and follow the skeleton's scale;
                    // angles, scale factors and shear are not multiplied.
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
                // Keys are read even when the array proves empty, so a malformed timeline still
                // fails, but an empty one is not stored.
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
                        // A null or missing name is stored as an empty string, so `names` stays
                        // parallel to `times`.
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
                // Maps a slot colour kind to the field it reads, the channels it keeps and the
                // channels its curves cover. "color" and "rgba" are the same timeline under two
                // names, as are "twoColor" and "rgba2".
                struct ColorKind {
                    const char* name;
                    const char* key;
                    unsigned mask;
                    // Needed to split per-channel curves: "rgb2" has 3 light and 3 dark values, so
                    // such a curve holds 24 numbers, of which the first 12 are used.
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
                // More than four values per key means that a dark colour is present. The light
                // part is still read below, and the dropped part is recorded.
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

    // Both spellings are accepted and feed the same timeline; if a file has both, the second must
    // not start before the first one ends.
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
            // The event's setup values serve as defaults, so a key only needs to hold what it
            // overrides.
            const EventData& ed = data.events[std::size_t(e.event)];
            float i = float(ed.intValue);
            // `i` is both the default and the output. That works because number() takes the
            // default by value.
            if (!number(key, "int", i, i, where) || !number(key, "float", ed.floatValue, e.floatValue, where) ||
                !text(key, "string", ed.stringValue, e.stringValue, where))
                return false;
            // 2147483520 is the largest float below 2^31. Clamping to it keeps the conversion to
            // int defined for a number such as 1e10.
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
    // The duration is stored only now, after every section has had its chance to raise it; an
    // animation without keys gets 0.
    anim.duration = duration;
    return true;
}

// Reads the ik, transform and path constraint timelines. Each constraint is found by name among
// those of its own type, and an unknown name is an error.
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
            // readCurveKeys has already proved that each key is an object, so the lookups can be
            // made directly. The flags are not interpolated; they go to arrays parallel to the key
            // times.
            for (std::size_t i = 0; i < keys.size(); ++i) {
                bool bendPositive = true, compress = false, stretch = false;
                for (auto [key, out] : {std::pair{"bendPositive", &bendPositive}, std::pair{"compress", &compress},
                                        std::pair{"stretch", &stretch}}) {
                    // A flag that is absent or not a boolean keeps its default instead of failing
                    // the read.
                    auto it = keys[i].find(key);
                    if (it != keys[i].end() && it->is_boolean())
                        *out = it->get<bool>();
                }
                // The bend is stored as a sign, 1 or -1, with positive as the default.
                t.bendDirections.push_back(bendPositive ? 1 : -1);
                t.compress.push_back(compress);
                t.stretch.push_back(stretch);
            }
            // Softness is a length: scale its values and its curves' values.
            if (_scale != 1) {
                for (std::size_t i = 0; i < t.keys.times.size(); ++i)
                    t.keys.values[i * 2 + 1] *= _scale;
                // Values are scaled in a loop of their own first, as sample() below needs both
                // ends of the segment already scaled: i * 2 + 1 is this key's softness and i * 2 +
                // 3 the next key's. Control times are not lengths and stay as they are.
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
            // The six channels are, in order, the mixes for rotation, x, y, scale x, scale y and
            // shear y.
            if (!startKeys(keys, 6, t.keys, w))
                return false;
            for (std::size_t i = 0; i < keys.size(); ++i) {
                if (!readKeyTime(keys, i, t.keys, w))
                    return false;
                const Json& key = keys[i];
                float* v = &t.keys.values[i * 6];
                // One older name is enough to read the whole key in the older form, where x and y
                // share a mix. For example, "translateMix": 0.5 alone gives 1, 0.5, 0.5, 1, 1, 1.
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
        // `ok` has to be tested before the null check, or a section of the wrong type would be
        // skipped as if it were absent.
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
            // The constraint's setup modes decide below whether its values are lengths.
            const PathConstraintData& cd = data.pathConstraints[std::size_t(constraint)];
            for (auto& [kind, keys] : timelines.items()) {
                PathConstraintTimeline t;
                t.constraint = constraint;
                if (kind == "position" || kind == "spacing") {
                    t.property = kind == "position" ? PathProperty::Position : PathProperty::Spacing;
                    // Only lengths follow the skeleton's scale. A position counts as one in Fixed
                    // mode, a spacing in Length or Fixed mode; in other modes the number is kept
                    // as written.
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
                        // Three channels: rotation, x and y. The older form has one translate mix,
                        // which is copied to y, and the newer form lets mixY default to mixX.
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

// Reads the keys that bend one mesh or path. A key may list only a run of changed numbers, but a
// full-length array is stored, so the arrays of any two keys match element by element.
bool Reader::readDeformKeys(const Json& keys, const VertexAttachment& attachment, DeformTimeline& out,
                            const std::string& where, float& duration)
{
    if (!keys.is_array())
        return fail(where + ": keys are not an array");
    // Counted in single floats, like "offset" and the length of "vertices".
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
        // The run must start at a whole number and end within the attachment; this is what keeps
        // the writes to `deltas` in bounds.
        if (!(offset >= 0) || offset != std::floor(offset) || std::size_t(offset) + vertices.size() > length)
            return fail(where + ": vertex offsets do not fit the attachment");
        // Numbers outside the run stay 0. With length 8, offset 2, vertices 1, 3 and scale 2, the
        // result is 0, 0, 2, 6, 0, 0, 0, 0.
        std::vector<float> deltas(length, 0);
        for (std::size_t j = 0; j < vertices.size(); ++j)
            deltas[std::size_t(offset) + j] = vertices[j] * _scale;
        out.times.push_back(time);
        out.offsets.push_back(std::move(deltas));
        duration = std::max(duration, time);
    }
    out.curves.assign(out.times.size(), Curve{});
    // A deform key has no single value to ease, so the curve runs from 0 to 1 as the blend between
    // two keys. It is one channel with a value scale of 1, since the deltas are already scaled.
    for (std::size_t i = 0; i + 1 < out.times.size(); ++i)
        if (!readCurve(keys[i], 0, 1, out.times[i], 0, out.times[i + 1], 1, 1, out.curves[i], where))
            return false;
    return true;
}

// Walks skin, slot and attachment names down to the deform keys. `nested` selects the form in
// which an attachment holds an object of timeline kinds instead of the key array itself. The skins
// must already hold their attachments, because the length of a deform key depends on them.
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
                    // The other kinds are walked before the search for "deform", so an attachment
                    // without deform keys still adds its times to the duration.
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
                // The cast below and deformLength() need a vertex attachment, so the type is
                // settled here first.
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

// Adds the file's animations to `data` in file order; a file without any is valid. Each one is
// appended only when it has been read completely, but those before a failing one stay in `data`,
// so a caller that gets false should discard the whole object.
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

} // namespace skeleton_json
} // namespace lumen
