// Pictures, materials (one per material and vertex colour use), textures and
// custom shaders of an object.
#include <cmath>
#include <cstring>
#include <string>

#include "kxnametag.h"
#include "driver/zqc_internal.h"
#include "read/zqc_read_form.h"
#include "read/zqc_read_motion.h"
#include "read/zqc_read_state.h"

namespace {

// Upper bound of textures taken into one material. It matches the eight texture slots, 0 to 7,
// that RenewMaterialNameAttr handles in a material's name.
constexpr int kMaxTextures = 8;

int32_t ListCount(ZQR_HANDLE* list) { return zqIsValidHandle(list) ? zqGetHandleDataCount(list) : 0; }

// Appends the picture with this scene id; its index, or -1.
int32_t ReadPicture(int32_t pictureId) {
    ZQCReadState& state = zqcReadState();
    // The target array and the object handle both come from zqcBeginPictures; without an array
    // there is nowhere to append.
    if (!state.pictures) return -1;
    ZQR_HANDLE list{};
    if (!zqcGetLink(&state.object, 0, ZQM_PICTURE, &list, "get picture list") || ListCount(&list) <= 0) return -1;
    int32_t at = -1;
    // The index starts at -1, so an id that is not in the list is told apart from entry 0.
    zqGetIndexByID(&list, pictureId, &at);
    if (at < 0) {
        kxcError(KXC_ERR_SCENE_DATA, "no picture id %d", pictureId);
        return -1;
    }
    KXC_PICTURE picture;
    zqcInitPicture(&picture);
    int32_t id = 0, alphaType = 1;
    if (!zqcGetInt(&list, at, ZQM_ID, &id, "get picture id") ||
        !zqcReadStringMember(&list, at, ZQM_FILENAME, &picture.fileName, "get picture file name") ||
        !zqcGetInt(&list, at, ZQM_WIDTH, &picture.width, "get picture width") ||
        !zqcGetInt(&list, at, ZQM_HEIGHT, &picture.height, "get picture height") ||
        !zqcGetInt(&list, at, ZQM_ALPHATYPE, &alphaType, "get picture alpha type")) {
        // The record has not reached the array yet, so the file name it may already hold has to be
        // freed here.
        zqcFreeText(&picture.fileName);
        return -1;
    }
    // Exactly one of three flags is set: alpha type 2 gives 0x200, type 3 gives 0x400, and every
    // other value falls to 0x100.
    picture.flags |= alphaType == 2 ? 0x200u : alphaType == 3 ? 0x400u : 0x100u;
    // The number comes from a counter that zqcBeginPictures does not reset when it clears the
    // array, so a picture's number need not equal its index.
    picture.number = zqcPictureNumber()++;
    KXC_PICTURE* slot = zqcGrowArray(state.pictures);
    if (!slot) {
        zqcFreeText(&picture.fileName);
        return -1;
    }
    *slot = picture;
    // The id goes in at the same position as the picture. zqcGetPictureIndex returns positions in
    // this list as picture indices, so the two must grow together.
    state.pictureIds.push_back(id);
    return state.pictures->count - 1;
}

void SetDummy(KXC_MATERIAL* m) {
    // The name is set aside because the record is about to be overwritten; it is freed afterwards,
    // when the record no longer refers to it. The custom shader index is carried over the same way
    // and put back at the end.
    KXC_TEXT name = m->name;
    int32_t shader = m->customShaderIndex;
    zqcInitDummyMaterial(m);
    zqcFreeText(&name);
    m->customShaderIndex = shader;
}

// Accepts the same types as KindOfType. ReadTexture filters with this first and then ignores the
// result of KindOfType, so a type added to one switch has to be added to the other.
bool IsUvMappedType(int32_t type) {
    switch (type) {
        case 1:
        case 2:
        case 4:
        case 5:
        case 6:
        case 9:
        case 11:
        case 12:
        case 13:
        case 14:
        case 99: return true;
        default: return type >= 70 && type <= 77;
    }
}

// Map kind and flags from the texture type; false for types that take no
// texture coordinates.
bool KindOfType(int32_t type, int32_t blendType, int* baseCount, int* decalCount, KXC_TEXTURE* t) {
    switch (type) {
        case 1:
        case 99:
            if (blendType == 0) {
                // Only the first base texture of a material gets kind 1; later ones keep the kind
                // from zqcInitTexture. The counters belong to the caller and start at zero for
                // each material.
                if ((*baseCount)++ == 0) t->mapKind = 1;
            } else if (blendType == 1) {
                // The first three decals get kinds 2, 3 and 4. A fourth is still counted but keeps
                // its initial kind.
                if (*decalCount < 3) t->mapKind = 2 + *decalCount;
                ++*decalCount;
            } else if (blendType == 4) {
                t->mapKind = 10;
            } else if (blendType == 7) {
                t->mapKind = 9;
            }
            return true;
        case 2:
            t->mapKind = 5;
            t->flags |= 0x400;
            return true;
        case 4: t->mapKind = 11; return true;
        // This type sets a flag only and leaves the map kind as initialised.
        case 5: t->flags |= 0x200; return true;
        case 6:
        case 14: t->mapKind = 8; return true;
        case 9:
            t->mapKind = 0;
            t->flags |= 0x1000;
            return true;
        case 11: t->mapKind = 10; return true;
        case 12: t->mapKind = 6; return true;
        case 13: t->mapKind = 7; return true;
        default:
            if (type >= 70 && type <= 77) {
                // The range maps one to one onto kinds 12 to 19: type 70 gives 12, type 73 gives
                // 15 and type 77 gives 19.
                t->mapKind = 12 + (type - 70);
                return true;
            }
            return false;
    }
}

// The U (axis 0) or V (axis 1) offset through crop, repeat and scale.
float ConvertUvOffset(float v, const ZQCReadState::TextureUv& t, int axis, bool alternate,
                      const KXRConvertOptions* options) {
    const std::string& tool = zqcReadState().tool;
    float length = t.maximum[axis] - t.minimum[axis];
    float repeat = t.repeat[axis], scale = t.scale[axis];
    // With frozen repetitions the offset is scaled by the crop length, repeat and scale, and the
    // result depends on the tool. With crop 0 to 1, repeat 2, scale 1 and direction 1, a V offset
    // of 0.25 becomes -0.25 and then -0.5; for MAYA the repeat is left out and it stays -0.25.
    if (options->freezeTexRepetitions) {
        if (axis == 1 && t.direction == 1) v = -v;
        if (tool != "MAYA") length *= repeat;
        // Direction 2 leaves the scale out, as zqcApplyUvTransform does for the coordinates
        // themselves.
        if (t.direction != 2 && scale != 0.0f) length /= scale;
        v *= length;
        if (tool == "SOFTIMAGE|XSI" && alternate) v = 1.0f + v;
        return v;
    }
    float o = scale != 0.0f ? repeat / scale : 1.0f;
    // The shift has to come before the sign change, since it is added to the unflipped offset.
    // With repeat 2, scale 1 and a full crop, 0.25 becomes 0.25 + 1/2 = 0.75 for SOFTIMAGE|XSI,
    // then -0.75, then -1.5 after the multiplication below. For MAYA it becomes 1.25 and ends as
    // -1.25.
    if (axis == 1 && t.direction == 1) {
        if (o != 1.0f) {
            if (tool == "MAYA")
                v = v + o - 1.0f;
            else if (tool == "SOFTIMAGE|XSI" || tool == "SOFTIMAGE|3D")
                v = v + (o - 1.0f) / o;
        }
        v = -v;
    }
    // MAYA offsets are multiplied by the crop length alone, the others by repeat over scale as
    // well.
    v *= tool == "MAYA" ? length : o * length;
    if (tool == "SOFTIMAGE|XSI" && alternate) v = 1.0f - v;
    return v;
}

void ReadTextureMotions(ZQR_HANDLE* list, int32_t i, const ZQCReadState::TextureUv& uv, bool uAlternate,
                        bool vAlternate, int32_t position, const KXRConvertOptions* options) {
    ZQCReadState& state = zqcReadState();
    ZQR_HANDLE animation{};
    // Texture animation is optional, so a missing one is cleared and passed over without a report.
    if (!state.materialMotions || zqGetHandle(list, i, ZQM_TEXANI, &animation) != ZQR_SUCCESS ||
        !zqIsValidHandle(&animation)) {
        zqSysClearError();
        return;
    }
    KXC_MOTIONLIST* motions = state.materialMotions;
    // ReadCluster stores the material's index here before it reads the textures; the motions are
    // filed under that owner.
    int32_t owner = state.currentMaterial;
    auto channel = [&](uint32_t member, uint32_t bit) -> KXC_MOTION* {
        ZQR_HANDLE keys{};
        if (zqGetHandle(&animation, 0, member, &keys) != ZQR_SUCCESS) return nullptr;
        // The tail of the motion list is taken as the channel's motion only when the read reports
        // something added. Otherwise the result is null, so the rewriting below cannot touch a
        // motion of another channel.
        return zqcReadChannelFrom(&keys, bit, motions, owner, position, options) > 0 ? motions->tail : nullptr;
    };
    auto eachValue = [](KXC_MOTION* m, auto&& change) {
        // Keys are walked as raw bytes because their size depends on the key type. The value
        // starts four bytes into each key, and memcpy is used to read and write it there.
        size_t size = zqcKeySize(m->keyType);
        auto* bytes = static_cast<uint8_t*>(m->keys);
        for (int32_t k = 0; k < m->keyCount; ++k) change(bytes + size * static_cast<size_t>(k) + 4);
    };
    if (options->materialMotionPicture == 1) {
        // Keys hold scene picture ids and must end up holding indices into the picture array. The
        // lookup may append a picture that no texture has used so far; one that cannot be read
        // becomes index 0.
        if (KXC_MOTION* m = channel(ZQM_PICTURECHANGE, 0x2000); m && m->keyType == 5)
            eachValue(m, [](uint8_t* value) {
                int32_t id = 0;
                std::memcpy(&id, value, 4);
                int32_t index = zqcGetPictureIndex(id);
                if (index < 0) index = 0;
                std::memcpy(value, &index, 4);
            });
    }
    // Blend values are kept as read, so the returned motion is not needed.
    if (options->materialMotionTexBlend == 1) channel(ZQM_BLEND, 0x4000);
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 ? options->materialMotionOffsetU : options->materialMotionOffsetV) != 1) continue;
        KXC_MOTION* m = channel(axis == 0 ? ZQM_UOFFSET : ZQM_VOFFSET, axis == 0 ? 0x8000u : 0x10000u);
        // The change below treats the value as a single float, so it is limited to these two key
        // types.
        if (!m || (m->keyType != 0 && m->keyType != 4)) continue;
        bool alternate = axis == 0 ? uAlternate : vAlternate;
        eachValue(m, [&](uint8_t* value) {
            float v = 0;
            std::memcpy(&v, value, 4);
            // The same conversion with the same crop, repeat and alternate data as for the
            // texture's fixed offset, so that animated and fixed offsets stay in one coordinate
            // system.
            v = ConvertUvOffset(v, uv, axis, alternate, options);
            std::memcpy(value, &v, 4);
        });
    }
    // Channels that do not exist leave errors behind, which are dropped here.
    zqSysClearError();
}

