// Rebuilds a 0.90 scene in generation 1, item by item through both C
// interfaces. Object chains and node trees are walked with loops; a 0.90
// getter that fails leaves its member out (or zero), never the upgrade.
// Values are set through the reader's setters, which resolve a member once
// and then answer as the C functions do.
#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "link_batch.h"
#include "reader.h"
#include "upgrade_api.h"
#include "upgrade_ids.h"
#include "zqr.h"
#include "zqrupgrade.h"

namespace {

using H90 = ZQR090_HANDLE;

enum class Form : uint8_t { kString, kBool, kInt, kUnsigned, kFloat, kFloat2, kFloat3, kFloat4, kFloat4Rotated, kEnum };

// Generation-1 member <- 0.90 member.
struct Row {
    Form form;
    uint32_t to;
    uint32_t from;
};

template <size_t N>
constexpr size_t Count(const Row (&)[N]) {
    return N;
}

constexpr Row kSceneRows[] = {
    {Form::kString, ZQM_DEVELOPERNAME, 0x1002}, {Form::kString, ZQM_TOOLNAME, 0x1003},
    {Form::kString, ZQM_TOOLVERSION, 0x1004},   {Form::kString, ZQM_NAME, 0x1005},
    {Form::kFloat, ZQM_STARTFRAME, 0x100C},     {Form::kFloat, ZQM_ENDFRAME, 0x100D},
    {Form::kFloat, ZQM_FRAMERATE, 0x100E},      {Form::kEnum, ZQM_COORDINATESTYPE, 0x1011},
    {Form::kFloat3, ZQM_COORDINATESBASE, 0x1012},
};
constexpr Row kObjectRows[] = {
    {Form::kInt, ZQM_ID, 0x2001}, {Form::kString, ZQM_NAME, 0x2002}, {Form::kEnum, ZQM_SCALEINHERITTYPE, 0x2016}};
constexpr Row kNodeRows[] = {
    {Form::kInt, ZQM_ID, 0x3001},
    {Form::kString, ZQM_NAME, 0x3002},
    {Form::kEnum, ZQM_ROTATIONTYPE, 0x3008},
    {Form::kFloat3, ZQM_TRANSLATION, 0x300A},
    {Form::kFloat3, ZQM_ROTATION, 0x300B},
    {Form::kFloat3, ZQM_SCALE, 0x300D},
    {Form::kFloat3, ZQM_INITTRANSLATION, 0x300F},
    {Form::kFloat3, ZQM_INITROTATION, 0x3010},
    {Form::kFloat3, ZQM_INITSCALE, 0x3012},
    {Form::kFloat4, ZQM_QUATERNION, 0x300C},
    {Form::kFloat4, ZQM_INITQUATERNION, 0x3011},
    {Form::kInt, ZQM_ENVREFNODE, 0x301F},
    {Form::kBool, ZQM_PARENTINHERITTX, 0x3021},
    {Form::kBool, ZQM_PARENTINHERITTY, 0x3022},
    {Form::kBool, ZQM_PARENTINHERITTZ, 0x3023},
    {Form::kBool, ZQM_PARENTINHERITRX, 0x3024},
    {Form::kBool, ZQM_PARENTINHERITRY, 0x3025},
    {Form::kBool, ZQM_PARENTINHERITRZ, 0x3026},
    {Form::kBool, ZQM_PARENTINHERITSX, 0x3027},
    {Form::kBool, ZQM_PARENTINHERITSY, 0x3028},
    {Form::kBool, ZQM_PARENTINHERITSZ, 0x3029},
    {Form::kFloat3, ZQM_ROTATIONPIVOT, 0x301B},
    {Form::kFloat3, ZQM_SCALEPIVOT, 0x301C},
    {Form::kFloat3, ZQM_PIVOTPOSITION, 0x301D},
    {Form::kFloat3, ZQM_PIVOTROTATION, 0x301E},
    {Form::kBool, ZQM_ROTATIONRESET, 0x3020},
};
constexpr Row kModelRows[] = {{Form::kInt, ZQM_ID, 0x4001}};
constexpr Row kPolygonRows[] = {
    {Form::kInt, ZQM_ID, 0x6001}, {Form::kInt, ZQM_NORMAL, 0x600A}, {Form::kEnum, ZQM_TYPE, 0x6005}};
constexpr Row kPolyVertexRows[] = {{Form::kInt, ZQM_VERTEX, 0x7001},
                                   {Form::kInt, ZQM_NORMAL, 0x7007},
                                   {Form::kInt, ZQM_DIFFUSE, 0x7008},
                                   {Form::kInt, ZQM_SPECULAR, 0x7009}};
constexpr Row kUVLayerRows[] = {{Form::kInt, ZQM_UV, 0x35001}};
constexpr Row kVertexRows[] = {{Form::kInt, ZQM_ID, 0x10001}, {Form::kFloat3, ZQM_POSITION, 0x10002}};
constexpr Row kEnvWeightRows[] = {{Form::kInt, ZQM_NODE, 0x11001}, {Form::kFloat, ZQM_WEIGHT, 0x11002}};
constexpr Row kUVRows[] = {{Form::kInt, ZQM_ID, 0x37001}, {Form::kFloat2, ZQM_VALUE, 0x37002}};
constexpr Row kVector3Rows[] = {{Form::kInt, ZQM_ID, 0x38001}, {Form::kFloat3, ZQM_VALUE, 0x38002}};
constexpr Row kVector4Rows[] = {{Form::kInt, ZQM_ID, 0x40001}, {Form::kFloat4Rotated, ZQM_VALUE, 0x40002}};
constexpr Row kMaterialRows[] = {
    {Form::kString, ZQM_NAME, 0x12002},          {Form::kEnum, ZQM_SHADINGTYPE, 0x12005},
    {Form::kFloat3, ZQM_DIFFUSE, 0x12007},       {Form::kFloat3, ZQM_AMBIENT, 0x12006},
    {Form::kFloat3, ZQM_SPECULAR, 0x12008},      {Form::kFloat, ZQM_SPECULARLEVEL, 0x12017},
    {Form::kFloat, ZQM_SPECULARGLOSSINESS, 0x12019}, {Form::kFloat, ZQM_TRANSPARENCY, 0x1200A},
    {Form::kFloat, ZQM_REFLECTION, 0x12010},     {Form::kFloat, ZQM_REFRACTION, 0x12011},
    {Form::kBool, ZQM_FLAT, 0x12016},            {Form::kBool, ZQM_DOUBLESIDE, 0x1200B},
    {Form::kBool, ZQM_WIRE, 0x1200C},            {Form::kBool, ZQM_IGNORELIGHT, 0x1200D},
};
constexpr Row kClusterRows[] = {{Form::kEnum, ZQM_VERTEXCOLOR, 0x12018}};
constexpr Row kTextureRows[] = {
    {Form::kInt, ZQM_ID, 0x13001},          {Form::kString, ZQM_NAME, 0x13002},
    {Form::kEnum, ZQM_TYPE, 0x13005},       {Form::kInt, ZQM_PICTURE, 0x13006},
    {Form::kInt, ZQM_PICTURETYPE, 0x13007}, {Form::kInt, ZQM_UV, 0x1301E},
    {Form::kEnum, ZQM_MAPPINGMETHOD, 0x13009}, {Form::kEnum, ZQM_UVDIRECTION, 0x1300A},
    {Form::kEnum, ZQM_CLAMPTYPE, 0x13011},  {Form::kFloat, ZQM_UOFFSET, 0x13017},
    {Form::kFloat, ZQM_VOFFSET, 0x13018},   {Form::kFloat, ZQM_UREPEAT, 0x13013},
    {Form::kFloat, ZQM_VREPEAT, 0x13014},   {Form::kFloat, ZQM_USCALE, 0x13015},
    {Form::kFloat, ZQM_VSCALE, 0x13016},    {Form::kFloat, ZQM_UMINCROP, 0x1300B},
    {Form::kFloat, ZQM_VMINCROP, 0x1300C},  {Form::kFloat, ZQM_UMAXCROP, 0x1300D},
    {Form::kFloat, ZQM_VMAXCROP, 0x1300E},  {Form::kFloat, ZQM_BLEND, 0x13012},
    {Form::kBool, ZQM_UALTERNATE, 0x1300F}, {Form::kBool, ZQM_VALTERNATE, 0x13010},
};
constexpr Row kPictureRows[] = {{Form::kInt, ZQM_ID, 0x19001},     {Form::kString, ZQM_FILENAME, 0x19002},
                                {Form::kInt, ZQM_WIDTH, 0x19004},  {Form::kInt, ZQM_HEIGHT, 0x19005},
                                {Form::kInt, ZQM_DEPTH, 0x19006},  {Form::kEnum, ZQM_ALPHATYPE, 0x19007}};
constexpr Row kInstanceRows[] = {{Form::kInt, ZQM_ID, 0x15001}, {Form::kString, ZQM_SOURCENODENAME, 0x15002}};
constexpr Row kBoneRows[] = {{Form::kInt, ZQM_ID, 0x16001}};
constexpr Row kCameraRows[] = {
    {Form::kInt, ZQM_ID, 0x17001},           {Form::kEnum, ZQM_TYPE, 0x17002},
    {Form::kFloat3, ZQM_TARGET, 0x17003},    {Form::kFloat3, ZQM_UPTARGET, 0x1700A},
    {Form::kFloat, ZQM_ROLL, 0x17004},       {Form::kFloat, ZQM_ANGLE, 0x17005},
    {Form::kFloat, ZQM_NEARZ, 0x17006},      {Form::kFloat, ZQM_FARZ, 0x17007},
    {Form::kFloat, ZQM_IMAGEASPECT, 0x1700B},
};
constexpr Row kLightRows[] = {
    {Form::kInt, ZQM_ID, 0x18001},
    {Form::kEnum, ZQM_TYPE, 0x18002},
    {Form::kEnum, ZQM_VECTORTYPE, 0x18010},
    {Form::kFloat4Rotated, ZQM_COLOR, 0x18003},
    {Form::kFloat3, ZQM_VECTOR, 0x18011},
    {Form::kFloat3, ZQM_TARGET, 0x18004},
    {Form::kFloat, ZQM_OUTERANGLE, 0x18005},
    {Form::kFloat, ZQM_INNERANGLE, 0x18006},
    {Form::kFloat, ZQM_OUTERRANGE, 0x18007},
    {Form::kFloat, ZQM_INNERRANGE, 0x18008},
    {Form::kFloat, ZQM_NEARRANGE_START, 0x18009},
    {Form::kFloat, ZQM_NEARRANGE_END, 0x1800A},
    {Form::kFloat, ZQM_FARRANGE_START, 0x1800B},
    {Form::kFloat, ZQM_FARRANGE_END, 0x1800C},
    {Form::kFloat, ZQM_INTENSITY, 0x1800D},
};
constexpr Row kChainRootRows[] = {{Form::kInt, ZQM_ID, 0x41001}, {Form::kBool, ZQM_IK, 0x41002}};
constexpr Row kChainRows[] = {{Form::kInt, ZQM_NODE, 0x42001}};
constexpr Row kSIBoneRows[] = {
    {Form::kInt, ZQM_ID, 0x43001}, {Form::kFloat, ZQM_LENGTH, 0x43002}, {Form::kFloat3, ZQM_PREFERANGLE, 0x43003}};
constexpr Row kEffectorRows[] = {{Form::kInt, ZQM_ID, 0x44001}};
constexpr Row kShapeKeyRows[] = {{Form::kFloat, ZQM_FRAME, 0x22001},      {Form::kBool, ZQM_USEPOSITION, 0x22009},
                                 {Form::kBool, ZQM_USENORMAL, 0x2200A},   {Form::kBool, ZQM_USEVTXCOLOR, 0x2200B},
                                 {Form::kBool, ZQM_USEUV, 0x2200C}};
constexpr Row kMorphTargetRows[] = {{Form::kString, ZQM_NAME, 0x3100D},    {Form::kBool, ZQM_USEPOSITION, 0x31009},
                                    {Form::kBool, ZQM_USENORMAL, 0x3100A}, {Form::kBool, ZQM_USEVTXCOLOR, 0x3100B},
                                    {Form::kBool, ZQM_USEUV, 0x3100C}};

// Key lists by their 0.90 key type.
constexpr Row kFloatKeyRows[] = {{Form::kFloat, ZQM_FRAME, 0x100001}, {Form::kFloat, ZQM_KEY, 0x100002}};
constexpr Row kQuaternionKeyRows[] = {{Form::kFloat, ZQM_FRAME, 0x102001}, {Form::kFloat4, ZQM_KEY, 0x102002}};
constexpr Row kIDKeyRows[] = {{Form::kFloat, ZQM_FRAME, 0x103001}, {Form::kInt, ZQM_ID, 0x103002}};
constexpr Row kTypicalKeyRows[] = {{Form::kFloat, ZQM_FRAME, 0x105001},
                                   {Form::kFloat, ZQM_KEY, 0x105003},
                                   {Form::kInt, ZQM_TYPE, 0x105002},
                                   {Form::kFloat3, ZQM_INPARAM, 0x105004},
                                   {Form::kFloat3, ZQM_OUTPARAM, 0x105005}};
constexpr Row kUIDKeyRows[] = {{Form::kFloat, ZQM_FRAME, 0x106001}, {Form::kUnsigned, ZQM_ID, 0x106002}};
constexpr Row kTypicalUIDKeyRows[] = {
    {Form::kFloat, ZQM_FRAME, 0x107001}, {Form::kUnsigned, ZQM_ID, 0x107003}, {Form::kInt, ZQM_TYPE, 0x107002}};
constexpr Row kItemIDKeyRows[] = {
    {Form::kFloat, ZQM_FRAME, 0x104001}, {Form::kInt, ZQM_OBJECT, 0x104002}, {Form::kInt, ZQM_ITEM, 0x104003}};

struct KeyKind {
    int32_t from;
    int32_t to;
    const Row* rows;
    size_t rowCount;
};
constexpr KeyKind kKeyKinds[] = {
    {0x100000, 0x100000, kFloatKeyRows, Count(kFloatKeyRows)},
    {0x102000, 0x101000, kQuaternionKeyRows, Count(kQuaternionKeyRows)},
    {0x103000, 0x102000, kIDKeyRows, Count(kIDKeyRows)},
    {0x105000, 0x104000, kTypicalKeyRows, Count(kTypicalKeyRows)},
    {0x106000, 0x105000, kUIDKeyRows, Count(kUIDKeyRows)},
    {0x107000, 0x106000, kTypicalUIDKeyRows, Count(kTypicalUIDKeyRows)},
};

// A node's item, by the 0.90 item type of the node.
struct ItemKind {
    int32_t from;
    int32_t to;
    const Row* rows;
    size_t rowCount;
};
constexpr ItemKind kItemKinds[] = {
    {0x15000, 0x11000, kInstanceRows, Count(kInstanceRows)},
    {0x16000, 0x12000, kBoneRows, Count(kBoneRows)},
    {0x17000, 0x13000, kCameraRows, Count(kCameraRows)},
    {0x18000, 0x15000, kLightRows, Count(kLightRows)},
    {0x41000, 0x29000, kChainRootRows, Count(kChainRootRows)},
    {0x43000, 0x31000, kSIBoneRows, Count(kSIBoneRows)},
    {0x44000, 0x32000, kEffectorRows, Count(kEffectorRows)},
};

// A channel of key lists: handle, key type and count members of the 0.90
// item, and the generation-1 member they become.
struct Channel {
    uint32_t to;
    uint32_t handle;
    uint32_t type;
    uint32_t count;
};

class Upgrader {
public:
    explicit Upgrader(const Zqr090Api& api) : z_(api) {}

