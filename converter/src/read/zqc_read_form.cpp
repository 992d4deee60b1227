// Reading what the two scene shapes keep in different places.
#include "read/zqc_read_form.h"

#include "driver/zqc_internal.h"
#include "read/zqc_read_state.h"

namespace {

// File-wide state that the form-dependent readers below consult through Sets(). Until
// zqcDetectSceneForm has run it answers flat, and a later detection replaces the answer for
// everyone, so detect the scene being read before calling any reader.
ZQCSceneForm g_form = ZQCSceneForm::kFlat;

// An invalid handle counts as zero entries, so the result of a failed Link can be counted without
// a check of its own.
int32_t Count(ZQR_HANDLE* list) { return zqIsValidHandle(list) ? zqGetHandleDataCount(list) : 0; }

// A failed lookup gives an empty handle and is not reported. The library's error is left set here;
// Present and zqcKeyListOf clear it after their call.
ZQR_HANDLE Link(ZQR_HANDLE* h, int32_t index, uint32_t member) {
    ZQR_HANDLE out{};
    if (zqGetHandle(h, index, member, &out) != ZQR_SUCCESS) out = ZQR_HANDLE{};
    return out;
}

bool Sets() { return g_form == ZQCSceneForm::kSets; }

}  // namespace

ZQCSceneForm zqcDetectSceneForm(ZQR_HANDLE* scene) {
    ZQR_HANDLE control{};
    g_form = zqGetHandle(scene, 0, ZQM_ANIMCONTROL, &control) == ZQR_SUCCESS ? ZQCSceneForm::kSets
                                                                             : ZQCSceneForm::kFlat;
    // For a flat scene the probe fails as a matter of course, so its error is cleared before a
    // later check can take it for a real one.
    zqSysClearError();
    return g_form;
}

ZQCSceneForm zqcSceneForm() { return g_form; }

bool zqcReadSceneFrames(ZQR_HANDLE* scene, KXC_SCENE* out) {
    ZQR_HANDLE holder = *scene;
    // Flat scenes are read from the scene handle itself; with sets the holder is replaced by the
    // animation control, and the three reads below stay the same for both.
    if (Sets() && !zqcGetLink(scene, 0, ZQM_ANIMCONTROL, &holder, "get animation control")) return false;
    // The chain stops at the first failure, so after a false return the later fields of the record
    // have not been written.
    return zqcCheckSceneError(zqGetValueFloat(&holder, 0, ZQM_STARTFRAME, &out->startFrame), "get start frame") &&
           zqcCheckSceneError(zqGetValueFloat(&holder, 0, ZQM_ENDFRAME, &out->endFrame), "get end frame") &&
           zqcCheckSceneError(zqGetValueFloat(&holder, 0, ZQM_FRAMERATE, &out->frameRate), "get frame rate ");
}

ZQR_HANDLE zqcKeyListOf(const ZQR_HANDLE& channel) {
    // The handle is copied because the library calls take a non-const pointer while the channel
    // comes in as const.
    ZQR_HANDLE h = channel;
    // Only a valid animation curve is unwrapped. Any other handle, an invalid one included, goes
    // back unchanged, so callers must still check what they get.
    if (!zqIsValidHandle(&h) || zqGetHandleType(&h) != static_cast<int32_t>(ZQM_FCURVE)) return h;
    ZQR_HANDLE keys = Link(&h, 0, ZQM_KEY);
    zqSysClearError();
    return keys;
}

int32_t zqcReadShaderId(ZQR_HANDLE* clusters, int32_t cluster, ZQR_HANDLE* materials, int32_t material) {
    int32_t id = -1;
    int code = Sets() ? zqGetValueSint32(clusters, cluster, ZQM_CUSTOMSHADER, &id)
                      : zqGetValueSint32(materials, material, ZQM_CUSTOMSHADER, &id);
    // The read's code was kept beforehand, so clearing the error here loses nothing; having no
    // custom shader is an ordinary case that ends as -1.
    zqSysClearError();
    return code == ZQR_SUCCESS ? id : -1;
}