// 1 read, 0 read with failures, -1 not taken.
int ReadTexture(ZQR_HANDLE* list, int32_t i, KXC_MATERIAL* material, int* baseCount, int* decalCount,
                std::vector<ZQCReadState::TextureUv>* uvs, const KXRConvertOptions* options) {
    const char* materialName = material->name.c_str();
    int32_t type = 0, blendType = 0;
    if (!zqcGetInt(list, i, ZQM_TYPE, &type, zqcFormat("get texture mappingmethod. material name : %s", materialName)))
        return -1;
    // The early exits up to here happen before the texture record exists, so there is nothing to
    // free.
    if (!IsUvMappedType(type)) return -1;
    if (!zqcGetInt(list, i, ZQM_BLENDTYPE, &blendType,
                   zqcFormat("get texture blend type. material name : %s", materialName)))
        return -1;
    KXC_TEXTURE t;
    zqcInitTexture(&t);
    KindOfType(type, blendType, baseCount, decalCount, &t);

    bool ok = true;
    // A name that is missing or empty is replaced by one made from the list index, such as
    // notexturename0003 for entry 3. This does not count as a failure.
    if (!zqcReadStringMember(list, i, ZQM_NAME, &t.name,
                             zqcFormat("get texture name. material name : %s", materialName).c_str()) ||
        t.name.empty())
        zqcSetText(&t.name, zqcFormat("notexturename%04d", i).c_str());
    zqSysClearError();
    const std::string name = t.name.c_str();
    const char* n = name.c_str();

    int32_t pictureId = 0;
    // From here on a failed read no longer rejects the texture: a default is kept, ok turns false,
    // and the texture is still added, with 0 as the result.
    if (zqcGetInt(list, i, ZQM_PICTURE, &pictureId, zqcFormat("get texture picture id. texture name : %s", n))) {
        int32_t index = zqcGetPictureIndex(pictureId);
        if (index >= 0) {
            t.pictureIndex = index;
            const KXC_PICTURE& picture = (*zqcReadState().pictures)[index];
            t.pictureWidth = picture.width;
            t.pictureHeight = picture.height;
        } else {
            ok = false;
        }
    } else {
        ok = false;
    }

    int32_t mapping = 8, direction = 0, layer = 0;
    if (!zqcGetInt(list, i, ZQM_MAPPINGMETHOD, &mapping,
                   zqcFormat("get texture mappingmethod. texture name : %s", n))) {
        mapping = 8;
        ok = false;
    }
    // Flag 0x100 marks mapping method 7. The search for shared UV sets below uses it to pass over
    // such textures.
    if (mapping == 7) t.flags |= 0x100;
    // The compound assignment does not short-circuit, so the remaining members are still read and
    // reported after one has failed.
    ok &= zqcGetInt(list, i, ZQM_UVLAYER, &layer, zqcFormat("get texture uvid. texture name : %s", n));
    t.uvSetId = layer;
    ok &= zqcGetFloat(list, i, ZQM_UOFFSET, &t.offsetU, zqcFormat("get texture uoffset. texture name : %s", n));
    ok &= zqcGetFloat(list, i, ZQM_VOFFSET, &t.offsetV, zqcFormat("get texture voffset. texture name : %s", n));
    if (!zqcGetInt(list, i, ZQM_UVDIRECTION, &direction, zqcFormat("get texture uvdirection. texture name : %s", n))) {
        direction = 0;
        ok = false;
    }

    ZQCReadState::TextureUv uv{};
    uv.layer = layer;
    // -1 means the texture has a UV set of its own; otherwise this is the index of the texture
    // whose set it uses.
    uv.sharedWith = -1;
    uv.direction = direction;
    ok &= zqcGetFloat(list, i, ZQM_USCALE, &uv.scale[0], zqcFormat("get texture u scale. texture name : %s", n));
    ok &= zqcGetFloat(list, i, ZQM_VSCALE, &uv.scale[1], zqcFormat("get texture v scale. texture name : %s", n));
    ok &= zqcGetFloat(list, i, ZQM_UREPEAT, &uv.repeat[0], zqcFormat("get texture u repeat. texture name : %s", n));
    ok &= zqcGetFloat(list, i, ZQM_VREPEAT, &uv.repeat[1], zqcFormat("get texture v repeat. texture name : %s", n));
    // A zero scale is reported and read as 1; the scene itself is left alone.
    for (int axis = 0; axis < 2; ++axis) {
        // The scale is a divisor just below and in zqcApplyUvTransform, so zero must not get past
        // this point.
        if (uv.scale[axis] == 0.0f) {
            kxcError(KXC_ERR_TEXTURE_SCALE,
                     axis == 0 ? "texture u scale.\n\t%f to 1.f (Texture : %s)"
                               : "texture v scale.\n\t%f to 1.f (Texture : %s)",
                     static_cast<double>(uv.scale[axis]), n);
            uv.scale[axis] = 1.0f;
        }
    }
    // Without freezing, the repetition goes into the texture's own scale: repeat 4 with scale 2
    // gives 2. A repeat of 0 would give 0, which is reported and replaced by 1. With freezing,
    // these fields keep their initial values and zqcApplyUvTransform puts the repetition into the
    // coordinates.
    if (!options->freezeTexRepetitions) {
        float u = uv.repeat[0] / uv.scale[0], v = uv.repeat[1] / uv.scale[1];
        for (int axis = 0; axis < 2; ++axis) {
            float s = axis == 0 ? u : v;
            if (s == 0.0f) {
                kxcError(KXC_ERR_TEXTURE_SCALE,
                         axis == 0 ? "texture u scale.\n\t%f to 1.f (Texture : %s)"
                                   : "texture v scale.\n\t%f to 1.f (Texture : %s)",
                         static_cast<double>(s), n);
                s = 1.0f;
            }
            (axis == 0 ? t.scaleU : t.scaleV) = s;
        }
    }

    ok &= zqcGetFloat(list, i, ZQM_UMINCROP, &uv.minimum[0], zqcFormat("get texture u min crop. texture name : %s", n));
    ok &= zqcGetFloat(list, i, ZQM_VMINCROP, &uv.minimum[1], zqcFormat("get texture v min crop. texture name : %s", n));
    ok &= zqcGetFloat(list, i, ZQM_UMAXCROP, &uv.maximum[0], zqcFormat("get texture u max crop. texture name : %s", n));
    ok &= zqcGetFloat(list, i, ZQM_VMAXCROP, &uv.maximum[1], zqcFormat("get texture v max crop. texture name : %s", n));
    for (int axis = 0; axis < 2; ++axis) uv.cropped[axis] = uv.minimum[axis] != 0.0f || uv.maximum[axis] != 1.0f;
    if (direction == 1) {
        // Both bounds are computed before either is stored, since each needs the other's old
        // value. A V crop of 0.25 to 0.5 becomes 0.5 to 0.75; the length is unchanged, and the
        // minimum stays below the maximum.
        float low = 1.0f - uv.maximum[1], high = 1.0f - uv.minimum[1];
        uv.minimum[1] = low;
        uv.maximum[1] = high;
    }

    int32_t uAlternate = 0, vAlternate = 0;
    ok &= zqcGetBool(list, i, ZQM_UALTERNATE, &uAlternate, zqcFormat("get texture ualternate. texture name : %s", n));
    ok &= zqcGetBool(list, i, ZQM_VALTERNATE, &vAlternate, zqcFormat("get texture valternate. texture name : %s", n));
    // The offsets can be converted only now, because the conversion needs the corrected scale
    // together with crop, repeat, direction and the alternate flags.
    t.offsetU = ConvertUvOffset(t.offsetU, uv, 0, uAlternate != 0, options);
    t.offsetV = ConvertUvOffset(t.offsetV, uv, 1, vAlternate != 0, options);

    // Stored crops: {u min, u max, v min, v max}, then the blend factor.
    for (int axis = 0; axis < 2; ++axis) {
        // The crop is stored only when the option is on, the axis is really cropped, and its
        // repeat or scale differs from 1. In every other case the full range 0 to 1 is written.
        bool keep = options->ps2CropRepeat && uv.cropped[axis] && (uv.repeat[axis] != 1.0f || uv.scale[axis] != 1.0f);
        t.factors[axis * 2] = keep ? uv.minimum[axis] : 0.0f;
        t.factors[axis * 2 + 1] = keep ? uv.maximum[axis] : 1.0f;
    }
    ok &= zqcGetFloat(list, i, ZQM_BLEND, &t.factors[4], zqcFormat("get texture blend. texture name : %s", n));
    // Only values 0 and 1 set a flag; any other space that is read successfully leaves both bits
    // alone and is no failure.
    int32_t space = -1;
    if (zqcGetInt(list, i, ZQM_SPACETYPE, &space, zqcFormat("get texture space. texture name : %s", n))) {
        if (space == 0)
            t.flags |= 0x40000;
        else if (space == 1)
            t.flags |= 0x80000;
    } else {
        ok = false;
    }
    // Mirroring is expressed as a negative scale for this tool. It has to follow the block that
    // assigns the scales, which would overwrite the sign.
    if (zqcReadState().xsiTool) {
        if (uAlternate) t.scaleU = -t.scaleU;
        if (vAlternate) t.scaleV = -t.scaleV;
    }
    int32_t clamp = 0;
    if (!zqcGetInt(list, i, ZQM_CLAMPTYPE, &clamp, zqcFormat("get texture clamptype. texture name : %s", n))) {
        clamp = 0;
        ok = false;
    }
    // Each axis gets one wrap bit, and a clamp replaces the repeat or alternate choice of its
    // axis. With U alternating and clamp type 3, U keeps 0x10 and V becomes 0x2, giving 0x12 in
    // the low bits.
    uint32_t wrapU = uAlternate ? 0x10u : 0x4u, wrapV = vAlternate ? 0x20u : 0x8u;
    if (clamp == 1)
        wrapU = 0x1, wrapV = 0x2;
    else if (clamp == 2)
        wrapU = 0x1;
    else if (clamp == 3)
        wrapV = 0x2;
    // Only the six low bits are replaced; flags set earlier, such as 0x100 or the space bits, must
    // survive.
    t.flags = (t.flags & ~0x3fu) | wrapU | wrapV;

    // Textures that read the same coordinates share one UV set.
    if (mapping == 7) {
        // These textures use the set of the material's first texture, or one of their own when
        // they are the first.
        uv.sharedWith = uvs->empty() ? -1 : 0;
    } else {
        for (size_t k = 0; k < uvs->size(); ++k) {
            // Entry k here and texture k of the material describe the same texture, which holds
            // because both lists are extended together below.
            const ZQCReadState::TextureUv& e = (*uvs)[k];
            const KXC_TEXTURE& earlier = material->textures[static_cast<int32_t>(k)];
            if (e.layer != uv.layer || (earlier.flags & 0x100) || e.minimum[0] != uv.minimum[0] ||
                e.maximum[0] != uv.maximum[0] || e.minimum[1] != uv.minimum[1] || e.maximum[1] != uv.maximum[1])
                continue;
            // Repeat and scale matter only when they are worked into the coordinates. Without
            // freezing, two textures with repeats 1 and 4 can use the same set, because the
            // difference sits in the texture scale.
            if (options->freezeTexRepetitions &&
                (e.repeat[0] != uv.repeat[0] || e.repeat[1] != uv.repeat[1] ||
                 (direction != 2 && (e.scale[0] != uv.scale[0] || e.scale[1] != uv.scale[1]))))
                continue;
            // If the match itself borrows a set, its owner is taken instead, so a link leads
            // straight to an owner and users never have to follow a chain.
            uv.sharedWith = e.sharedWith >= 0 ? e.sharedWith : static_cast<int32_t>(k);
            break;
        }
    }

    // Until the record is stored, this function still owns the name and has to free it on failure;
    // the copy into the slot hands it over to the material.
    KXC_TEXTURE* slot = zqcGrowArray(&material->textures);
    if (!slot) {
        zqcFreeText(&t.name);
        return -1;
    }
    *slot = t;
    uvs->push_back(uv);
    // The motions need the texture's final position, so they are read after it has been added.
    // That position can be lower than the list index, since entries that were not taken leave no
    // gap.
    if (options->outputMaterialMotion == 1)
        ReadTextureMotions(list, i, uv, uAlternate != 0, vAlternate != 0, material->textures.count - 1, options);
    return ok ? 1 : 0;
}