    void Scene(ZQR_HANDLE* scene, H90* h) {
        if (zqCreateHandle(scene, 1, 0x1000)) return;
        Rows(scene, 0, h, 0, kSceneRows, Count(kSceneRows));
        ZQR_HANDLE changes;
        if (FixedKeyList(h, 0, 0x100B, 0x104000, 0x100A, &changes, true)) Link(scene, 0, ZQM_CAMERACHANGE, &changes);
        H90 first;
        if (Handle(h, 0, 0x1007, &first)) Objects(scene, first);
    }

private:
    // ---- 0.90 getters -------------------------------------------------------

    bool Null(H90* h) const { return z_.isNullHandle(h) != 0; }

    // Getters fill every component of a member; four is the most any has.
    bool Int(H90* h, int32_t i, uint32_t m, int32_t* out) const {
        int32_t v[4] = {};
        const bool ok = z_.getSint32(h, i, m, v) == 0;
        *out = ok ? v[0] : 0;
        return ok;
    }

    // The first handle of a link member, when it refers to an item.
    bool Handle(H90* h, int32_t i, uint32_t m, H90* out) const {
        H90 v[4] = {};
        if (z_.getHandle(h, i, m, v) != 0 || Null(&v[0])) return false;
        *out = v[0];
        return true;
    }

