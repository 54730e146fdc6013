/*
 * Turns skeleton JSON into an spSkeletonData whose geometry is scaled and whose texture
 * coordinates come from the atlas. The public entry checks and parses the text, then a single-use
 * Reader walks bones, slots, skins and animations in that order, since each stage looks up names
 * stored by earlier ones. Reader and its Fields helper share one reason string, and a reason still
 * set after a stage refuses the whole file. Damaged bones, slots or attachment fields end that
 * way, while a bad timeline or an attachment without a usable image is logged and left out.
 */
#include "spine/SkeletonJson.h"

#include <cmath>
#include <functional>
#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include "base/CCConsole.h"
#include "support/JsonNesting.h"
#include "spine/Animation.h"
#include "spine/Atlas.h"
#include "spine/SkeletonData.h"

namespace spine {

namespace {

using rapidjson::Value;

// The refusal messages below repeat these limits and the key time as fixed text, so number and
// text must change together. The counts also bound the duplicate checks, which scan the earlier
// names: 1000 bones take at most 499,500 comparisons.
const size_t kMaxBones = 1000;
const size_t kMaxSlots = 1000;
const float kMaxKeyTime = 3600;
// Bounds what Fields::number lets through. With the scale capped at 1e4, a scaled length stays
// within 1e10, far inside the range of a float.
const double kMaxMagnitude = 1e6;

// For parts that are left out while reading goes on; it sets no failure reason.
void warn(const char* what, const std::string& detail)
{
    cocos2d::CCLog("SkeletonJson::readSkeletonData: %s %s, skipped", what, detail.c_str());
}

// Typed member reads; a present member of the wrong type or a wild number leaves a reason.
class Fields
{
public:
    // The string is borrowed, not copied: Reader passes its own m_why, so both see the same
    // failure state.
    explicit Fields(std::string& why) : m_why(why) {}

    // Absent and null give the fallback silently. A wrong type or a wild value gives it too but
    // records a reason, so a caller can read several fields in a row and test ok() once.
    float number(const Value& obj, const char* key, float fallback)
    {
        auto it = obj.FindMember(key);
        if (it == obj.MemberEnd() || it->value.IsNull()) return fallback;
        if (!it->value.IsNumber()) return fail(key, "is not a number"), fallback;
        double v = it->value.GetDouble();
        // The negated form also refuses a NaN, which fails every comparison.
        if (!(std::fabs(v) <= kMaxMagnitude)) return fail(key, "is out of range"), fallback;
        return (float)v;
    }

    // Empty when absent or null.
    std::string text(const Value& obj, const char* key)
    {
        auto it = obj.FindMember(key);
        if (it == obj.MemberEnd() || it->value.IsNull()) return std::string();
        if (!it->value.IsString()) return fail(key, "is not a text"), std::string();
        return std::string(it->value.GetString(), it->value.GetStringLength());
    }

    // An absent colour is opaque white, and six digits leave alpha at its preset 255. For example
    // "ff8000" becomes 255, 128, 0, 255, so r = 1, g is about 0.502, b = 0 and a = 1.
    spColor color(const Value& obj, const char* key)
    {
        spColor c;
        std::string hex = text(obj, key);
        if (hex.empty()) return c;
        unsigned v[4] = {255, 255, 255, 255};
        if (hex.size() != 8 && hex.size() != 6) return fail(key, "is not RRGGBBAA"), c;
        for (size_t i = 0; i < hex.size(); ++i) {
            char ch = hex[i];
            int d = (ch >= '0' && ch <= '9') ? ch - '0'
                    : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                    : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                               : -1;
            if (d < 0) return fail(key, "is not RRGGBBAA"), c;
            // The first digit of a pair clears the preset 255 before the digits add up: "80" goes
            // 0, 8, 128.
            if (i % 2 == 0) v[i / 2] = 0;
            v[i / 2] = v[i / 2] * 16 + d;
        }
        c.r = v[0] / 255.0f;
        c.g = v[1] / 255.0f;
        c.b = v[2] / 255.0f;
        c.a = v[3] / 255.0f;
        return c;
    }