// Drops the tag part of texture slot `position` from a material's name.
void RenewMaterialNameAttr(KXC_TEXT* name, int32_t position) {
    KXMaterialNameAttr attr;
    // A name without a decodable tag is left as it is.
    if (kxDecodeMaterialNameAttr(&attr, name->c_str()) == 0) return;
    if (position < 7)
        for (int32_t p = position; p < 7; ++p) attr.texture[p] = attr.texture[p + 1];
    KXMaterialNameAttr defaults;
    kxInitMaterialNameAttr(&defaults);
    attr.texture[7] = defaults.texture[7];
    size_t before = name->length;
    std::string buffer(name->c_str());
    // The buffer is enlarged for the longest possible tag before the encoder writes into it. If
    // encoding fails, the material keeps its old name.
    buffer.resize(before + KX_MATERIAL_NAME_ATTR_TAG_MAX + 1);
    if (kxEncodeMaterialNameAttr(buffer.data(), buffer.size(), &attr) < 0) return;
    zqcSetText(name, buffer.c_str());
    if (name->length > before) kxcWarning("renew material attribute. >> %s", name->c_str());
}

// Finds or creates the output material for one cluster. Materials are distinguished by scene
// material and the two vertex colour flags, so a material used both with and without vertex colour
// yields two records. 0 is returned only when the array cannot grow; unreadable members leave
// defaults.
int ReadCluster(ZQR_HANDLE* clusters, int32_t i, KXC_OBJECT* out, const KXRConvertOptions* options) {
    ZQCReadState& state = zqcReadState();
    int32_t clusterId = -1, vertexColor = 0, vertexSpecular = 0, materialId = -1;
    zqcGetInt(clusters, i, ZQM_ID, &clusterId, "get material cluster id");
    // Stored before anything else, since zqcGetMaterialIndexByCluster searches by this id. The
    // caller has already sized the cluster list.
    state.clusters[static_cast<size_t>(i)].id = clusterId;
    zqcGetInt(clusters, i, ZQM_VERTEXCOLOR, &vertexColor,
              zqcFormat("get vertex color flag. cluster id = %d", clusterId));
    zqcGetInt(clusters, i, ZQM_VERTEXSPECULARCOLOR, &vertexSpecular,
              zqcFormat("get vertex specular color flag. cluster id = %d", clusterId));
    ZQR_HANDLE materials{};
    int32_t at = -1;
    if (zqcGetLink(&state.object, 0, ZQM_MATERIAL, &materials,
                   zqcFormat("get material handle. cluster id = %d", clusterId)) &&
        zqIsValidHandle(&materials) &&
        zqcGetInt(clusters, i, ZQM_MATERIAL, &materialId, zqcFormat("get material id. cluster id = %d", clusterId))) {
        zqGetIndexByID(&materials, materialId, &at);
    }
    // An id that is not in the list is treated like no material at all, so all such clusters with
    // equal flags end up at one dummy.
    if (at < 0) materialId = -1;
    // The flags are reduced to 0 or 1 so that different non-zero values do not make different
    // keys.
    int32_t vc = vertexColor != 0, vs = vertexSpecular != 0;

    for (size_t k = 0; k < state.materialKeys.size(); ++k) {
        const ZQCReadState::MaterialKey& key = state.materialKeys[k];
        if (key.material == materialId && key.vertexColor == vc && key.vertexSpecular == vs) {
            // Key k belongs to material k, because each newly made material adds exactly one key
            // at the end; the position can therefore serve as the material index.
            state.clusters[static_cast<size_t>(i)].material = static_cast<int32_t>(k);
            return 1;
        }
    }

    int32_t index = out->materials.count;
    KXC_MATERIAL* m = zqcGrowArray(&out->materials);
    if (!m) return 0;
    zqcInitMaterial(m);
    // Every material gets an entry, dummies included, to keep this list in step with the
    // materials.
    state.textureUvs.emplace_back();
    if (materialId < 0) {
        SetDummy(m);
        // Remembered as the answer for cluster ids that cannot be resolved; a later dummy with
        // other flags replaces it.
        state.dummyMaterial = index;
        kxcWarning("no material. set dummy material. object name : %s", out->name.c_str());
    } else {
        int32_t length = 0;
        if (zqcCheckSceneError(zqGetNbString(&materials, at, ZQM_NAME, &length), "get material name length") &&
            length > 0)
            zqcReadStringMember(&materials, at, ZQM_NAME, &m->name, "get material name");
        // The fallback name uses the output index, for example nomaterialname0002 for the third
        // material.
        if (m->name.empty()) zqcSetText(&m->name, zqcFormat("nomaterialname%04d", index).c_str());
        zqSysClearError();
        // A copy is needed because reading the textures may rewrite the material's name, and n
        // must stay valid for the messages.
        const std::string name = m->name.c_str();
        const char* n = name.c_str();

        const int32_t shaderId = zqcReadShaderId(clusters, i, &materials, at);
        ZQR_HANDLE shaders{};
        // The scene's shader id is turned into a position in the object's shader list.
        // zqcReadCustomShaders keeps its records in the order of the object's list, unreadable
        // entries included.
        if (shaderId != -1 && zqGetHandle(&state.object, 0, ZQM_CUSTOMSHADER, &shaders) == ZQR_SUCCESS &&
            zqIsValidHandle(&shaders)) {
            int32_t shaderIndex = -1;
            zqGetIndexByID(&shaders, shaderId, &shaderIndex);
            m->customShaderIndex = shaderIndex;
        }
        zqSysClearError();

        int32_t shading = -1, flat = 0, doubleSide = 0, wire = 0, ignoreLight = 0;
        if (zqcGetInt(&materials, at, ZQM_SHADINGTYPE, &shading, "get material shading type")) {
            if (shading == 0)
                m->flags |= 4;
            else if (shading == 3 || shading == 4)
                m->flags |= 8;
        }
        if (zqcGetBool(&materials, at, ZQM_FLAT, &flat, zqcFormat("get material flat. material name : %s", n)) && flat)
            m->flags |= 2;
        if (zqcGetBool(&materials, at, ZQM_DOUBLESIDE, &doubleSide,
                       zqcFormat("get material doubleside. material name : %s", n)) &&
            doubleSide)
            m->flags |= 1;
        if (zqcGetBool(&materials, at, ZQM_WIRE, &wire, zqcFormat("get material wire. material name : %s", n)) && wire)
            m->flags |= 0x100;
        // Sets the same bit as shading type 0 above, so the two cannot be told apart afterwards.
        if (zqcGetBool(&materials, at, ZQM_IGNORELIGHT, &ignoreLight,
                       zqcFormat("get material ignorelight. material name : %s", n)) &&
            ignoreLight)
            m->flags |= 4;

        KXC_FLOAT3 c{};
        if (zqcGetFloat3(&materials, at, ZQM_DIFFUSE, &c, zqcFormat("get material diffuse. material name : %s", n)))
            m->diffuse.r = c.x, m->diffuse.g = c.y, m->diffuse.b = c.z;
        float transparency = 0;
        // The scene stores transparency and the record stores opacity: 0.25 becomes an alpha of
        // 0.75. If the read fails, the initial alpha stays.
        if (zqcGetFloat(&materials, at, ZQM_TRANSPARENCY, &transparency,
                        zqcFormat("get material transparency. material name : %s", n)))
            m->diffuse.a = 1.0f - transparency;
        if (zqcGetFloat3(&materials, at, ZQM_SPECULAR, &c, zqcFormat("get material specular. material name : %s", n)))
            m->specular.r = c.x, m->specular.g = c.y, m->specular.b = c.z;
        if (zqcGetFloat3(&materials, at, ZQM_AMBIENT, &c, zqcFormat("get material ambient. material name : %s", n)))
            m->ambient.r = c.x, m->ambient.g = c.y, m->ambient.b = c.z;
        float e[4] = {};
        // Unlike the other colours, emission has four components and is read with the four-float
        // call.
        if (zqcCheckSceneError(zqGetValueFloatX4(&materials, at, ZQM_EMISSIVE, &e[0], &e[1], &e[2], &e[3]),
                               "get material emission. material name : %s", n))
            m->emission = {e[0], e[1], e[2], e[3]};
        zqcGetFloat(&materials, at, ZQM_SPECULARGLOSSINESS, &m->specularGlossiness,
                    zqcFormat("get material specular glossiness. material name : %s", n));
        zqcGetFloat(&materials, at, ZQM_SPECULARLEVEL, &m->specularLevel,
                    zqcFormat("get material specular level. material name : %s", n));

        ZQR_HANDLE animation{};
        if (options->outputMaterialMotion == 1 && zqGetHandle(&materials, at, ZQM_MATANI, &animation) == ZQR_SUCCESS &&
            zqIsValidHandle(&animation))
            zqcReadMaterialMotions(&animation, &out->materialMotions, index, options);
        zqSysClearError();
        // Must be set before the textures are read, because ReadTextureMotions takes the owner of
        // its motions from it.
        state.currentMaterial = index;

        ZQR_HANDLE textures{};
        if (zqcGetLink(&materials, at, ZQM_TEXTURE, &textures,
                       zqcFormat("get texture handle. material name : %s", n)) &&
            zqIsValidHandle(&textures))
            zqcReadTextures(&textures, ListCount(&textures), m, &state.textureUvs.back(), options);
    }
    m = &out->materials[index];
    // The vertex colour bits are set on dummies too, which is why the flags are part of the key
    // even without a material.
    if (vc) m->flags |= 0x10;
    if (vs) m->flags |= 0x20;
    state.materialKeys.push_back({materialId, vc, vs});
    state.clusters[static_cast<size_t>(i)].material = index;
    return 1;
}

}  // namespace