    // A list's length as its count member says, never beyond the elements
    // the library holds for it (a chained list knows its own length).
    static int32_t Length(const H90& list, int32_t declared) { return std::min(declared, list.count); }

    // ---- member copies ------------------------------------------------------

    // A row table's setters for one generation-1 item type, resolved when
    // the table first meets that type: every element of a list takes the
    // same rows. Direct-mapped by table; a collision only resolves again.
    static constexpr size_t kMostRows = 32, kSetterSlots = 64;
    struct TableSetters {
        const Row* rows = nullptr;
        int32_t type = 0;
        ZQR_MEMBER_SETTER set[kMostRows];
    };

    static int32_t SetterFunction(Form form) {
        switch (form) {
        case Form::kBool: return ZQ_SET_BOOL;
        case Form::kInt: case Form::kEnum: return ZQ_SET_SINT32;
        case Form::kUnsigned: return ZQ_SET_UINT32;
        case Form::kFloat: return ZQ_SET_FLOAT;
        case Form::kFloat2: return ZQ_SET_FLOATX2;
        case Form::kFloat3: return ZQ_SET_FLOATX3;
        case Form::kFloat4: case Form::kFloat4Rotated: return ZQ_SET_FLOATX4;
        case Form::kString: break;
        }
        return ZQ_SET_VALUE;
    }

    const ZQR_MEMBER_SETTER* SettersOf(const Row* rows, size_t n, int32_t type) {
        TableSetters& t = setters_[(reinterpret_cast<uintptr_t>(rows) / sizeof(Row)) % kSetterSlots];
        if (t.rows != rows || t.type != type) {
            for (size_t r = 0; r < n; ++r) zqResolveMemberSetter(type, rows[r].to, SetterFunction(rows[r].form), &t.set[r]);
            t.rows = rows;
            t.type = type;
        }
        return t.set;
    }

    // As Copy of each row, with the setters resolved once for the handle's type.
    void Rows(ZQR_HANDLE* to, int32_t ti, H90* from, int32_t fi, const Row* rows, size_t n) {
        if (n > kMostRows) {
            for (size_t r = 0; r < n; ++r) Copy(to, ti, from, fi, rows[r]);
            return;
        }
        const ZQR_MEMBER_SETTER* set = SettersOf(rows, n, zqGetHandleType(to));
        for (size_t r = 0; r < n; ++r) Copy(to, ti, from, fi, rows[r], &set[r]);
    }

    // Sets through `setter` when given, else as zqFileSet does.
    static int Set(ZQR_HANDLE* to, int32_t ti, uint32_t member, const ZQR_MEMBER_SETTER* setter, int32_t function,
                   void* value) {
        return setter ? zqSetResolvedMemberOfType(setter, to, ti, value) : zqFileSet(to, ti, member, function, value);
    }