    bool ok() const { return m_why.empty(); }
    void fail(const std::string& what, const char* problem)
    {
        // The first problem is kept, so a run of reads reports the earliest one.
        if (m_why.empty()) m_why = "\"" + what + "\" " + problem;
    }

private:
    std::string& m_why;
};

// Builds one spSkeletonData from one parsed document. A second file needs a new Reader, because
// read() does not clear m_why. The atlas is held by reference and must outlive the Reader.
class Reader
{
public:
    Reader(const spAtlas& atlas, float scale) : m_atlas(atlas), m_scale(scale), m_fields(m_why) {}

    std::shared_ptr<spSkeletonData> read(const Value& root, std::string* error)
    {
        m_data = std::make_shared<spSkeletonData>();
        if (!root.IsObject()) m_why = "the top level is not an object";
        if (ok()) readBones(root);
        if (ok()) readSlots(root);
        if (ok()) readSkins(root);
        if (ok()) readAnimations(root);
        // On failure the half-filled data is not handed out; it is freed with the Reader.
        if (!ok()) {
            if (error) *error = m_why;
            return nullptr;
        }
        return m_data;
    }

private:
    bool ok() const { return m_why.empty(); }
    // Returns nothing so that the void readers can record a reason and leave in a single return
    // statement. A reason already set is kept.
    void refuse(const std::string& why)
    {
        if (m_why.empty()) m_why = why;
    }
    // Names the item a field reason belongs to.
    void within(const std::string& where)
    {
        if (!m_why.empty()) m_why = where + ": " + m_why;
    }

    // Each bone is stored only after its parent was looked up, which keeps parents ahead of
    // children and refuses a bone that names itself as parent. A bone without a parent keeps -1,
    // and several such roots are accepted.
    void readBones(const Value& root)
    {
        auto it = root.FindMember("bones");
        if (it == root.MemberEnd() || !it->value.IsArray() || it->value.Empty()) return refuse("no \"bones\" array");
        if (it->value.Size() > kMaxBones) return refuse("more than 1000 bones");
        for (const Value& b : it->value.GetArray()) {
            if (!b.IsObject()) return refuse("a bone is not an object");
            spBoneData bone;
            bone.name = m_fields.text(b, "name");
            if (bone.name.empty()) return refuse("a bone has no name");
            if (m_data->findBone(bone.name) >= 0) return refuse("bone \"" + bone.name + "\" is listed twice");
            std::string parent = m_fields.text(b, "parent");
            if (!parent.empty()) {
                // Only earlier bones can be parents: this also rules out cycles.
                bone.parent = m_data->findBone(parent);
                if (bone.parent < 0)
                    return refuse("bone \"" + bone.name + "\": parent \"" + parent + "\" is not an earlier bone");
            }
            // Only length and position take the file scale: at 0.5 an x of 40 becomes 20. Rotation
            // and the scale factors do not depend on the unit of length.
            bone.length = m_fields.number(b, "length", 0) * m_scale;
            bone.x = m_fields.number(b, "x", 0) * m_scale;
            bone.y = m_fields.number(b, "y", 0) * m_scale;
            bone.rotation = m_fields.number(b, "rotation", 0);
            bone.scaleX = m_fields.number(b, "scaleX", 1);
            bone.scaleY = m_fields.number(b, "scaleY", 1);
            if (!ok()) return within("bone \"" + bone.name + "\"");
            m_data->bones.push_back(bone);
        }
    }