// Has to run before materials are read: ReadPicture and ReadCluster take the object handle from
// this state. The array is only pointed to, so it must outlive the reading of the object.
void zqcBeginPictures(ZQR_HANDLE* object, KXC_ARRAY<KXC_PICTURE>* pictures) {
    ZQCReadState& state = zqcReadState();
    zqcClearArray(pictures);
    state.pictureIds.clear();
    state.pictures = pictures;
    state.object = *object;
}

// Pictures are read on first use, so their order is that of the requests: asking for ids 30, 12
// and 30 gives 0, 1 and 0. A picture that fails is not remembered, and asking again tries and
// reports again.
int32_t zqcGetPictureIndex(int32_t pictureId) {
    const std::vector<int32_t>& ids = zqcReadState().pictureIds;
    for (size_t i = 0; i < ids.size(); ++i)
        if (ids[i] == pictureId) return static_cast<int32_t>(i);
    return ReadPicture(pictureId);
}

int zqcReadCustomShaders(ZQR_HANDLE* object, KXC_CUSTOMSHADERLIST* list, const KXRConvertOptions* options) {
    // Initialised before the first return, so the caller holds an empty list in the cases where
    // nothing is read.
    zqcInitCustomShaderList(list);
    if (!options->outputEffectListFile) return 1;
    ZQR_HANDLE shaders{};
    // An object without custom shaders is a success with an empty list.
    if (zqGetHandle(object, 0, ZQM_CUSTOMSHADER, &shaders) != ZQR_SUCCESS || !zqIsValidHandle(&shaders)) {
        zqSysClearError();
        return 1;
    }
    int32_t n = ListCount(&shaders);
    if (n <= 0) return 1;
    auto* names = static_cast<KXC_TEXT*>(ZQC_MALLOC(sizeof(KXC_TEXT) * static_cast<size_t>(n)));
    auto* records = static_cast<KXC_CUSTOMSHADER*>(ZQC_MALLOC(sizeof(KXC_CUSTOMSHADER) * static_cast<size_t>(n)));
    if (!names || !records) {
        zqcFree(names);
        zqcFree(records);
        return 0;
    }
    for (int32_t i = 0; i < n; ++i) {
        // The memory comes uninitialised from the allocator, so both texts must be cleared before
        // a read may store into them.
        zqcClearText(&names[i]);
        zqcClearText(&records[i].technique);
        records[i].index = i;
        // A name that cannot be read does not drop the entry. Removing it would shift the later
        // shaders away from the indices stored in the materials.
        zqcReadStringMember(&shaders, i, ZQM_FILENAME, &names[i], "get custom shader file name");
        zqcReadStringMember(&shaders, i, ZQM_TECHNIQUENAME, &records[i].technique, "get custom shader technique name");
    }
    // The arrays are handed to the list only once every entry is initialised; both counts are
    // equal because each shader has its own file name entry.
    list->fileCount = list->shaderCount = n;
    list->fileNames = names;
    list->shaders = records;
    zqSysClearError();
    return 1;
}