    void Copy(ZQR_HANDLE* to, int32_t ti, H90* from, int32_t fi, const Row& row,
              const ZQR_MEMBER_SETTER* setter = nullptr) const {
        switch (row.form) {
        case Form::kString: {
            int32_t length = 0;
            if (z_.getNbString(from, fi, row.from, &length) != 0 || length <= 0) return;
            std::string text(static_cast<size_t>(length) + 1, '\0');
            if (z_.getString(from, fi, row.from, text.data()) != 0) return;
            zqSetValueString(to, ti, row.to, text.c_str());
            return;
        }
        case Form::kBool: {
            int32_t v[4] = {};
            const bool ok = z_.getBool(from, fi, row.from, v) == 0;
            int32_t b = ok ? v[0] : 0;
            Set(to, ti, row.to, setter, ZQ_SET_BOOL, &b);
            return;
        }
        case Form::kInt: {
            int32_t v;
            Int(from, fi, row.from, &v);
            Set(to, ti, row.to, setter, ZQ_SET_SINT32, &v);
            return;
        }
        case Form::kEnum: {
            int32_t v;
            if (Int(from, fi, row.from, &v)) Set(to, ti, row.to, setter, ZQ_SET_SINT32, &v);
            return;
        }
        case Form::kUnsigned: {
            uint32_t v[4] = {};
            const bool ok = z_.getUint32X(from, fi, row.from, v) == 0;
            uint32_t u = ok ? v[0] : 0;
            Set(to, ti, row.to, setter, ZQ_SET_UINT32, &u);
            return;
        }
        case Form::kFloat: {
            float v[4] = {};
            const bool ok = z_.getFloat(from, fi, row.from, v) == 0;
            float f = ok ? v[0] : 0.0f;
            Set(to, ti, row.to, setter, ZQ_SET_FLOAT, &f);
            return;
        }
        case Form::kFloat2: {
            float x = 0, y = 0;
            if (z_.getFloatX2(from, fi, row.from, &x, &y) != 0) x = y = 0;
            float v[2] = {x, y};
            Set(to, ti, row.to, setter, ZQ_SET_FLOATX2, v);
            return;
        }
        case Form::kFloat3: {
            float x = 0, y = 0, z = 0;
            if (z_.getFloatX3(from, fi, row.from, &x, &y, &z) != 0) x = y = z = 0;
            float v[3] = {x, y, z};
            Set(to, ti, row.to, setter, ZQ_SET_FLOATX3, v);
            return;
        }
        case Form::kFloat4:
        case Form::kFloat4Rotated: {
            float a = 0, b = 0, c = 0, d = 0;
            if (z_.getFloatX4(from, fi, row.from, &a, &b, &c, &d) != 0) a = b = c = d = 0;
            float v[4] = {a, b, c, d};
            if (row.form == Form::kFloat4Rotated) v[0] = b, v[1] = c, v[2] = d, v[3] = a;
            Set(to, ti, row.to, setter, ZQ_SET_FLOATX4, v);
            return;
        }
        }
    }

    // Links a list made here; one the owner refuses is not left behind.
    static bool Link(ZQR_HANDLE* to, int32_t ti, uint32_t member, ZQR_HANDLE* list) {
        if (zqFileSetHandle(to, ti, member, list) == 0) return true;
        zqDeleteHandle(list);
        return false;
    }

    // ---- lists ----------------------------------------------------------------

    // A child list reached through a count and a handle member: a new list of
    // `type` whose elements `each` fills, in *out.
    template <class Each>
    bool List(H90* from, int32_t fi, uint32_t countMember, uint32_t handleMember, int32_t type, ZQR_HANDLE* out,
              Each each) {
        int32_t count;
        if (!Int(from, fi, countMember, &count) || count <= 0) return false;
        H90 list;
        if (!Handle(from, fi, handleMember, &list)) return false;
        const int32_t n = Length(list, count);
        if (n <= 0 || zqCreateHandle(out, n, type) != 0) return false;
        for (int32_t e = 0; e < n; ++e) each(out, e, &list, e);
        return true;
    }

    template <class Each>
    void ChildList(ZQR_HANDLE* to, int32_t ti, uint32_t member, int32_t type, H90* from, int32_t fi,
                   uint32_t countMember, uint32_t handleMember, Each each) {
        ZQR_HANDLE list;
        if (List(from, fi, countMember, handleMember, type, &list, each)) Link(to, ti, member, &list);
    }

    void RowList(ZQR_HANDLE* to, int32_t ti, uint32_t member, int32_t type, H90* from, int32_t fi,
                 uint32_t countMember, uint32_t handleMember, const Row* rows, size_t n) {
        ChildList(to, ti, member, type, from, fi, countMember, handleMember,
                  [&](ZQR_HANDLE* t, int32_t e, H90* f, int32_t fe) { Rows(t, e, f, fe, rows, n); });
    }

    // Vertex, normal, colour and UV lists of models, shape keys and morph targets.
    void UVs(ZQR_HANDLE* to, int32_t ti, uint32_t member, H90* from, int32_t fi, uint32_t c, uint32_t h) {
        RowList(to, ti, member, 0x200000, from, fi, c, h, kUVRows, Count(kUVRows));
    }
    void Vectors3(ZQR_HANDLE* to, int32_t ti, uint32_t member, H90* from, int32_t fi, uint32_t c, uint32_t h) {
        RowList(to, ti, member, 0x201000, from, fi, c, h, kVector3Rows, Count(kVector3Rows));
    }
    void Vectors4(ZQR_HANDLE* to, int32_t ti, uint32_t member, H90* from, int32_t fi, uint32_t c, uint32_t h) {
        RowList(to, ti, member, 0x202000, from, fi, c, h, kVector4Rows, Count(kVector4Rows));
    }

    // ---- key lists ------------------------------------------------------------

    // A key list of `count` keys of the 0.90 `keyType`; none for a count of
    // 0 or less or a key type without a counterpart.
    bool Keys(H90* list, int32_t keyType, int32_t count, ZQR_HANDLE* out, bool itemIDs = false) {
        const Row* rows = kItemIDKeyRows;
        size_t rowCount = Count(kItemIDKeyRows);
        int32_t type = 0x103000;
        if (!itemIDs) {
            const KeyKind* kind = nullptr;
            for (const KeyKind& k : kKeyKinds)
                if (k.from == keyType) kind = &k;
            if (!kind) return false;
            rows = kind->rows;
            rowCount = kind->rowCount;
            type = kind->to;
        }
        if (count <= 0 || Null(list)) return false;
        const int32_t n = Length(*list, count);
        if (n <= 0 || zqCreateHandle(out, n, type) != 0) return false;
        for (int32_t e = 0; e < n; ++e) Rows(out, e, list, e, rows, rowCount);
        return true;
    }