    // A file without slots is accepted and simply leaves the list empty. A slot without a "bone"
    // is refused: the absent text reads as empty, and no stored bone has an empty name.
    void readSlots(const Value& root)
    {
        auto it = root.FindMember("slots");
        if (it == root.MemberEnd() || it->value.IsNull()) return;
        if (!it->value.IsArray()) return refuse("\"slots\" is not an array");
        if (it->value.Size() > kMaxSlots) return refuse("more than 1000 slots");
        for (const Value& s : it->value.GetArray()) {
            if (!s.IsObject()) return refuse("a slot is not an object");
            spSlotData slot;
            slot.name = m_fields.text(s, "name");
            if (slot.name.empty()) return refuse("a slot has no name");
            if (m_data->findSlot(slot.name) >= 0) return refuse("slot \"" + slot.name + "\" is listed twice");
            std::string bone = m_fields.text(s, "bone");
            slot.bone = m_data->findBone(bone);
            if (slot.bone < 0) return refuse("slot \"" + slot.name + "\": unknown bone \"" + bone + "\"");
            slot.color = m_fields.color(s, "color");
            // Kept as a name and not checked, since the skins are read after the slots.
            slot.attachmentName = m_fields.text(s, "attachment");
            std::string blend = m_fields.text(s, "blend");
            // Additive blending can be asked for by the text "additive" or by a boolean member
            // that is true. Any other blend text stays normal.
            auto additive = s.FindMember("additive");
            if (blend == "additive" || (additive != s.MemberEnd() && additive->value.IsTrue()))
                slot.blendMode = SP_BLEND_MODE_ADDITIVE;
            if (!ok()) return within("slot \"" + slot.name + "\"");
            m_data->slots.push_back(slot);
        }
        m_data->defaultSkin.resize(m_data->slots.size());
    }

    // Accepts two layouts: an object keyed by skin name, or an array of objects with "name" and
    // "attachments". Only the skin called "default" is used; without it the slots have no
    // attachments and reading goes on.
    void readSkins(const Value& root)
    {
        // Comes before the early returns, so there is one map per slot even in a file without
        // skins.
        m_data->defaultSkin.resize(m_data->slots.size());
        auto it = root.FindMember("skins");
        if (it == root.MemberEnd() || it->value.IsNull()) return;
        const Value* skin = nullptr;
        if (it->value.IsObject()) {
            auto d = it->value.FindMember("default");
            if (d != it->value.MemberEnd()) skin = &d->value;
        } else if (it->value.IsArray()) {
            for (const Value& s : it->value.GetArray()) {
                if (s.IsObject() && s.HasMember("name") && s["name"].IsString() &&
                    std::string(s["name"].GetString()) == "default") {
                    auto a = s.FindMember("attachments");
                    if (a != s.MemberEnd()) skin = &a->value;
                    break;
                }
            }
        } else {
            return refuse("\"skins\" is neither an object nor an array");
        }
        if (!skin) return;
        if (!skin->IsObject()) return refuse("the default skin is not an object");
        for (auto& slotEntry : skin->GetObject()) {
            std::string slotName(slotEntry.name.GetString(), slotEntry.name.GetStringLength());
            int slot = m_data->findSlot(slotName);
            if (slot < 0) {
                warn("skin entry for unknown slot", "\"" + slotName + "\"");
                continue;
            }
            if (!slotEntry.value.IsObject()) return refuse("skin slot \"" + slotName + "\" is not an object");
            for (auto& att : slotEntry.value.GetObject()) {
                std::string key(att.name.GetString(), att.name.GetStringLength());
                readAttachment(slot, key, att.value);
                // A bad field must end both loops here; going on would only read more of a file
                // that is already refused.
                if (!ok()) return;
            }
        }
    }

    // Files the attachment under key, the name that lookups use. The name falls back to key and
    // the path to the name, so key "hat" with neither uses atlas region "hat". A bad field refuses
    // the file, but another type or a missing region is only logged and nothing is stored for it.
    void readAttachment(int slot, const std::string& key, const Value& a)
    {
        const std::string where = "attachment \"" + key + "\" of slot \"" + m_data->slots[slot].name + "\"";
        if (!a.IsObject()) return refuse(where + " is not an object");
        std::string type = m_fields.text(a, "type");
        if (!type.empty() && type != "region") {
            warn(where.c_str(), "has type \"" + type + "\", which is not drawn");
            return;
        }
        spRegionAttachment att;
        att.name = m_fields.text(a, "name");
        if (att.name.empty()) att.name = key;
        att.path = m_fields.text(a, "path");
        if (att.path.empty()) att.path = att.name;
        att.x = m_fields.number(a, "x", 0) * m_scale;
        att.y = m_fields.number(a, "y", 0) * m_scale;
        att.rotation = m_fields.number(a, "rotation", 0);
        att.scaleX = m_fields.number(a, "scaleX", 1);
        att.scaleY = m_fields.number(a, "scaleY", 1);
        att.width = m_fields.number(a, "width", 32) * m_scale;
        att.height = m_fields.number(a, "height", 32) * m_scale;
        att.color = m_fields.color(a, "color");
        if (!ok()) return within(where);
        const spAtlasRegion* region = m_atlas.findRegion(att.path);
        if (!region) {
            warn(where.c_str(), "needs atlas region \"" + att.path + "\", which is missing");
            return;
        }
        placeRegion(att, *region);
        // The index is taken before push_back, so it is that of the element about to be added. If
        // a key appears twice, the later attachment replaces the earlier one in the map.
        m_data->defaultSkin[slot][key] = (int)m_data->attachments.size();
        m_data->attachments.push_back(att);
    }