int zqcReadMaterials(ZQR_HANDLE*, ZQR_HANDLE* object, KXC_OBJECT* out, const KXRConvertOptions* options) {
    ZQCReadState& state = zqcReadState();
    zqcClearArray(&out->materials);
    state.materials = &out->materials;
    state.materialMotions = &out->materialMotions;
    // Zero serves until a cluster without a material sets it, so unresolved cluster ids lead to
    // the first material.
    state.dummyMaterial = 0;
    // Keys, clusters and UV data hold indices into the material array that was just cleared, so
    // they have to be emptied with it.
    state.materialKeys.clear();
    state.clusters.clear();
    state.textureUvs.clear();
    ZQR_HANDLE clusters{};
    int32_t count = 0;
    if (zqGetHandle(object, 0, ZQM_MATERIALCLUSTER, &clusters) == ZQR_SUCCESS && zqIsValidHandle(&clusters))
        count = ListCount(&clusters);
    zqSysClearError();
    if (count > 0) {
        // Entries start with -1 for id and material; zqcGetMaterialIndexByCluster skips those
        // whose material is still unset.
        state.clusters.assign(static_cast<size_t>(count), {-1, -1});
        int32_t objectId = 0;
        if (!zqcGetInt(object, 0, ZQM_ID, &objectId, "get object id")) return 0;
        for (int32_t i = 0; i < count; ++i)
            if (!ReadCluster(&clusters, i, out, options)) return 0;
        zqSysClearError();
        return 1;
    }
    // An object without clusters still gets one dummy material, so that index 0, the fallback for
    // every cluster id, exists.
    KXC_MATERIAL* m = zqcGrowArray(&out->materials);
    if (!m) return 0;
    zqcInitMaterial(m);
    SetDummy(m);
    // SetDummy keeps whatever shader index the record had, so the 0 must be assigned after it.
    m->customShaderIndex = 0;
    state.textureUvs.emplace_back();
    return 1;
}