    // One key list given by its handle and count members, of the 0.90 key
    // type `keyType` (or of ItemIDKeys).
    bool FixedKeyList(H90* from, int32_t fi, uint32_t handleMember, int32_t keyType, uint32_t countMember,
                      ZQR_HANDLE* out, bool itemIDs = false) {
        int32_t count;
        if (!Int(from, fi, countMember, &count) || count <= 0) return false;
        H90 list;
        if (!Handle(from, fi, handleMember, &list)) return false;
        return Keys(&list, keyType, count, out, itemIDs);
    }

    // One key list given by handle, key type and count members.
    bool zqUpgradeCopyKeyList(H90* from, int32_t fi, const Channel& c, ZQR_HANDLE* out) {
        int32_t type;
        if (!Int(from, fi, c.type, &type)) return false;
        return FixedKeyList(from, fi, c.handle, type, c.count, out);
    }

    // Three or four key lists of one member (per axis or colour component).
    // Components without keys get an empty handle; false when none has keys.
    bool CopyKeyLists(H90* from, int32_t fi, const Channel& c, int axes, ZQR_HANDLE* out) {
        int32_t types[4] = {}, counts[4] = {};
        H90 lists[4] = {};
        for (int a = 0; a < 4; ++a) zqInitHandle(&out[a], 0);
        bool ok;
        if (axes == 3) {
            ok = z_.getSint32X3(from, fi, c.type, &types[0], &types[1], &types[2]) == 0 &&
                 z_.getSint32X3(from, fi, c.count, &counts[0], &counts[1], &counts[2]) == 0 &&
                 z_.getHandleX3(from, fi, c.handle, lists) == 0;
        } else {
            ok = z_.getSint32X4(from, fi, c.type, types) == 0 && z_.getSint32X4(from, fi, c.count, counts) == 0 &&
                 z_.getHandleX4(from, fi, c.handle, lists) == 0;
        }
        if (!ok) return false;
        bool any = false;
        for (int a = 0; a < axes; ++a) any |= Keys(&lists[a], types[a], counts[a], &out[a]);
        return any;
    }

    bool zqUpgradeCopyKeyLists3(H90* from, int32_t fi, const Channel& c, ZQR_HANDLE* out) {
        return CopyKeyLists(from, fi, c, 3, out);
    }
    bool zqUpgradeCopyKeyLists4(H90* from, int32_t fi, const Channel& c, ZQR_HANDLE* out) {
        return CopyKeyLists(from, fi, c, 4, out);
    }

    static bool LinkLists(ZQR_HANDLE* to, int32_t ti, uint32_t member, ZQR_HANDLE* lists, int axes) {
        const int rc = axes == 3 ? zqSetValueDataHandleX3(to, ti, member, lists)
                                 : zqSetValueDataHandleX4(to, ti, member, lists);
        if (rc == 0) return true;
        for (int a = 0; a < axes; ++a)
            if (!zqIsNullHandle(&lists[a])) zqDeleteHandle(&lists[a]);
        return false;
    }

    // Channels of one key list (axes 1) or of three, onto an existing item;
    // true when any was made.
    bool Channels(ZQR_HANDLE* to, H90* from, int32_t fi, const Channel* channels, size_t n, int axes) {
        bool any = false;
        for (size_t i = 0; i < n; ++i) {
            if (axes == 1) {
                ZQR_HANDLE list;
                if (zqUpgradeCopyKeyList(from, fi, channels[i], &list)) any |= Link(to, 0, channels[i].to, &list);
            } else {
                ZQR_HANDLE lists[4];
                if (zqUpgradeCopyKeyLists3(from, fi, channels[i], lists))
                    any |= LinkLists(to, 0, channels[i].to, lists, 3);
            }
        }
        return any;
    }

    // ---- objects and nodes ------------------------------------------------------

    void Objects(ZQR_HANDLE* scene, H90 object) {
        LinkBatch links(ZQM_NEXT, ZQM_PREV);
        std::unordered_set<const void*> seen;
        ZQR_HANDLE previous;
        zqInitHandle(&previous, 0);
        for (bool first = true; seen.insert(object.data).second; first = false) {
            ZQR_HANDLE to;
            if (zqCreateHandle(&to, 1, 0x2000) != 0) break;
            Rows(&to, 0, &object, 0, kObjectRows, Count(kObjectRows));
            if (first) {
                if (!Link(scene, 0, ZQM_OBJECT, &to)) break;
            } else {
                links.Add(previous, to, ZQM_NEXT, ZQM_PREV);
                if (links.Full()) links.Flush();
            }
            Object(&to, &object);
            previous = to;
            H90 next;
            if (!Handle(&object, 0, 0x2012, &next)) break;
            object = next;
        }
        links.Flush();
    }

    void Object(ZQR_HANDLE* to, H90* from) {
        RowList(to, 0, ZQM_PICTURE, 0x16000, from, 0, 0x200F, 0x2010, kPictureRows, Count(kPictureRows));
        zqInitHandle(&materials_, 0);
        zqInitHandle(&clusters_, 0);
        materialCount_ = 0;
        materialIndex_.clear();
        ids_.Clear();
        H90 root;
        if (Handle(from, 0, 0x200B, &root)) {
            GatherMaterialIDs(root);
            ids_.Assign();
            Nodes(to, root);
        }
        if (materialCount_ > 0) {
            Link(to, 0, ZQM_MATERIAL, &materials_);
            Link(to, 0, ZQM_MATERIALCLUSTER, &clusters_);
        }
    }

    // Calls visit for each node of the tree in pre-order: the node, its
    // children, then its next sibling. A node met twice ends its branch.
    template <class Visit>
    void WalkNodes(H90 root, Visit visit) {
        std::vector<H90> pending;
        std::unordered_set<const void*> seen;
        H90 node = root;
        for (;;) {
            if (seen.insert(node.data).second) {
                visit(&node);
                H90 child, sibling;
                const bool hasChild = Handle(&node, 0, 0x3014, &child);
                if (Handle(&node, 0, 0x3015, &sibling)) pending.push_back(sibling);
                if (hasChild) {
                    node = child;
                    continue;
                }
            }
            if (pending.empty()) return;
            node = pending.back();
            pending.pop_back();
        }
    }