    // The trimmed image sits inside the attachment's rectangle as it sat in the original.
    static void placeRegion(spRegionAttachment& att, const spAtlasRegion& r)
    {
        // These factors turn atlas pixels into attachment units. A width of 100 over an original
        // width of 50 gives sx = 2 at scaleX 1; with offsetX 5 and a trimmed width of 40, x runs
        // from -50 + 10 = -40 to -40 + 80 = 40.
        float sx = att.width / r.originalWidth * att.scaleX;
        float sy = att.height / r.originalHeight * att.scaleY;
        float x1 = -att.width / 2 * att.scaleX + r.offsetX * sx;
        float y1 = -att.height / 2 * att.scaleY + r.offsetY * sy;
        float x2 = x1 + r.width * sx;
        float y2 = y1 + r.height * sy;
        float corners[8] = {x1, y1, x1, y2, x2, y2, x2, y1};  // bl, tl, tr, br
        float cs = std::cos(att.rotation * kDegToRad), sn = std::sin(att.rotation * kDegToRad);
        // Turns the corners about the attachment's centre, then moves them to its place on the
        // bone. The corners already hold scaleX and scaleY, so scaling acts before rotation.
        for (int i = 0; i < 8; i += 2) {
            att.offset[i] = cs * corners[i] - sn * corners[i + 1] + att.x;
            att.offset[i + 1] = sn * corners[i] + cs * corners[i + 1] + att.y;
        }
        att.page = r.page;
        // A rotated region lies a quarter turn counter-clockwise: the image's top-left corner is
        // the page box's bottom-left.
        float unrotated[8] = {r.u, r.v2, r.u, r.v, r.u2, r.v, r.u2, r.v2};
        // Both tables list their pairs in the corner order of offset. Changing the order in one
        // place alone would attach texture coordinates to the wrong corners.
        float rotated[8] = {r.u2, r.v2, r.u, r.v2, r.u, r.v, r.u2, r.v};
        const float* uv = r.rotate ? rotated : unrotated;
        for (int i = 0; i < 8; ++i) att.uvs[i] = uv[i];
    }