bool zqcReadModelSets(ZQR_HANDLE* model, const std::string& nodeName, int32_t modelId, ZQCModelSets* sets) {
    const char* n = nodeName.c_str();
    *sets = ZQCModelSets{};
    if (!Sets()) {
        // In the flat shape all four lists must be reachable. The binormals handle stays empty,
        // because the tangent entries carry both vectors and zqcReadTangentAt reads them from
        // there.
        return zqcGetLink(model, 0, ZQM_DIFFUSE, &sets->diffuse,
                          zqcFormat("get vertex color data. node name %s, model id = %d", n, modelId)) &&
               zqcGetLink(model, 0, ZQM_SPECULAR, &sets->specular,
                          zqcFormat("get vertex specular data. node name %s, model id = %d", n, modelId)) &&
               zqcGetLink(model, 0, ZQM_UV, &sets->uvs,
                          zqcFormat("get model uv data. node name %s, model id = %d", n, modelId)) &&
               zqcGetLink(model, 0, ZQM_TANGENTSPACE, &sets->tangents,
                          zqcFormat("get tangent space data. node name %s, model id = %d", n, modelId));
    }
    // Colour set 0 is diffuse, set 1 specular; each holds its values as ZQM_COLOR.
    ZQR_HANDLE colours{}, spaces{};
    if (!zqcGetLink(model, 0, ZQM_VERTEXCOLOR, &colours, zqcFormat("get model polygon. model id %d name : %s", modelId, n)))
        return false;
    // The number of colour sets decides what is asked for: with none, both handles stay empty and
    // reading goes on; with one, only diffuse is linked. Neither case is a failure.
    const int32_t colourSets = Count(&colours);
    if (colourSets > 0 && !zqcGetLink(&colours, 0, ZQM_COLOR, &sets->diffuse,
                                      zqcFormat("get vertex color data. node name %s, model id = %d", n, modelId)))
        return false;
    if (colourSets > 1 && !zqcGetLink(&colours, 1, ZQM_COLOR, &sets->specular,
                                      zqcFormat("get vertex specular data. node name %s, model id = %d", n, modelId)))
        return false;
    // Here uvs receives the list of texture-coordinate sets, not the values. zqcUvListOf steps
    // from there to the value list of one layer.
    if (!zqcGetLink(model, 0, ZQM_TEXCOORD, &sets->uvs,
                    zqcFormat("get model uv data. node name %s, model id = %d", n, modelId)) ||
        !zqcGetLink(model, 0, ZQM_TANGENTSPACE, &spaces,
                    zqcFormat("get tangent space data. node name %s, model id = %d", n, modelId)))
        return false;
    // Only tangent space 0 is used. A model without any still succeeds with empty lists, but a
    // first space that lacks either vector list fails the whole read.
    if (Count(&spaces) > 0 &&
        (!zqcGetLink(&spaces, 0, ZQM_TANGENT, &sets->tangents,
                     zqcFormat("get tangent vector data. node name %s, model id = %d", n, modelId)) ||
         !zqcGetLink(&spaces, 0, ZQM_BINORMAL, &sets->binormals,
                     zqcFormat("get binormal vector data. node name %s, model id = %d", n, modelId))))
        return false;
    return true;
}

int32_t zqcTangentCount(ZQCModelSets* sets) { return Count(&sets->tangents); }

void zqcReadTangentAt(ZQCModelSets* sets, int32_t index, float tangent[3], float binormal[3], int* tangentCode,
                      int* binormalCode) {
    ZQR_HANDLE* tangents = &sets->tangents;
    // Flat entries hold both vectors, so the same list is read twice with different members; with
    // sets there are two lists, read at the same index with the same member.
    ZQR_HANDLE* binormals = Sets() ? &sets->binormals : &sets->tangents;
    const uint32_t tangentMember = Sets() ? ZQM_VALUE : ZQM_TANGENT;
    const uint32_t binormalMember = Sets() ? ZQM_VALUE : ZQM_BINORMAL;
    *tangentCode = zqGetValueFloatX3(tangents, index, tangentMember, &tangent[0], &tangent[1], &tangent[2]);
    if (*tangentCode != ZQR_SUCCESS) tangent[0] = tangent[1] = tangent[2] = 0;
    *binormalCode = zqGetValueFloatX3(binormals, index, binormalMember, &binormal[0], &binormal[1], &binormal[2]);
    if (*binormalCode != ZQR_SUCCESS) binormal[0] = binormal[1] = binormal[2] = 0;
}

ZQR_HANDLE zqcUvListOf(ZQCModelSets* sets, int32_t layer) {
    // The flat shape has one UV list for every layer, so the layer number is ignored here, even
    // one that would be out of range for sets.
    if (!Sets()) return sets->uvs;
    if (layer < 0 || layer >= Count(&sets->uvs)) return ZQR_HANDLE{};
    return Link(&sets->uvs, layer, ZQM_UV);
}

bool zqcReadCornerTangentIds(ZQR_HANDLE* corners, int32_t corner, int32_t* tangent, int32_t* binormal) {
    ZQR_HANDLE layers = Link(corners, corner, ZQM_TANGENTSPACELAYER);
    // Only the corner's first layer is looked at; a corner whose layer list is missing or empty
    // has no ids.
    if (Count(&layers) <= 0) return false;
    if (!Sets()) {
        if (zqGetValueSint32(&layers, 0, ZQM_TANGENTSPACE, tangent) != ZQR_SUCCESS) return false;
        *binormal = *tangent;
        return true;
    }
    // The tangent id may already be written when the binormal read fails, so both outputs count
    // only when the result is true.
    return zqGetValueSint32(&layers, 0, ZQM_TANGENT, tangent) == ZQR_SUCCESS &&
           zqGetValueSint32(&layers, 0, ZQM_BINORMAL, binormal) == ZQR_SUCCESS;
}