int32_t zqcGetMaterialIndexByCluster(int32_t clusterId) {
    const ZQCReadState& state = zqcReadState();
    for (const ZQCReadState::Cluster& c : state.clusters)
        if (c.id == clusterId && c.material >= 0) return c.material;
    return state.dummyMaterial;
}

// Gives null for an index outside the array or before any materials were set up, so callers can
// pass an unchecked index.
KXC_MATERIAL* zqcGetMaterial(int32_t index) {
    KXC_ARRAY<KXC_MATERIAL>* materials = zqcReadState().materials;
    if (!materials || index < 0 || index >= materials->count) return nullptr;
    return &(*materials)[index];
}

int zqcReadTextures(ZQR_HANDLE* list, int32_t count, KXC_MATERIAL* material, std::vector<ZQCReadState::TextureUv>* uvs,
                    const KXRConvertOptions* options) {
    // Textures and their UV data are matched by position and therefore cleared together.
    zqcClearArray(&material->textures);
    uvs->clear();
    if (count <= 0) return 1;
    if (!zqIsValidHandle(list)) return 0;
    int baseCount = 0, decalCount = 0;
    for (int32_t i = 0; i < count; ++i) {
        // The limit applies to textures taken, not to entries visited: types without texture
        // coordinates use no slot, and the warning appears only if an entry is left once eight are
        // in.
        if (material->textures.count >= kMaxTextures) {
            kxcWarning("over Texture count. %d >> %d", count, kMaxTextures);
            break;
        }
        if (ReadTexture(list, i, material, &baseCount, &decalCount, uvs, options) != 1) {
            RenewMaterialNameAttr(&material->name, i);
            zqSysClearError();
        }
    }
    return 1;
}