    // Reads the keys of one timeline: times and curves here, values through `value`.
    bool readKeys(const Value& keys, spTimeline& tl, bool curved, const std::function<bool(const Value&)>& value,
                  std::string& why)
    {
        if (!keys.IsArray() || keys.Empty()) return why = "has no keys", false;
        float last = 0;
        for (const Value& k : keys.GetArray()) {
            if (!k.IsObject()) return why = "has a key that is not an object", false;
            float t = m_fields.number(k, "time", 0);
            // A broken key costs only its timeline, so the reason moves to the caller's why and
            // m_why is cleared. Left set, it would make read() refuse the whole file.
            if (!ok()) return why = m_why, m_why.clear(), false;
            if (t < 0 || t > kMaxKeyTime) return why = "has a key time outside 0 to 3600 s", false;
            // Equal times pass; only a step backwards is refused. An absent time reads as 0, which
            // suits the first key but fails after a key at 0.5 s.
            if (t < last) return why = "has key times out of order", false;
            last = t;
            spCurve curve;
            auto c = k.FindMember("curve");
            // Attachment and draw-order timelines pass curved as false, and a "curve" member in
            // their keys is then ignored rather than refused.
            if (curved && c != k.MemberEnd()) {
                if (c->value.IsString() && std::string(c->value.GetString()) == "stepped") {
                    curve.type = spCurve::STEPPED;
                } else if (c->value.IsString() && std::string(c->value.GetString()) == "linear") {
                    curve.type = spCurve::LINEAR;
                } else if (c->value.IsArray() && c->value.Size() == 4 && c->value[0].IsNumber() &&
                           c->value[1].IsNumber() && c->value[2].IsNumber() && c->value[3].IsNumber()) {
                    curve.type = spCurve::BEZIER;
                    // Control-point x values held within 0 to 1 keep the curve's time from running
                    // backwards, so each moment has one value. The y values may overshoot and are
                    // only kept from growing wild: [0.25, 0, 1.5, 2] gives cx2 = 1 and cy2 = 2.
                    auto clamp01 = [](double v) { return (float)(v < 0 ? 0 : v > 1 ? 1 : v); };
                    auto bounded = [](double v) { return (float)(v < -kMaxMagnitude ? -kMaxMagnitude : v > kMaxMagnitude ? kMaxMagnitude : v); };
                    curve.cx1 = clamp01(c->value[0].GetDouble());
                    curve.cy1 = bounded(c->value[1].GetDouble());
                    curve.cx2 = clamp01(c->value[2].GetDouble());
                    curve.cy2 = bounded(c->value[3].GetDouble());
                } else {
                    return why = "has a curve that cannot be read", false;
                }
            }
            // The callback stores its values before the time and curve are added. After a failure
            // the value list can therefore be longer than times, which is why a timeline must be
            // dropped when this returns false.
            if (!value(k)) {
                if (why.empty()) why = m_why.empty() ? "has a key that cannot be read" : m_why;
                m_why.clear();
                return false;
            }
            tl.times.push_back(t);
            tl.curves.push_back(curve);
        }
        return true;
    }

    // Takes the timeline over in both cases: it joins the animation, or it is logged and destroyed
    // when this returns.
    void addTimeline(spAnimation& anim, std::unique_ptr<spTimeline> tl, bool read, const std::string& where,
                     const std::string& why)
    {
        if (!read) {
            warn(("timeline " + where + " of animation \"" + anim.name + "\"").c_str(), why);
            return;
        }
        // The duration must be asked for before the move below leaves tl empty. The longest
        // timeline decides: 1.5 s followed by 2 s gives 2 s, and a later one of 1 s changes
        // nothing.
        anim.duration = std::max(anim.duration, tl->duration());
        anim.timelines.push_back(std::move(tl));
    }

    // Calls read(kind, index, where, keys) for each timeline of an animation's "bones" or
    // "slots" group; entries naming an unknown bone or slot are skipped.
    template <typename Read>
    void readGroup(spAnimation& anim, const Value& group, const char* what,
                   int (spSkeletonData::*find)(const std::string&) const, Read read)
    {
        for (auto& entry : group.GetObject()) {
            std::string name(entry.name.GetString(), entry.name.GetStringLength());
            // The member pointer is findBone or findSlot, so one loop serves both groups; index is
            // then a bone or a slot number.
            int index = (m_data.get()->*find)(name);
            if (index < 0 || !entry.value.IsObject()) {
                warn(("timelines of animation \"" + anim.name + "\" for").c_str(),
                     std::string("unknown ") + what + " \"" + name + "\"");
                continue;
            }
            for (auto& t : entry.value.GetObject()) {
                std::string kind(t.name.GetString(), t.name.GetStringLength());
                read(kind, index, "\"" + kind + "\" of " + what + " \"" + name + "\"", t.value);
            }
        }
    }