    // The material IDs of every model of the object, before any is converted:
    // whether they stay unique once qualified decides how all are numbered.
    void GatherMaterialIDs(H90 root) {
        WalkNodes(root, [&](H90* node) {
            int32_t type, nodeID, count;
            H90 model, list;
            if (!Int(node, 0, 0x3005, &type) || type != 0x4000 || !Handle(node, 0, 0x3006, &model)) return;
            Int(node, 0, 0x3001, &nodeID);
            if (!Int(&model, 0, 0x4006, &count) || count <= 0 || !Handle(&model, 0, 0x4007, &list)) return;
            const int32_t n = Length(list, count);
            for (int32_t e = 0; e < n; ++e) {
                int32_t id;
                Int(&list, e, 0x12001, &id);
                ids_.AddMaterial(nodeID, id);
            }
        });
    }

    // The same pre-order as WalkNodes, building the tree: a node's child is
    // linked as its child, a sibling as the sibling of the node it follows.
    void Nodes(ZQR_HANDLE* object, H90 root) {
        struct Pending {
            ZQR_HANDLE after;
            H90 sibling;
        };
        LinkBatch links(ZQM_SIBLING, ZQM_PRESIBLING);
        std::vector<Pending> pending;
        std::unordered_set<const void*> seen;
        ZQR_HANDLE to;
        if (!seen.insert(root.data).second || !Node(&root, &to)) return;
        if (!Link(object, 0, ZQM_NODE, &to)) return;
        H90 node = root;
        bool expand = true;  // false after a link back into the tree: that branch ends
        for (;;) {
            H90 child, sibling, next;
            const bool hasChild = expand && Handle(&node, 0, 0x3014, &child);
            const bool hasSibling = expand && Handle(&node, 0, 0x3015, &sibling);
            ZQR_HANDLE anchor = to;
            bool asChild = false;
            if (hasChild) {
                if (hasSibling) pending.push_back({to, sibling});
                next = child;
                asChild = true;
            } else if (hasSibling) {
                next = sibling;
            } else if (!pending.empty()) {
                anchor = pending.back().after;
                next = pending.back().sibling;
                pending.pop_back();
            } else {
                break;
            }
            if (!seen.insert(next.data).second) {
                expand = false;
                continue;
            }
            ZQR_HANDLE made;
            if (!Node(&next, &made)) break;
            if (asChild) links.Add(anchor, made, ZQM_CHILD, ZQM_PARENT);
            else links.Add(anchor, made, ZQM_SIBLING, ZQM_PRESIBLING);
            if (links.Full()) links.Flush();
            node = next;
            to = made;
            expand = true;
        }
        links.Flush();
    }

    // One node alone: its members, its item and its motion.
    bool Node(H90* from, ZQR_HANDLE* to) {
        if (zqCreateHandle(to, 1, 0x3000) != 0) return false;
        Int(from, 0, 0x3001, &nodeID_);
        Rows(to, 0, from, 0, kNodeRows, Count(kNodeRows));
        int32_t type;
        H90 item;
        if (Int(from, 0, 0x3005, &type) && Handle(from, 0, 0x3006, &item)) Item(to, type, &item);
        H90 motion;
        if (Handle(from, 0, 0x3017, &motion)) Motion(to, &motion);
        return true;
    }

    void Item(ZQR_HANDLE* node, int32_t type, H90* from) {
        ZQR_HANDLE item;
        if (type == 0x4000) {
            if (zqCreateHandle(&item, 1, 0x4000) != 0) return;
            Model(&item, from);
            Link(node, 0, ZQM_ITEM, &item);
            return;
        }
        for (const ItemKind& k : kItemKinds) {
            if (k.from != type) continue;
            if (zqCreateHandle(&item, 1, k.to) != 0) return;
            Rows(&item, 0, from, 0, k.rows, k.rowCount);
            if (type == 0x41000)
                RowList(&item, 0, ZQM_SICHAIN, 0x30000, from, 0, 0x41003, 0x41004, kChainRows, Count(kChainRows));
            Link(node, 0, ZQM_ITEM, &item);
            return;
        }
    }

    // ---- geometry and materials ----------------------------------------------------

    void Model(ZQR_HANDLE* to, H90* from) {
        Rows(to, 0, from, 0, kModelRows, Count(kModelRows));
        ChildList(to, 0, ZQM_POLYGON, 0x5000, from, 0, 0x4002, 0x4003,
                  [&](ZQR_HANDLE* t, int32_t e, H90* f, int32_t fe) { Polygon(t, e, f, fe); });
        ChildList(to, 0, ZQM_VERTEX, 0x7000, from, 0, 0x4004, 0x4005,
                  [&](ZQR_HANDLE* t, int32_t e, H90* f, int32_t fe) {
                      Rows(t, e, f, fe, kVertexRows, Count(kVertexRows));
                      RowList(t, e, ZQM_ENVWEIGHT, 0x8000, f, fe, 0x10004, 0x10005, kEnvWeightRows,
                              Count(kEnvWeightRows));
                  });
        Vectors3(to, 0, ZQM_NORMAL, from, 0, 0x400B, 0x400C);
        Vectors3(to, 0, ZQM_POLYNORMAL, from, 0, 0x400D, 0x400E);
        Vectors4(to, 0, ZQM_DIFFUSE, from, 0, 0x400F, 0x4010);
        Vectors4(to, 0, ZQM_SPECULAR, from, 0, 0x4011, 0x4012);
        UVs(to, 0, ZQM_UV, from, 0, 0x4013, 0x4014);
        Materials(from);
    }

    void Polygon(ZQR_HANDLE* to, int32_t e, H90* from, int32_t fe) {
        Rows(to, e, from, fe, kPolygonRows, Count(kPolygonRows));
        int32_t material;
        Int(from, fe, 0x6006, &material);
        zqFileSetSint32(to, e, ZQM_MATERIALCLUSTER, ids_.Reference(nodeID_, material));
        ChildList(to, e, ZQM_POLYVTX, 0x5001, from, fe, 0x6002, 0x6003,
                  [&](ZQR_HANDLE* t, int32_t v, H90* f, int32_t fv) {
                      Rows(t, v, f, fv, kPolyVertexRows, Count(kPolyVertexRows));
                      RowList(t, v, ZQM_UVLAYER, 0x28000, f, fv, 0x700A, 0x700B, kUVLayerRows, Count(kUVLayerRows));
                  });
    }