// Changes one coordinate pair in place, in a fixed order: repetition, V flip, crop. It expects the
// data prepared by ReadTexture, where a zero scale is already 1 and the V crop is already turned
// for direction 1.
void zqcApplyUvTransform(const ZQCReadState::TextureUv& t, float* u, float* v, const KXRConvertOptions* options) {
    float* values[2] = {u, v};
    for (int axis = 0; axis < 2; ++axis) {
        float value = *values[axis];
        float repeat = t.repeat[axis], scale = t.scale[axis];
        float minimum = t.minimum[axis], maximum = t.maximum[axis];
        if (options->freezeTexRepetitions) {
            // Once worked in, repeat and scale are set to 1 so that the formulas further down do
            // not apply them again.
            value *= repeat;
            repeat = 1.0f;
            if (t.direction != 2) {
                value /= scale;
                scale = 1.0f;
            }
        }
        // The flip follows the frozen repetition, and the order matters: V 0.75 with repeat 2
        // gives 1.5 and then -0.5, whereas flipping first would give 0.25 and then 0.5.
        if (axis == 1 && t.direction == 1) value = 1.0f - value;
        if (options->ps2CropRepeat) {
            // Here the repeat stretches the coordinate inside the crop window. Unfrozen, with crop
            // 0.25 to 0.75, repeat 2, scale 1 and value 0.5, the result is 0.25 + 0.5 * 2 * 0.5 =
            // 0.75.
            value = minimum + (maximum - minimum) * repeat * value;
            if (t.direction != 2) value /= scale;
        } else if (t.cropped[axis]) {
            // Without that option a cropped axis is only mapped into its window: 0.5 in a crop of
            // 0.5 to 1 becomes 0.75.
            value = minimum + (maximum - minimum) * value;
        } else if (options->freezeTexRepetitions) {
            value *= repeat;
            if (t.direction != 2) value /= scale;
        }
        *values[axis] = value;
    }
}