    void readBoneTimelines(spAnimation& anim, const Value& bones)
    {
        readGroup(anim, bones, "bone", &spSkeletonData::findBone,
                  [&](const std::string& kind, int bone, const std::string& where, const Value& keys) {
            std::string why;
            if (kind == "rotate") {
                std::unique_ptr<spRotateTimeline> tl(new spRotateTimeline());
                tl->bone = bone;
                // readKeys knows only the base spTimeline, so the callback appends to the derived
                // type's own list through p. One angle per key keeps that list in step with times.
                auto* p = tl.get();
                bool read = readKeys(keys, *tl, true, [&](const Value& k) {
                    p->angles.push_back(m_fields.number(k, "angle", 0));
                    return ok();
                }, why);
                addTimeline(anim, std::move(tl), read, where, why);
            } else if (kind == "translate" || kind == "scale") {
                bool isScale = kind == "scale";
                // A scale timeline is handled as a translate timeline, so one path fills xy for
                // both, with x then y for each key.
                std::unique_ptr<spTranslateTimeline> tl(isScale ? new spScaleTimeline() : new spTranslateTimeline());
                tl->bone = bone;
                auto* p = tl.get();
                // Translations are lengths and take the file scale, with 0 for a missing axis;
                // scale keys are plain factors with 1 instead. At m_scale 0.5 a translate x of 10
                // is stored as 5, while a scale x of 10 stays 10.
                float unit = isScale ? 1 : m_scale;
                float fallback = isScale ? 1 : 0;
                bool read = readKeys(keys, *tl, true, [&](const Value& k) {
                    p->xy.push_back(m_fields.number(k, "x", fallback) * unit);
                    p->xy.push_back(m_fields.number(k, "y", fallback) * unit);
                    return ok();
                }, why);
                addTimeline(anim, std::move(tl), read, where, why);
            }
        });
    }

    void readSlotTimelines(spAnimation& anim, const Value& slots)
    {
        readGroup(anim, slots, "slot", &spSkeletonData::findSlot,
                  [&](const std::string& kind, int slot, const std::string& where, const Value& keys) {
            std::string why;
            if (kind == "color") {
                std::unique_ptr<spColorTimeline> tl(new spColorTimeline());
                tl->slot = slot;
                auto* p = tl.get();
                bool read = readKeys(keys, *tl, true, [&](const Value& k) {
                    spColor c = m_fields.color(k, "color");
                    // Four floats per key, so the red of key i is at rgba[4 * i].
                    p->rgba.insert(p->rgba.end(), {c.r, c.g, c.b, c.a});
                    return ok();
                }, why);
                addTimeline(anim, std::move(tl), read, where, why);
            } else if (kind == "attachment") {
                std::unique_ptr<spAttachmentTimeline> tl(new spAttachmentTimeline());
                tl->slot = slot;
                auto* p = tl.get();
                bool read = readKeys(keys, *tl, false, [&](const Value& k) {
                    std::string name = m_fields.text(k, "name");
                    // Names become indices here, which relies on the skins having been read. A key
                    // without a name gives -1, and so does a name that the default skin lacks for
                    // this slot.
                    p->attachments.push_back(name.empty() ? -1 : m_data->findAttachment(slot, name));
                    return ok();
                }, why);
                addTimeline(anim, std::move(tl), read, where, why);
            }
        });
    }

    // One draw-order key: listed slots move by their offset, the rest keep their relative order.
    bool readDrawOrderKey(const Value& k, std::vector<int>& order)
    {
        // In order, the position is the drawing place and the value is the slot index. A key
        // without "offsets" leaves order empty, while an empty array writes out all slots in setup
        // order.
        auto offsets = k.FindMember("offsets");
        if (offsets == k.MemberEnd() || offsets->value.IsNull()) return true;
        if (!offsets->value.IsArray()) return false;
        int n = (int)m_data->slots.size();
        order.assign(n, -1);
        std::vector<int> unchanged;
        // Walks the slots upward once, setting the unlisted ones aside. With four slots and slot 0
        // at offset 2, order[2] becomes 0 and slots 1, 2, 3 fill the free places, giving 1, 2, 0,
        // 3.
        int original = 0;
        for (const Value& o : offsets->value.GetArray()) {
            if (!o.IsObject()) return false;
            int slot = m_data->findSlot(m_fields.text(o, "slot"));
            float offset = m_fields.number(o, "offset", 0);
            if (!ok() || slot < original) return false;  // unknown, repeated or out of slot order
            while (original < slot) unchanged.push_back(original++);
            long target = (long)original + (long)offset;
            // Each listed slot must claim a free place from 0 to n - 1. Without this, order would
            // no longer hold every slot exactly once, or the write below would fall outside it.
            if (offset != std::floor(offset) || target < 0 || target >= n || order[target] != -1) return false;
            order[target] = original++;
        }
        while (original < n) unchanged.push_back(original++);
        // Every listed slot used up one place, so there are as many free places as unchanged slots
        // and next cannot run past the end.
        size_t next = 0;
        for (int& place : order)
            if (place == -1) place = unchanged[next++];
        return true;
    }

