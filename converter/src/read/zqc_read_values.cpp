// Values the readers stored that are not finite numbers. One infinity or NaN
// spreads through bounds, vertex merging and key reduction and ends in C
// source that does not compile, so the scene is refused before any step.
#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "driver/zqc_internal.h"
#include "motion/zqc_motion.h"
#include "driver/zqc_stages.h"
#include "read/zqc_read_state.h"

namespace {

bool Finite(float v) { return std::isfinite(v); }
bool Finite(const KXC_FLOAT2& v) { return Finite(v.u) && Finite(v.v); }
bool Finite(const KXC_FLOAT3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
bool Finite(const KXC_COLOR& c) { return Finite(c.r) && Finite(c.g) && Finite(c.b) && Finite(c.a); }
bool Finite(const KXC_WEIGHT& w) { return Finite(w.weight); }

std::string Quoted(const KXC_TEXT& name) { return zqcFormat("\"%s\"", name.c_str()); }

// One report per list (the first bad element and how many there are), so a
// broken array of any size costs one line.
class Check {
public:
    explicit Check(std::string owner) : owner_(std::move(owner)) {}
    bool ok() const { return ok_; }

    void Fail(const std::string& what) {
        kxcError(KXC_ERR_SCENE_DATA, "Not a finite number: %s. %s", what.c_str(), owner_.c_str());
        ok_ = false;
    }

    // `element` names one entry, `of` what the list belongs to.
    template <class T>
    void List(const KXC_ARRAY<T>& list, const char* element, const std::string& of) {
        int32_t first = -1, bad = 0;
        for (int32_t i = 0; i < list.count; ++i) {
            if (Finite(list[i])) continue;
            if (first < 0) first = i;
            ++bad;
        }
        if (bad) Fail(zqcFormat("%s %d of %s (%d of %d)", element, first, of.c_str(), bad, list.count));
    }

    // Named single values of one record; the first bad one is reported.
    struct Field {
        const char* name;
        bool finite;
    };
    template <size_t N>
    void Fields(const Field (&fields)[N], const std::string& of, int32_t badRecords = 0, int32_t records = 0) {
        for (const Field& f : fields) {
            if (f.finite) continue;
            if (records > 0)
                Fail(zqcFormat("%s of %s (%d of %d)", f.name, of.c_str(), badRecords, records));
            else
                Fail(zqcFormat("%s of %s", f.name, of.c_str()));
            return;
        }
    }

    // Frames, values and the tangents their interpolation uses.
    void Motions(const KXC_MOTIONLIST& list, int kind, const std::function<std::string(const KXC_MOTION&)>& ownerOf) {
        const KXC_MOTION* firstMotion = nullptr;
        int32_t firstKey = -1, bad = 0, keys = 0;
        for (const KXC_MOTION* m = list.head; m; m = m->next) {
            if (!m->keys || zqcGetKeySize(m->keyType) == 0) continue;
            keys += m->keyCount;
            for (int32_t k = 0; k < m->keyCount; ++k) {
                if (KeyFinite(m, k)) continue;
                if (!firstMotion) firstMotion = m, firstKey = k;
                ++bad;
            }
        }
        if (!firstMotion) return;
        const char* channel = zqcGetMotionChannelName(kind, zqcGetMotionChannelFlag(kind, firstMotion->channel));
        const float frame = zqcGetKeyFrame(zqcGetKey(firstMotion, firstKey));
        Fail(zqcFormat("key %d (frame %.1f) of the %s motion of %s (%d of %d keys)", firstKey,
                       static_cast<double>(frame), *channel ? channel : "weight", ownerOf(*firstMotion).c_str(), bad,
                       keys));
    }

private:
    static bool KeyFinite(const KXC_MOTION* m, int32_t index) {
        const unsigned char* key = zqcGetKey(m, index);
        if (!Finite(zqcGetKeyFrame(key))) return false;
        const int values = zqcGetKeyComponentCount(m->keyType);
        for (int i = 0; i < values; ++i)
            if (!Finite(zqcGetKeyValue(key, i))) return false;
        if (m->keyType != 4) return true;
        const int tangents = zqcGetKeyTangentCount(zqcLoadInt(key + ZQC_KEY4_KIND));
        for (int i = 0; i < tangents; ++i)
            if (!Finite(zqcLoadFloat(key + ZQC_KEY4_GROUP_A + 4 * i)) ||
                !Finite(zqcLoadFloat(key + ZQC_KEY4_GROUP_B + 4 * i)))
                return false;
        return true;
    }

    std::string owner_;
    bool ok_ = true;
};

std::string NodeOf(const KXC_OBJECT& o, int32_t index) {
    return index >= 0 && index < o.nodes.count ? "node " + Quoted(o.nodes[index].name) : zqcFormat("node %d", index);
}

void CheckNodes(Check& check, const KXC_OBJECT& o) {
    int32_t first = -1, bad = 0;
    for (int32_t i = 0; i < o.nodes.count; ++i) {
        const KXC_NODE& n = o.nodes[i];
        const bool finite = Finite(n.translation) && Finite(n.rotation) && Finite(n.scale) &&
                            Finite(n.initTranslation) && Finite(n.initRotation) && Finite(n.initScale) &&
                            Finite(n.boneLength) && Finite(n.preferredAngle);
        if (finite) continue;
        if (first < 0) first = i;
        ++bad;
    }
    if (first < 0) return;
    const KXC_NODE& n = o.nodes[first];
    const Check::Field fields[] = {
        {"translation", Finite(n.translation)},          {"rotation", Finite(n.rotation)},
        {"scale", Finite(n.scale)},                      {"initial translation", Finite(n.initTranslation)},
        {"initial rotation", Finite(n.initRotation)},    {"initial scale", Finite(n.initScale)},
        {"bone length", Finite(n.boneLength)},           {"preferred angle", Finite(n.preferredAngle)},
    };
    check.Fields(fields, NodeOf(o, first), bad, o.nodes.count);
}

void CheckMaterials(Check& check, const KXC_OBJECT& o) {
    for (int32_t i = 0; i < o.materials.count; ++i) {
        const KXC_MATERIAL& m = o.materials[i];
        const Check::Field fields[] = {
            {"diffuse colour", Finite(m.diffuse)},     {"ambient colour", Finite(m.ambient)},
            {"specular colour", Finite(m.specular)},   {"specular level", Finite(m.specularLevel)},
            {"specular glossiness", Finite(m.specularGlossiness)}, {"emission colour", Finite(m.emission)},
        };
        const std::string of = "material " + Quoted(m.name);
        check.Fields(fields, of);
        for (int32_t t = 0; t < m.textures.count; ++t) {
            const KXC_TEXTURE& x = m.textures[t];
            bool factors = true;
            for (float f : x.factors) factors &= Finite(f);
            const Check::Field textureFields[] = {
                {"offset", Finite(x.offsetU) && Finite(x.offsetV)},
                {"scale", Finite(x.scaleU) && Finite(x.scaleV)},
                {"blend factors", factors},
            };
            check.Fields(textureFields, zqcFormat("texture %d of %s", t, of.c_str()));
        }
    }
}

void CheckMesh(Check& check, const KXC_OBJECT& o, const KXC_MESHMODEL& model) {
    const std::string of = "the model of " + NodeOf(o, model.nodeIndex);
    const KXC_MESH& mesh = model.mesh;
    check.List(mesh.positions, "vertex position", of);
    check.List(mesh.normals, "normal", of);
    check.List(mesh.tangents, "tangent", of);
    check.List(mesh.binormals, "binormal", of);
    check.List(mesh.diffuse, "vertex colour", of);
    check.List(mesh.specular, "vertex specular colour", of);
    check.List(mesh.uvs, "UV", of);
    check.List(mesh.weights, "vertex weight", of);
    for (int32_t p = 0; p < model.polygons.count; ++p) {
        if (Finite(model.polygons[p].normal)) continue;
        check.Fail(zqcFormat("polygon normal %d of %s", p, of.c_str()));
        break;
    }
    for (int32_t t = 0; t < mesh.morphTargets.count; ++t) {
        const KXC_MORPHTARGET& target = mesh.morphTargets[t];
        const std::string morph = "morph target " + Quoted(target.name) + " of " + of;
        check.List(target.positions, "vertex position", morph);
        check.List(target.normals, "normal", morph);
        check.List(target.tangents, "tangent", morph);
        check.List(target.binormals, "binormal", morph);
        check.List(target.diffuse, "vertex colour", morph);
        check.List(target.specular, "vertex specular colour", morph);
        check.List(target.uvs, "UV", morph);
    }
}

void CheckObject(Check& check, const KXC_OBJECT& o) {
    CheckNodes(check, o);
    CheckMaterials(check, o);
    for (int32_t i = 0; i < o.meshModels.count; ++i) CheckMesh(check, o, o.meshModels[i]);

    auto node = [&o](const KXC_MOTION& m) { return NodeOf(o, m.owner); };
    check.Motions(o.nodeMotions, ZQC_MOTION_NODE, node);
    check.Motions(o.hideMotions, ZQC_MOTION_NODE, node);
    check.Motions(o.userDataMotions, ZQC_MOTION_NODE, node);
    check.Motions(o.morphMotions, 0, [](const KXC_MOTION& m) {
        return m.name.empty() ? zqcFormat("morph target %d", m.owner) : "morph target " + Quoted(m.name);
    });
    auto material = [&o](const KXC_MOTION& m) {
        return m.owner >= 0 && m.owner < o.materials.count ? "material " + Quoted(o.materials[m.owner].name)
                                                           : zqcFormat("material %d", m.owner);
    };
    check.Motions(o.materialMotions, ZQC_MOTION_MATERIAL, material);
}

void CheckCamera(Check& check, const KXC_CAMERA& c) {
    const Check::Field fields[] = {
        {"position", Finite(c.position)},     {"target", Finite(c.target)},       {"roll", Finite(c.roll)},
        {"up vector", Finite(c.upVector)},    {"up target", Finite(c.upTarget)},  {"rotation", Finite(c.rotation)},
        {"field of view", Finite(c.fieldOfView)}, {"aspect", Finite(c.aspect)},
        {"near clip", Finite(c.nearZ)},       {"far clip", Finite(c.farZ)},
    };
    check.Fields(fields, "the camera");
    check.Motions(c.motions, ZQC_MOTION_CAMERA, [](const KXC_MOTION&) { return std::string("the camera"); });
}

void CheckLight(Check& check, const KXC_LIGHT& l) {
    const Check::Field fields[] = {
        {"colour", Finite(l.color)},          {"intensity", Finite(l.intensity)},
        {"direction", Finite(l.direction)},   {"position", Finite(l.position)},
        {"target", Finite(l.target)},         {"rotation", Finite(l.rotation)},
        {"falloff", Finite(l.falloffStart) && Finite(l.falloffEnd)},
        {"angles", Finite(l.outerAngle) && Finite(l.innerAngle)},
        {"ranges", Finite(l.outerRange) && Finite(l.innerRange)},
    };
    check.Fields(fields, "the light");
    check.Motions(l.motions, ZQC_MOTION_LIGHT, [](const KXC_MOTION&) { return std::string("the light"); });
}

}  // namespace

int zqcCheckSceneValues(const KXC_SCENE* scene) {
    bool ok = true;
    Check range(zqcFormat("scene name : %s", scene->name.c_str()));
    const Check::Field sceneFields[] = {
        {"start frame", Finite(scene->startFrame)},
        {"end frame", Finite(scene->endFrame)},
        {"frame rate", Finite(scene->frameRate)},
    };
    range.Fields(sceneFields, "the scene");
    ok &= range.ok();
    for (int32_t i = 0; i < scene->objects.count; ++i) {
        Check check(zqcFormat("object name : %s", scene->objects[i].name.c_str()));
        CheckObject(check, scene->objects[i]);
        ok &= check.ok();
    }
    for (int32_t i = 0; i < scene->cameras.count; ++i) {
        Check check(zqcFormat("camera name : %s", scene->cameras[i].name.c_str()));
        CheckCamera(check, scene->cameras[i]);
        ok &= check.ok();
    }
    for (int32_t i = 0; i < scene->lights.count; ++i) {
        Check check(zqcFormat("light name : %s", scene->lights[i].name.c_str()));
        CheckLight(check, scene->lights[i]);
        ok &= check.ok();
    }
    return ok ? 1 : 0;
}