    // A model's materials join the object's material and cluster lists.
    void Materials(H90* model) {
        int32_t count;
        H90 list;
        if (!Int(model, 0, 0x4006, &count) || count <= 0 || !Handle(model, 0, 0x4007, &list)) return;
        const int32_t n = Length(list, count);
        ZQR_HANDLE materials, clusters;
        if (n <= 0 || zqCreateHandle(&materials, n, 0x9000) != 0) return;
        if (zqCreateHandle(&clusters, n, 0x107000) != 0) {
            zqDeleteHandle(&materials);
            return;
        }
        for (int32_t e = 0; e < n; ++e) {
            int32_t id0;
            Int(&list, e, 0x12001, &id0);
            const int32_t id = ids_.Material(nodeID_, id0);
            zqFileSetSint32(&materials, e, ZQM_ID, id);
            Rows(&materials, e, &list, e, kMaterialRows, Count(kMaterialRows));
            RowList(&materials, e, ZQM_TEXTURE, 0x10000, &list, e, 0x12012, 0x12013, kTextureRows,
                    Count(kTextureRows));
            zqFileSetSint32(&clusters, e, ZQM_ID, id);
            zqFileSetSint32(&clusters, e, ZQM_MATERIAL, id);
            Rows(&clusters, e, &list, e, kClusterRows, Count(kClusterRows));
            materialIndex_.emplace(id, materialCount_ + e);
        }
        if (materialCount_ == 0) {
            materials_ = materials;
            clusters_ = clusters;
        } else {
            zqAppendHandle(&materials_, &materials);
            zqAppendHandle(&clusters_, &clusters);
        }
        materialCount_ += n;
    }

    // ---- motions ---------------------------------------------------------------

    // The Motion exists only when one of its parts does.
    void Motion(ZQR_HANDLE* node, H90* from) {
        ZQR_HANDLE item, trs, user[3];
        zqInitHandle(&item, 0);
        const bool hasItem = ItemMotion(from, &item);
        const bool hasTrs = TrsMotion(from, &trs);
        static constexpr Channel kUser[] = {{ZQM_NODEUSER_FLOAT, 0x20013, 0x20011, 0x20012},
                                            {ZQM_NODEUSER_UID, 0x20016, 0x20014, 0x20015},
                                            {ZQM_DISPLAY, 0x20019, 0x20017, 0x20018}};
        bool hasUser[3];
        for (int i = 0; i < 3; ++i) hasUser[i] = zqUpgradeCopyKeyList(from, 0, kUser[i], &user[i]);
        if (!hasItem && !hasTrs && !hasUser[0] && !hasUser[1] && !hasUser[2]) return;
        ZQR_HANDLE motion;
        if (zqCreateHandle(&motion, 1, 0x18000) != 0) {
            if (hasItem) zqDeleteHandle(&item);
            if (hasTrs) zqDeleteHandle(&trs);
            for (int i = 0; i < 3; ++i)
                if (hasUser[i]) zqDeleteHandle(&user[i]);
            return;
        }
        if (hasItem) Link(&motion, 0, ZQM_ITEM, &item);
        if (hasTrs) Link(&motion, 0, ZQM_TRSMOTION, &trs);
        for (int i = 0; i < 3; ++i)
            if (hasUser[i]) Link(&motion, 0, kUser[i].to, &user[i]);
        Copy(&motion, 0, from, 0, {Form::kEnum, ZQM_ROTATIONTYPE, 0x20005});
        Link(node, 0, ZQM_MOTION, &motion);
    }

    bool TrsMotion(H90* from, ZQR_HANDLE* out) {
        int32_t counts[3][4] = {};
        int32_t quaternions = 0;
        for (int a = 0; a < 3; ++a) {
            static constexpr uint32_t kCounts[] = {0x20002, 0x20006, 0x2000B};
            z_.getSint32X3(from, 0, kCounts[a], &counts[a][0], &counts[a][1], &counts[a][2]);
        }
        Int(from, 0, 0x20008, &quaternions);
        bool any = quaternions != 0;
        for (auto& c : counts) any |= c[0] != 0 || c[1] != 0 || c[2] != 0;
        if (!any || zqCreateHandle(out, 1, 0x19000) != 0) return false;
        static constexpr Channel kAxes[] = {{ZQM_TRANSLATION, 0x20003, 0x20001, 0x20002},
                                            {ZQM_ROTATION, 0x20007, 0x20004, 0x20006},
                                            {ZQM_SCALE, 0x2000C, 0x2000A, 0x2000B}};
        Channels(out, from, 0, kAxes, 3, 3);
        ZQR_HANDLE keys;
        if (FixedKeyList(from, 0, 0x20009, 0x102000, 0x20008, &keys)) Link(out, 0, ZQM_QUATERNION, &keys);
        return true;
    }

    // The 0.90 library lets the item motion type name the node's item
    // instead (0x4000 for a model motion) and reads the motion all the same.
    bool ItemMotion(H90* motion, ZQR_HANDLE* out) {
        int32_t type;
        H90 from;
        if (!Int(motion, 0, 0x2000D, &type) || !Handle(motion, 0, 0x2000E, &from)) return false;
        switch (type) {
        case 0x21000: case 0x4000: return ModelMotion(&from, out);
        case 0x29000: case 0x17000: return CameraMotion(&from, out);
        case 0x30000: case 0x18000: return LightMotion(&from, out);
        default: return false;
        }
    }

    bool ModelMotion(H90* from, ZQR_HANDLE* out) {
        MaterialAnimations(from);
        int32_t shapeKeys = 0, morphTargets = 0;
        Int(from, 0, 0x21001, &shapeKeys);
        Int(from, 0, 0x2100C, &morphTargets);
        if ((shapeKeys == 0 && morphTargets == 0) || zqCreateHandle(out, 1, 0x21000) != 0) return false;
        ChildList(out, 0, ZQM_SHAPEKEY, 0x22000, from, 0, 0x21001, 0x21002,
                  [&](ZQR_HANDLE* t, int32_t e, H90* f, int32_t fe) {
                      Rows(t, e, f, fe, kShapeKeyRows, Count(kShapeKeyRows));
                      Vectors3(t, e, ZQM_VERTEX, f, fe, 0x2200D, 0x2200E);
                      Vectors3(t, e, ZQM_NORMAL, f, fe, 0x2200F, 0x22010);
                      Vectors4(t, e, ZQM_DIFFUSE, f, fe, 0x22011, 0x22012);
                      Vectors4(t, e, ZQM_SPECULAR, f, fe, 0x22013, 0x22014);
                      UVs(t, e, ZQM_UV, f, fe, 0x22015, 0x22016);
                  });
        ChildList(out, 0, ZQM_MORPHTARGET, 0x27000, from, 0, 0x2100C, 0x2100D,
                  [&](ZQR_HANDLE* t, int32_t e, H90* f, int32_t fe) {
                      Rows(t, e, f, fe, kMorphTargetRows, Count(kMorphTargetRows));
                      Vectors3(t, e, ZQM_VERTEX, f, fe, 0x31010, 0x31011);
                      Vectors3(t, e, ZQM_NORMAL, f, fe, 0x31012, 0x31013);
                      Vectors4(t, e, ZQM_DIFFUSE, f, fe, 0x31014, 0x31015);
                      Vectors4(t, e, ZQM_SPECULAR, f, fe, 0x31016, 0x31017);
                      UVs(t, e, ZQM_UV, f, fe, 0x31018, 0x31019);
                      ZQR_HANDLE weights;
                      if (zqUpgradeCopyKeyList(f, fe, {ZQM_WEIGHT, 0x31008, 0x31006, 0x31007}, &weights))
                          Link(t, e, ZQM_WEIGHT, &weights);
                  });
        return true;
    }