    // Of two animations with the same name the first is kept. An animation is stored even when its
    // timelines were all skipped, so its name can still be found.
    void readAnimations(const Value& root)
    {
        auto it = root.FindMember("animations");
        if (it == root.MemberEnd() || it->value.IsNull()) return;
        if (!it->value.IsObject()) return refuse("\"animations\" is not an object");
        for (auto& entry : it->value.GetObject()) {
            std::unique_ptr<spAnimation> anim(new spAnimation());
            anim->name.assign(entry.name.GetString(), entry.name.GetStringLength());
            if (!entry.value.IsObject() || m_data->findAnimation(anim->name)) {
                warn("animation", "\"" + anim->name + "\" (not an object, or listed twice)");
                continue;
            }
            const Value& a = entry.value;
            auto bones = a.FindMember("bones");
            if (bones != a.MemberEnd() && bones->value.IsObject()) readBoneTimelines(*anim, bones->value);
            auto slots = a.FindMember("slots");
            if (slots != a.MemberEnd() && slots->value.IsObject()) readSlotTimelines(*anim, slots->value);
            auto order = a.FindMember("drawOrder");
            if (order == a.MemberEnd()) order = a.FindMember("draworder");
            if (order != a.MemberEnd()) {
                std::unique_ptr<spDrawOrderTimeline> tl(new spDrawOrderTimeline());
                auto* p = tl.get();
                std::string why;
                bool read = readKeys(order->value, *tl, false, [&](const Value& k) {
                    // The entry is added first and filled in place, which gives orders one entry
                    // per key. A refused key drops the whole timeline, half-filled entry included.
                    p->orders.emplace_back();
                    return readDrawOrderKey(k, p->orders.back());
                }, why);
                addTimeline(*anim, std::move(tl), read, "\"drawOrder\"", why);
            }
            m_data->animations.push_back(std::move(anim));
        }
    }

    const spAtlas& m_atlas;
    float m_scale;
    // Declared ahead of m_fields, which is built with a reference to it.
    std::string m_why;
    Fields m_fields;
    std::shared_ptr<spSkeletonData> m_data;
};

}  // namespace

// error may be null and is written only when the result is null. Names, numbers and texture
// coordinates are copied into the result, so it does not depend on the JSON text or the atlas
// afterwards.
std::shared_ptr<spSkeletonData> spSkeletonJson::readSkeletonData(const char* json, size_t length, const spAtlas& atlas,
                                                                 float scale, std::string* error)
{
    if (!json || length == 0) {
        if (error) *error = "the file is empty";
        return nullptr;
    }
    // The negated test also catches NaN. A scale of 0 has no special meaning here and becomes 1,
    // so a caller that wants the content scale factor must work it out before calling.
    if (!(scale > 0) || scale > 1e4f) scale = 1;
    // Deeper than any skeleton nests: damage, refused as every JSON reader of the client does.
    if (!cocos2d::jsonNestingWithin(json, length)) {
        if (error) *error = "the JSON nests deeper than " + std::to_string(cocos2d::kJsonMaxNestingDepth) + " levels";
        return nullptr;
    }
    rapidjson::Document doc;
    // Iterative parsing: deeply nested damage cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json, length);
    if (doc.HasParseError()) {
        if (error)
            *error = std::string("JSON error at byte ") + std::to_string(doc.GetErrorOffset()) + ": " +
                     rapidjson::GetParseError_En(doc.GetParseError());
        return nullptr;
    }
    Reader reader(atlas, scale);
    return reader.read(doc, error);
}

}  // namespace spine
