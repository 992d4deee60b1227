// Model, Polygon, PolygonVertex, Vertex and EnvWeight blocks.
#include "file_blocks.h"
#include "records.h"
#include "zqr090_api.h"

namespace zqr090::file {
namespace {

// Takes the length from the array itself. WriteVertex builds two tables by hand instead, because
// it needs just part of an array.
template <size_t N>
constexpr FieldTable Fields(const Field (&f)[N]) {
    return FieldTable{f, static_cast<int32_t>(N)};
}

const KeywordTable kModelRows = ModelKeywords();
// The count rows are grouped ahead of the link rows, and each link row names its count as count
// member. The counts are what ModelBody and ReadModel later use to decide which lists exist.
const Field kModel[] = {
    {&Row(kModelRows, "ID\t\t\t\t\t"), Kind::kInt, 0x4001},
    {&Row(kModelRows, "PolygonNumber\t\t"), Kind::kInt, 0x4002},
    {&Row(kModelRows, "VertexNumber\t\t"), Kind::kInt, 0x4004},
    {&Row(kModelRows, "MaterialNumber\t\t"), Kind::kInt, 0x4006},
    {&Row(kModelRows, "NormalNumber\t\t"), Kind::kInt, 0x400B},
    {&Row(kModelRows, "PolyNormalNumber\t"), Kind::kInt, 0x400D},
    {&Row(kModelRows, "DiffuseNumber\t\t"), Kind::kInt, 0x400F},
    {&Row(kModelRows, "SpecularNumber\t\t"), Kind::kInt, 0x4011},
    {&Row(kModelRows, "UVNumber\t\t\t"), Kind::kInt, 0x4013},
    {&Row(kModelRows, "PolygonPtr\t\t\t"), Kind::kLink, 0x4003, 1, 0, 0x4002},
    {&Row(kModelRows, "VertexPtr\t\t\t"), Kind::kLink, 0x4005, 1, 0, 0x4004},
    {&Row(kModelRows, "MaterialPtr\t\t\t"), Kind::kLink, 0x4007, 1, 0, 0x4006},
    {&Row(kModelRows, "NormalPtr\t\t\t"), Kind::kLink, 0x400C, 1, 0, 0x400B},
    {&Row(kModelRows, "PolyNormalPtr\t\t"), Kind::kLink, 0x400E, 1, 0, 0x400D},
    {&Row(kModelRows, "DiffusePtr\t\t\t"), Kind::kLink, 0x4010, 1, 0, 0x400F},
    {&Row(kModelRows, "SpecularPtr\t\t\t"), Kind::kLink, 0x4012, 1, 0, 0x4011},
    {&Row(kModelRows, "UVPtr\t\t\t\t"), Kind::kLink, 0x4014, 1, 0, 0x4013},
    {&UserReservedRow(), Kind::kUserWords, 0x4009},
    {&UserDataRow(), Kind::kUserData, 0x400A},
};

// The nested lists of a model, in file order.
struct ModelList {
    // The link comes before the count here, so take care when adding entries. The item type is
    // used when reading, to create the list; the writer passes on just the name index.
    uint32_t link, count;
    int32_t itemType, nameIndex;
};
// Writer and reader both walk this table, which keeps their list order equal. Two entries may
// share an item type: the lists at 0x400C and 0x400E are both 0x38000 and differ by name index, 2
// and 3.
constexpr ModelList kModelLists[] = {
    {0x4003, 0x4002, 0x6000, 0},  {0x4005, 0x4004, 0x10000, 0}, {0x4007, 0x4006, 0x12000, 0},
    {0x400C, 0x400B, 0x38000, 2}, {0x400E, 0x400D, 0x38000, 3}, {0x4010, 0x400F, 0x40000, 4},
    {0x4012, 0x4011, 0x40000, 5}, {0x4014, 0x4013, 0x37000, 6},
};

const KeywordTable kPolygonRows = PolygonKeywords();
const Field kPolygon[] = {
    {&Row(kPolygonRows, "ID\t\t\t\t\t"), Kind::kInt, 0x6001},
    {&Row(kPolygonRows, "MaterialID\t\t\t"), Kind::kInt, 0x6006},
    {&Row(kPolygonRows, "PolygonVertexNumber\t"), Kind::kInt, 0x6002},
    {&Row(kPolygonRows, "NormalID\t\t\t"), Kind::kInt, 0x600A},
    {&Row(kPolygonRows, "PolygonType\t\t\t"), Kind::kEnum, 0x6005, 1, 0, 0, &kPolygonTypeNames},
    {&Row(kPolygonRows, "PolygonVertexPtr\t"), Kind::kLink, 0x6003, 1, 0, 0x6002},
    {&UserReservedRow(), Kind::kUserWords, 0x6008},
    {&UserDataRow(), Kind::kUserData, 0x6009},
};

const KeywordTable kCornerRows = PolygonVertexKeywords();
// The UV layer link is the one nested list of a corner; it is written and read with name index 7.
const Field kCorner[] = {
    {&Row(kCornerRows, "VertexIndex\t\t\t"), Kind::kInt, 0x7001},
    {&Row(kCornerRows, "NormalID\t\t\t"), Kind::kInt, 0x7007},
    {&Row(kCornerRows, "DiffuseID\t\t\t"), Kind::kInt, 0x7008},
    {&Row(kCornerRows, "SpecularID\t\t\t"), Kind::kInt, 0x7009},
    {&Row(kCornerRows, "UVLayerNo\t\t\t"), Kind::kInt, 0x700A},
    {&Row(kCornerRows, "UVLayerPtr\t\t\t"), Kind::kLink, 0x700B, 1, 0, 0x700A},
};

const KeywordTable kVertexRows = VertexKeywords();
// VertexIndex must stay first and WeightPtr last. VertexIndexLine takes its row from element 0,
// and WriteVertex cuts its two partial tables out of the array by position.
const Field kVertex[] = {
    {&Row(kVertexRows, "VertexIndex\t\t\t"), Kind::kRunningIndex, 0x10001},
    {&Row(kVertexRows, "Position\t\t\t"), Kind::kFloats, 0x10002, 3, kFormPoint3},
    {&Row(kVertexRows, "EnvelopeNodeNumber\t"), Kind::kInt, 0x10004},
    {&Row(kVertexRows, "WeightPtr\t\t\t"), Kind::kLink, 0x10005, 1, 0, 0x10004},
};

const KeywordTable kWeightRows = EnvWeightKeywords();
const Field kWeight[] = {
    {&Row(kWeightRows, "NodeID\t\t\t\t"), Kind::kInt, 0x11001},
    {&Row(kWeightRows, "Weight\t\t\t\t"), Kind::kFloat, 0x11002},
};

constexpr int kModelError = 3, kPolygonError = 5, kCornerError = 6, kVertexError = 8, kWeightError = 9;
// Smallest size one block can take in a text and in a binary file. CreateList multiplies nothing
// itself; CanHold gets both and the count.
constexpr size_t kMinTextBlock = 6, kMinBinaryBlock = 14;

// Creates `count` items for a list reader, refusing counts the rest of the
// file cannot hold.
int CreateList(Reader& r, ZQR090_HANDLE* target, int32_t count, int32_t itemType) {
    // A refusal leaves the target untouched, which is why the list readers test IsEmpty before
    // they delete.
    if (!r.CanHold(count, kMinTextBlock, kMinBinaryBlock)) return kStructure;
    return zqCreateHandle(target, count, itemType);
}

// Writes the list behind a link if its count is positive. The count decides, so a link with a
// count of zero is never looked at, while a positive count whose link cannot be fetched is an
// error.
int Nested(Writer& w, ZQR090_HANDLE* h, int32_t index, uint32_t link, uint32_t countMember, int depth,
           int32_t nameIndex = 0) {
    int32_t count = 0;
    if (int r = GetInt(h, index, countMember, &count)) return r;
    if (count <= 0) return 0;
    ZQR090_HANDLE list;
    if (int r = GetLink(h, index, link, &list)) return r;
    return WriteNested(w, &list, count, nameIndex, depth);
}

// Absent user data is normal, so neither an empty link nor a failed fetch is reported as an error.
int UserData(Writer& w, ZQR090_HANDLE* h, int32_t index, uint32_t member, int depth) {
    ZQR090_HANDLE link;
    if (GetLink(h, index, member, &link) || IsEmpty(link)) return 0;
    return WriteNested(w, &link, 1, 0, depth);
}

int ModelBody(Writer& w, ZQR090_HANDLE* h, int depth) {
    w.BeginBlock(id::kModel, depth);
    if (int r = WriteFields(w, h, 0, Fields(kModel), depth)) return r;
    w.EndBlock(depth);
    // The lists come after the model's closing brace and all start at the model's own depth. Lists
    // with no elements leave no trace, and the reader skips them by the same counts.
    for (const ModelList& l : kModelLists)
        if (int r = Nested(w, h, 0, l.link, l.count, depth, l.nameIndex)) return r;
    return UserData(w, h, 0, 0x400A, depth);
}

// The vertex list's VertexIndex line: left out under short forms when it runs
// on from the one before, but never for the first vertex (the reader starts
// at 0, so a first index of 1 would read back wrong).
int VertexIndexLine(Writer& w, ZQR090_HANDLE* h, int32_t i, int32_t* previous, int depth) {
    int32_t index;
    if (int r = GetInt(h, i, 0x10001, &index)) return r;
    // With short forms, the indexes 0, 1, 2, 7, 8 produce lines for 0 and 7 alone. ReadVertex
    // counts on by one from the last index it saw and so recovers 1, 2 and 8.
    const bool runsOn = i > 0 && index == *previous + 1;
    *previous = index;
    if (w.Has(kShortNumbers) && runsOn) return 0;
    return w.Int(*kVertex[0].row, index, depth);
}

}  // namespace

int WriteModel(Writer& w, ZQR090_HANDLE* h, int depth) {
    const int r = ModelBody(w, h, depth);
    return r ? w.Fail(r, kModelError) : 0;
}

// The corners of a polygon follow its own block directly, before the next polygon begins;
// ReadPolygon relies on this alternation.
int WritePolygon(Writer& w, ZQR090_HANDLE* h, int32_t count, int depth) {
    for (int32_t i = 0; i < count; ++i) {
        w.BeginBlock(id::kPolygon, depth);
        int r = WriteFields(w, h, i, Fields(kPolygon), depth);
        if (!r) w.EndBlock(depth);
        if (!r) r = Nested(w, h, i, 0x6003, 0x6002, depth);
        if (!r) r = UserData(w, h, i, 0x6009, depth);
        if (r) return w.Fail(r, kPolygonError);
    }
    return 0;
}

int WritePolygonVertex(Writer& w, ZQR090_HANDLE* h, int32_t count, int depth) {
    for (int32_t i = 0; i < count; ++i) {
        w.BeginBlock(id::kPolygonVertex, depth);
        int r = WriteFields(w, h, i, Fields(kCorner), depth);
        if (!r) w.EndBlock(depth);
        // The name index 7 must agree with the one ReadPolygonVertex passes for the same list.
        if (!r) r = Nested(w, h, i, 0x700B, 0x700A, depth, 7);
        if (r) return w.Fail(r, kCornerError);
    }
    return 0;
}

int WriteVertex(Writer& w, ZQR090_HANDLE* h, int32_t count, int depth) {
    int32_t previous = 0;
    // The compact form puts all vertices into a single block; otherwise each vertex has a block of
    // its own with its weights nested after it. With a count of 0, the compact form still writes
    // one empty block.
    const bool compact = w.Has(kNoVersion);
    // Both tables start behind VertexIndex, which VertexIndexLine has already handled. This one
    // holds Position, EnvelopeNodeNumber and WeightPtr.
    const FieldTable rest{kVertex + 1, 3};
    // Without WeightPtr, since the compact form has no nested list to refer to. EnvelopeNodeNumber
    // stays, as it tells how many weight pairs follow.
    const FieldTable position{kVertex + 1, 2};
    if (compact) w.BeginBlock(id::kVertex, depth);
    for (int32_t i = 0; i < count; ++i) {
        int r = 0;
        if (!compact) w.BeginBlock(id::kVertex, depth);
        r = VertexIndexLine(w, h, i, &previous, depth);
        if (!r) r = WriteFields(w, h, i, compact ? position : rest, depth);
        if (!r && compact) {
            // Weights inline: NodeID and Weight pairs in the one block.
            int32_t weights = 0;
            ZQR090_HANDLE list;
            r = GetInt(h, i, 0x10004, &weights);
            if (!r && weights > 0 && !(r = GetLink(h, i, 0x10005, &list)))
                for (int32_t k = 0; k < weights && !r; ++k) r = WriteFields(w, &list, k, Fields(kWeight), depth);
        }
        if (!r && !compact) {
            w.EndBlock(depth);
            // The weights go out only after the brace of their vertex, as a list of EnvWeight
            // blocks.
            r = Nested(w, h, i, 0x10005, 0x10004, depth);
        }
        // An error ends the list at once, and in the compact form the shared block is then left
        // without its brace.
        if (r) return w.Fail(r, kVertexError);
    }
    if (compact) w.EndBlock(depth);
    return 0;
}

// Weights have no nested lists, so each element is complete with its brace and no link needs
// following.
int WriteEnvWeight(Writer& w, ZQR090_HANDLE* h, int32_t count, int depth) {
    for (int32_t i = 0; i < count; ++i) {
        w.BeginBlock(0x11000, depth);
        if (int r = WriteFields(w, h, i, Fields(kWeight), depth)) return w.Fail(r, kWeightError);
        w.EndBlock(depth);
    }
    return 0;
}

int ReadModel(Reader& r, ZQR090_HANDLE* target) {
    int rc = zqCreateHandle(target, 1, id::kModel);
    if (rc) return r.Fail(rc, kModelError);
    const FieldTable table = Fields(kModel);
    Presence present;
    rc = OpenBlock(r, "Model");
    if (!rc) rc = ReadFields(r, target, 0, table, &present);
    // Goes through the lists in the order ModelBody wrote them. The count read from the rows, not
    // the presence of the link row, decides whether a list is expected.
    for (const ModelList& l : kModelLists) {
        if (rc) break;
        int32_t count = 0;
        rc = GetInt(target, 0, l.count, &count);
        if (!rc && count > 0) rc = ReadNested(r, target, 0, l.link, l.itemType, count, l.nameIndex);
    }
    // User data has no count member, so here the presence of the row is what counts. It must come
    // after the lists, as in ModelBody.
    if (!rc && present.Has(table, 0x400A)) rc = ReadNested(r, target, 0, 0x400A, id::kUserData, 1);
    // A failure in any nested list discards the whole model, so no partly read model reaches the
    // caller.
    if (rc) {
        zqDeleteModule(target);
        return r.Fail(rc, kModelError);
    }
    return 0;
}

int ReadPolygon(Reader& r, ZQR090_HANDLE* target, int32_t count) {
    int rc = CreateList(r, target, count, id::kPolygon);
    const FieldTable table = Fields(kPolygon);
    for (int32_t i = 0; i < count && !rc; ++i) {
        Presence present;
        // Reset for each polygon, so a count from the previous one cannot carry over.
        int32_t corners = 0;
        rc = OpenBlock(r, "Polygon");
        if (!rc) rc = ReadFields(r, target, i, table, &present);
        if (!rc) rc = GetInt(target, i, 0x6002, &corners);
        if (!rc && corners > 0) rc = ReadNested(r, target, i, 0x6003, id::kPolygonVertex, corners);
        if (!rc && present.Has(table, 0x6009)) rc = ReadNested(r, target, i, 0x6009, id::kUserData, 1);
    }
    if (rc) {
        if (!IsEmpty(*target)) zqDeleteModule(target);
        return r.Fail(rc, kPolygonError);
    }
    return 0;
}

int ReadPolygonVertex(Reader& r, ZQR090_HANDLE* target, int32_t count) {
    int rc = CreateList(r, target, count, id::kPolygonVertex);
    const FieldTable table = Fields(kCorner);
    for (int32_t i = 0; i < count && !rc; ++i) {
        Presence present;
        int32_t layers = 0;
        rc = OpenBlock(r, "PolygonVertex");
        if (!rc) rc = ReadFields(r, target, i, table, &present);
        if (!rc) rc = GetInt(target, i, 0x700A, &layers);
        // The layers are created as type 0x35000 under name index 7, the index the writer uses for
        // this list.
        if (!rc && layers > 0) rc = ReadNested(r, target, i, 0x700B, 0x35000, layers, 7);
    }
    if (rc) {
        if (!IsEmpty(*target)) zqDeleteModule(target);
        return r.Fail(rc, kCornerError);
    }
    return 0;
}

int ReadVertex(Reader& r, ZQR090_HANDLE* target, int32_t count) {
    int rc = CreateList(r, target, count, id::kVertex);
    // Holds the index the next vertex gets if its block has no VertexIndex line. It starts at 0,
    // so a file without any such lines numbers its vertices 0, 1, 2 and so on.
    int32_t running = 0;
    const FieldTable table = Fields(kVertex);
    for (int32_t i = 0; i < count && !rc; ++i) {
        Presence present;
        int32_t weights = 0;
        rc = OpenBlock(r, "Vertex");
        if (!rc) rc = ReadFields(r, target, i, table, &present, &running);
        // Stored for every vertex, since one without an index line got nothing from its rows.
        // After a vertex with index 7, a vertex without the line is stored as 8.
        if (!rc) rc = SetInt(target, i, 0x10001, running);
        running = static_cast<int32_t>(static_cast<uint32_t>(running) + 1);  // a last index of INT32_MAX wraps
        if (!rc) rc = GetInt(target, i, 0x10004, &weights);
        // Runs after the running index has moved on; the nested weights do not touch it.
        if (!rc && weights > 0) rc = ReadNested(r, target, i, 0x10005, 0x11000, weights);
    }
    if (rc) {
        if (!IsEmpty(*target)) zqDeleteModule(target);
        return r.Fail(rc, kVertexError);
    }
    return 0;
}

int ReadEnvWeight(Reader& r, ZQR090_HANDLE* target, int32_t count) {
    int rc = CreateList(r, target, count, 0x11000);
    const FieldTable table = Fields(kWeight);
    for (int32_t i = 0; i < count && !rc; ++i) {
        // Needed by the call to ReadFields but not looked at afterwards, because a weight has no
        // optional nested block.
        Presence present;
        rc = OpenBlock(r, "EnvWeight");
        if (!rc) rc = ReadFields(r, target, i, table, &present);
    }
    // Any failed element drops the complete weight list, and the vertex reader that asked for it
    // then fails in turn.
    if (rc) {
        if (!IsEmpty(*target)) zqDeleteModule(target);
        return r.Fail(rc, kWeightError);
    }
    return 0;
}

}  // namespace zqr090::file