bool zqcReadCornerColourId(ZQR_HANDLE* corners, int32_t corner, bool specular, int32_t* id) {
    if (!Sets())
        return zqGetValueSint32(corners, corner, specular ? ZQM_SPECULAR : ZQM_DIFFUSE, id) == ZQR_SUCCESS;
    // One layer per colour set: 0 diffuse, 1 specular.
    ZQR_HANDLE layers = Link(corners, corner, ZQM_VERTEXCOLORLAYER);
    const int32_t at = specular ? 1 : 0;
    // The count is checked before the layer is read. With a single layer, diffuse passes as 0 < 1
    // and specular fails as 1 < 1, which means the corner has no specular id.
    return at < Count(&layers) && zqGetValueSint32(&layers, at, ZQM_VALUE, id) == ZQR_SUCCESS;
}

namespace {

// A link that must hold something; errors are dropped (absence is no failure).
bool Present(ZQR_HANDLE* h, int32_t index, uint32_t member, ZQR_HANDLE* out) {
    *out = Link(h, index, member);
    zqSysClearError();
    return zqIsValidHandle(out) != 0;
}

}  // namespace

// The output is emptied before the sets are searched, so a false return in that shape does not
// leave an earlier handle in it.
bool zqcReadColourList(ZQR_HANDLE* owner, int32_t index, bool specular, ZQR_HANDLE* out) {
    if (!Sets()) return Present(owner, index, specular ? ZQM_SPECULAR : ZQM_DIFFUSE, out);
    ZQR_HANDLE colourSets{};
    *out = ZQR_HANDLE{};
    const int32_t at = specular ? 1 : 0;
    return Present(owner, index, ZQM_VERTEXCOLOR, &colourSets) && at < Count(&colourSets) &&
           Present(&colourSets, at, ZQM_COLOR, out);
}

bool zqcReadUvList(ZQR_HANDLE* owner, int32_t index, int32_t layer, ZQR_HANDLE* out) {
    if (!Sets()) return Present(owner, index, ZQM_UV, out);
    ZQR_HANDLE uvSets{};
    *out = ZQR_HANDLE{};
    // The layer is tested from below first and from above only once the sets are known. With two
    // sets, layer 1 passes and layer 2 gives false with an empty output.
    return layer >= 0 && Present(owner, index, ZQM_TEXCOORD, &uvSets) && layer < Count(&uvSets) &&
           Present(&uvSets, layer, ZQM_UV, out);
}

bool zqcReadTangentLists(ZQR_HANDLE* owner, int32_t index, ZQR_HANDLE* tangents, ZQR_HANDLE* binormals) {
    if (!Sets()) {
        // The tangent handle is copied to the binormals even when nothing was found, so both
        // outputs are then equally empty.
        const bool found = Present(owner, index, ZQM_TANGENTSPACE, tangents);
        *binormals = *tangents;
        return found;
    }
    ZQR_HANDLE spaces{};
    *tangents = *binormals = ZQR_HANDLE{};
    if (!Present(owner, index, ZQM_TANGENTSPACE, &spaces) || Count(&spaces) <= 0) return false;
    // The result of the binormal lookup is ignored on purpose of the return value: a space with
    // tangents but no binormals still gives true, with an empty binormal list.
    Present(&spaces, 0, ZQM_BINORMAL, binormals);
    return Present(&spaces, 0, ZQM_TANGENT, tangents);
}

void zqcReadTangentEntry(ZQR_HANDLE* tangents, ZQR_HANDLE* binormals, int32_t i, KXC_FLOAT3* tangent,
                         KXC_FLOAT3* binormal) {
    const uint32_t tangentMember = Sets() ? ZQM_VALUE : ZQM_TANGENT;
    const uint32_t binormalMember = Sets() ? ZQM_VALUE : ZQM_BINORMAL;
    zqGetValueFloatX3(tangents, i, tangentMember, &tangent->x, &tangent->y, &tangent->z);
    // The binormal pointer may be null when the caller wants the tangent alone. The count check
    // covers a binormal list that is empty or shorter than the tangent list; the tangent index
    // itself is not checked here.
    if (binormal && i < Count(binormals))
        zqGetValueFloatX3(binormals, i, binormalMember, &binormal->x, &binormal->y, &binormal->z);
}