    bool CameraMotion(H90* from, ZQR_HANDLE* out) {
        if (zqCreateHandle(out, 1, 0x25000) != 0) return false;
        static constexpr Channel kAxes[] = {{ZQM_TARGET, 0x29003, 0x29001, 0x29002},
                                            {ZQM_UPTARGET, 0x2900E, 0x2900C, 0x2900D}};
        static constexpr Channel kSingle[] = {{ZQM_ROLL, 0x29006, 0x29004, 0x29005},
                                              {ZQM_ANGLE, 0x29009, 0x29007, 0x29008}};
        Channels(out, from, 0, kAxes, 2, 3);
        Channels(out, from, 0, kSingle, 2, 1);
        return true;
    }

    // The colour keys turn like the light's colour: 0.90 (a, b, c, d) is
    // generation-1 (b, c, d, a).
    bool LightMotion(H90* from, ZQR_HANDLE* out) {
        if (zqCreateHandle(out, 1, 0x26000) != 0) return false;
        ZQR_HANDLE colour[4];
        if (zqUpgradeCopyKeyLists4(from, 0, {ZQM_COLOR, 0x30003, 0x30001, 0x30002}, colour)) {
            ZQR_HANDLE turned[4] = {colour[1], colour[2], colour[3], colour[0]};
            LinkLists(out, 0, ZQM_COLOR, turned, 4);
        }
        static constexpr Channel kAxes[] = {{ZQM_TARGET, 0x30006, 0x30004, 0x30005}};
        Channels(out, from, 0, kAxes, 1, 3);
        Channel single[9];
        for (uint32_t i = 0; i < 8; ++i)
            single[i] = {ZQM_OUTERANGLE + i, 0x30009 + 3 * i, 0x30007 + 3 * i, 0x30008 + 3 * i};
        single[8] = {ZQM_INTENSITY, 0x30021, 0x3001F, 0x30020};
        Channels(out, from, 0, single, 9, 1);
        return true;
    }

    // Each animation goes to the object's material with the same qualified
    // ID; one whose material the object does not have is dropped.
    void MaterialAnimations(H90* modelMotion) {
        int32_t count;
        H90 list;
        if (!Int(modelMotion, 0, 0x21005, &count) || count <= 0 || !Handle(modelMotion, 0, 0x21006, &list)) return;
        const int32_t n = Length(list, count);
        for (int32_t e = 0; e < n; ++e) {
            int32_t id0, id;
            Int(&list, e, 0x27001, &id0);
            if (!ids_.Find(nodeID_, id0, &id)) continue;
            const auto found = materialIndex_.find(id);
            if (found == materialIndex_.end()) continue;
            const int32_t m = found->second;
            MaterialAnimation(&list, e, m);
            TextureAnimations(&list, e, m);
        }
    }

    void MaterialAnimation(H90* from, int32_t fe, int32_t material) {
        ZQR_HANDLE animation;
        if (zqCreateHandle(&animation, 1, 0x23000) != 0) return;
        static constexpr Channel kSingle[] = {{ZQM_TRANSPARENCY, 0x27004, 0x27002, 0x27003}};
        static constexpr Channel kColours[] = {{ZQM_DIFFUSE, 0x27007, 0x27005, 0x27006},
                                               {ZQM_SPECULAR, 0x2700A, 0x27008, 0x27009},
                                               {ZQM_AMBIENT, 0x2700D, 0x2700B, 0x2700C}};
        bool any = Channels(&animation, from, fe, kSingle, 1, 1);
        any |= Channels(&animation, from, fe, kColours, 3, 3);
        if (any) Link(&materials_, material, ZQM_MATANI, &animation);
        else zqDeleteHandle(&animation);
    }

    void TextureAnimations(H90* from, int32_t fe, int32_t material) {
        int32_t count;
        H90 list;
        ZQR_HANDLE textures;
        if (!Int(from, fe, 0x2700E, &count) || count <= 0 || !Handle(from, fe, 0x2700F, &list)) return;
        if (zqGetValueDataHandle(&materials_, material, ZQM_TEXTURE, &textures) != 0 || zqIsNullHandle(&textures))
            return;
        const int32_t n = Length(list, count);
        for (int32_t e = 0; e < n; ++e) {
            int32_t id, texture = -1;
            Int(&list, e, 0x28001, &id);
            if (zqGetIndexByID(&textures, id, &texture) != 0 || texture < 0) continue;
            TextureAnimation(&list, e, &textures, texture);
        }
    }

    void TextureAnimation(H90* from, int32_t fe, ZQR_HANDLE* textures, int32_t texture) {
        ZQR_HANDLE animation;
        if (zqCreateHandle(&animation, 1, 0x24000) != 0) return;
        static constexpr Channel kSingle[] = {{ZQM_UOFFSET, 0x28008, 0x28006, 0x28007},
                                              {ZQM_VOFFSET, 0x2800B, 0x28009, 0x2800A},
                                              {ZQM_BLEND, 0x28005, 0x28012, 0x28004}};
        bool any = Channels(&animation, from, fe, kSingle, 3, 1);
        ZQR_HANDLE pictures;
        if (FixedKeyList(from, fe, 0x28003, 0x103000, 0x28002, &pictures))
            any |= Link(&animation, 0, ZQM_PICTURECHANGE, &pictures);
        if (any) Link(textures, texture, ZQM_TEXANI, &animation);
        else zqDeleteHandle(&animation);
    }

    const Zqr090Api& z_;
    // Conversion state of the object and node being converted.
    int32_t nodeID_ = 0;
    ZQR_HANDLE materials_{};
    ZQR_HANDLE clusters_{};
    int32_t materialCount_ = 0;
    std::unordered_map<int32_t, int32_t> materialIndex_;  // ID -> first material with it
    UpgradeIds ids_;
    std::vector<TableSetters> setters_ = std::vector<TableSetters>(kSetterSlots);
};

}  // namespace

extern "C" int zqUpgradeConvertScene(ZQR_HANDLE* scene, ZQR090_HANDLE* handle) {
    const Zqr090Api* api = zqUpgradeApi();
    if (!api || !scene) return 0;
    if (!handle || api->isNullHandle(handle)) return 1;
    Upgrader(*api).Scene(scene, handle);
    return 1;
}
