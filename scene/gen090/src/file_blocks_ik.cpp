// InstanceModel, Bone and IK blocks (chain root, chain, bone, effector); user
// data blocks have no content in this format.
#include "file_blocks.h"
#include "records.h"
#include "zqr090_api.h"

namespace zqr090::file {
namespace {

// Builds the tables stored in kSingles below. They refer to the field arrays without copying them,
// so the arrays have to outlive every use of kSingles.
template <size_t N>
constexpr FieldTable Fields(const Field (&f)[N]) {
    return FieldTable{f, static_cast<int32_t>(N)};
}

const KeywordTable kInstanceRows = InstanceModelKeywords();
const Field kInstance[] = {
    {&Row(kInstanceRows, "ID\t\t\t\t\t"), Kind::kInt, 0x15001},
    {&Row(kInstanceRows, "SourceNodeName\t\t"), Kind::kString, 0x15002},
    {&UserReservedRow(), Kind::kUserWords, 0x15003},
    {&UserDataRow(), Kind::kUserData, 0x15004},
};
const KeywordTable kBoneRows = BoneKeywords();
const Field kBone[] = {
    {&Row(kBoneRows, "ID\t\t\t\t\t"), Kind::kInt, 0x16001},
    {&UserReservedRow(), Kind::kUserWords, 0x16002},
    {&UserDataRow(), Kind::kUserData, 0x16003},
};
const KeywordTable kRootRows = IKChainRootKeywords();
// This is the one table here with a nested list besides user data: ChainNo holds the number of
// elements behind ChainPtr, and both single-item functions handle it as a special case.
const Field kRoot[] = {
    {&Row(kRootRows, "ID\t\t\t\t\t"), Kind::kInt, 0x41001},
    {&Row(kRootRows, "ChainNo\t\t\t\t"), Kind::kInt, 0x41003},
    {&Row(kRootRows, "ChainPtr\t\t\t"), Kind::kLink, 0x41004, 1, 0, 0x41003},
    {&Row(kRootRows, "IK\t\t\t\t\t"), Kind::kBool, 0x41002},
    {&UserReservedRow(), Kind::kUserWords, 0x41005},
    {&UserDataRow(), Kind::kUserData, 0x41006},
};
const KeywordTable kIKBoneRows = IKBoneKeywords();
const Field kIKBone[] = {
    {&Row(kIKBoneRows, "ID\t\t\t\t\t"), Kind::kInt, 0x43001},
    {&Row(kIKBoneRows, "Length\t\t\t\t"), Kind::kFloat, 0x43002},
    {&Row(kIKBoneRows, "PreferAngle\t\t\t"), Kind::kFloats, 0x43003, 3, kFormPoint3},
    {&UserReservedRow(), Kind::kUserWords, 0x43004},
    {&UserDataRow(), Kind::kUserData, 0x43005},
};
const KeywordTable kEffectorRows = IKEffectorKeywords();
const Field kEffector[] = {
    {&Row(kEffectorRows, "ID\t\t\t\t\t"), Kind::kInt, 0x44001},
    {&UserReservedRow(), Kind::kUserWords, 0x44002},
    {&UserDataRow(), Kind::kUserData, 0x44003},
};
// A chain block has no field table. Its lines all use this one row, one line for each node of the
// chain.
const Keyword& kChainRow = IKChainKeywords().rows[0];

struct Single {
    // The writer identifies a block by itemType, the reader by name, so both must describe the
    // same block. The file error serves both directions.
    int32_t itemType;
    const char* name;
    FieldTable fields;
    uint32_t userData;
    int fileError;
};
// A further block without nested lists needs just a field table and a row here. The chain root's
// type must equal id::kSIIKChainRoot, or its chain would be neither written nor read.
const Single kSingles[] = {
    {0x15000, "InstanceModel", Fields(kInstance), 0x15004, 35},
    {0x16000, "Bone", Fields(kBone), 0x16003, 22},
    {0x41000, "SIIKChainRoot", Fields(kRoot), 0x41006, 47},
    {0x43000, "SIIKBone", Fields(kIKBone), 0x43005, 49},
    {0x44000, "SIIKEffector", Fields(kEffector), 0x44003, 50},
};

// Gives null for a type outside the table. Both callers use the result directly, so they may be
// entered only with one of the listed types.
const Single* FindSingle(int32_t itemType) {
    for (const Single& s : kSingles)
        if (s.itemType == itemType) return &s;
    return nullptr;
}

constexpr int kChainError = 48;

}  // namespace

int WriteSingleItem(Writer& w, ZQR090_HANDLE* h, int depth) {
    const Single& s = *FindSingle(h->itemType);
    w.BeginBlock(s.itemType, depth);
    int r = WriteFields(w, h, 0, s.fields, depth);
    if (!r) w.EndBlock(depth);
    ZQR090_HANDLE link;
    int32_t chain = 0;
    // Each step stores its error in r and stops the condition, so a failed GetInt or GetLink is
    // still reported below. A chain count of zero or less leaves r at 0 and writes no chain.
    if (!r && s.itemType == id::kSIIKChainRoot && !(r = GetInt(h, 0, 0x41003, &chain)) && chain > 0 &&
        !(r = GetLink(h, 0, 0x41004, &link)))
        r = WriteNested(w, &link, chain, 0, depth);
    // In contrast to the chain link, a failed fetch of the user data link is not kept in r; the
    // item simply has no user data.
    if (!r && !GetLink(h, 0, s.userData, &link) && !IsEmpty(link)) r = WriteNested(w, &link, 1, 0, depth);
    return r ? w.Fail(r, s.fileError) : 0;
}

int ReadSingleItem(Reader& r, int32_t itemType, ZQR090_HANDLE* target) {
    const Single& s = *FindSingle(itemType);
    int rc = zqCreateHandle(target, 1, itemType);
    if (rc) return r.Fail(rc, s.fileError);
    Presence present;
    rc = OpenBlock(r, s.name);
    if (!rc) rc = ReadFields(r, target, 0, s.fields, &present);
    int32_t chain = 0;
    // A ChainPtr line with no ChainNo asks for an empty chain: nothing is read.
    if (!rc && itemType == id::kSIIKChainRoot && present.Has(s.fields, 0x41004) &&
        !(rc = GetInt(target, 0, 0x41003, &chain)) && chain > 0)
        rc = ReadNested(r, target, 0, 0x41004, id::kSIIKChain, chain);
    // The user data follows the chain in the file, so this step cannot move above the chain read.
    if (!rc && present.Has(s.fields, s.userData)) rc = ReadNested(r, target, 0, s.userData, id::kUserData, 1);
    if (rc) {
        zqDeleteModule(target);
        return r.Fail(rc, s.fileError);
    }
    return 0;
}

int WriteIKChain(Writer& w, ZQR090_HANDLE* h, int32_t count, int depth) {
    // The whole chain shares one block with one line per element, where most other lists open a
    // block for each element.
    w.BeginBlock(id::kSIIKChain, depth);
    for (int32_t i = 0; i < count; ++i) {
        int32_t node;
        if (int r = GetInt(h, i, 0x42001, &node)) return w.Fail(r, kChainError);
        w.Int(kChainRow, node, depth);
    }
    w.EndBlock(depth);
    return 0;
}

int ReadIKChain(Reader& r, ZQR090_HANDLE* target, int32_t count) {
    // An element is a single line and not a block, hence the minimum of 1 for either file form.
    int rc = r.CanHold(count, 1, 1) ? zqCreateHandle(target, count, id::kSIIKChain) : kStructure;
    if (!rc) rc = OpenBlock(r, "SIIKChain");
    Line line;
    // The closing brace or an error ends the loop, not the count, which serves to size the list.
    // An error from SetInt is caught by the loop condition.
    for (int32_t i = 0; !rc; ++i) {
        if ((rc = r.Next(&line))) break;
        // The brace has to be recognised before the line is parsed as a number. Leaving here keeps
        // rc at 0, so it counts as success.
        if (line.text[0] == '}') break;
        int32_t node;
        if ((rc = r.Int(line, &node))) break;
        rc = SetInt(target, i, 0x42001, node);
    }
    if (rc) {
        // If the count was refused, no list was created and there is nothing to delete.
        if (!IsEmpty(*target)) zqDeleteModule(target);
        return r.Fail(rc, kChainError);
    }
    return 0;
}

}  // namespace zqr090::file
