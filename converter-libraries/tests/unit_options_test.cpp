// Transfer of a caller's option record: by field name and type, enumerations
// by value name, bounded texts, the reserved words at the record's end, and
// the working record the converter reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kxr.h"
#include "zqrtokx_options.h"

namespace {

// A caller record of another build: its own layout and value numbering.
struct CallerRecord {
    // The record is 284 bytes long: three words, the 256-byte text at offset 12 and the reserved
    // words at 268. The field table does not list the reserved words; they are found from the
    // record's end.
    float globalScale;
    int32_t outputFileType;   // enumeration numbered differently from ours
    int32_t outputObject;     // same name as ours but listed with another type
    char outputDirName[256];
    int32_t reserved[4];
};

// The numbers belong to the caller and the names are what both sides share: 8 means "BINARY" here,
// which the library's own record stores as 1.
const KXREnumItem kCallerFileTypes[] = {{7, "TEXT"}, {8, "BINARY"}, {9, "NOT_OURS"}};

// Describes the record's four named fields. Listing outputObject as a plain integer makes its type
// differ from the library's, so its name alone must not be enough for a copy.
const KXRField kCallerFields[] = {
    {KXR_FIELD_FLOAT, "globalScale", offsetof(CallerRecord, globalScale), nullptr, 0, nullptr, nullptr},
    {KXR_FIELD_ENUM, "outputFileType", offsetof(CallerRecord, outputFileType), kCallerFileTypes, 3, nullptr, nullptr},
    {KXR_FIELD_INT32, "outputObject", offsetof(CallerRecord, outputObject), nullptr, 0, nullptr, nullptr},
    {KXR_FIELD_TEXT256, "outputDirName", offsetof(CallerRecord, outputDirName), nullptr, 0, nullptr, nullptr},
};

// A smaller recordSize gives a descriptor whose table reaches past the record it claims to
// describe, which the short record test uses.
KXRChunkType CallerType(size_t recordSize = sizeof(CallerRecord)) {
    return {"CallerOptions", kCallerFields, 4, nullptr, recordSize};
}

// The library's own descriptor and record: 2460 bytes, reserved words last.
const KXRChunkType* Own() { return zqrtokxOwnOptionType(kxrGetDirectXG20ConvertOptionsType()); }

struct OwnRecord {
    // Sized by the descriptor, as this layout has no struct here; the fields are reached by name
    // through their offsets.
    std::vector<unsigned char> bytes = std::vector<unsigned char>(Own()->recordSize);

    int32_t Int(const char* name) const {
        int32_t v = 0;
        // Copied out instead of read through a cast pointer, since the storage is an array of
        // bytes.
        std::memcpy(&v, bytes.data() + Field(name).offset, sizeof v);
        return v;
    }
    float Float(const char* name) const {
        float v = 0;
        std::memcpy(&v, bytes.data() + Field(name).offset, sizeof v);
        return v;
    }
    std::string Text(const char* name) const {
        // Reads up to the first zero byte, so it depends on the copied text being terminated
        // within its field.
        return reinterpret_cast<const char*>(bytes.data() + Field(name).offset);
    }
    static const KXRField& Field(const char* name) {
        const KXRField* f = kxrFindField(Own(), name);
        // A non-fatal check, because the fatal ones need a function that returns void. An unknown
        // name marks the test as failed and yields an empty field at offset 0, so the reads above
        // stay inside the record.
        EXPECT_NE(f, nullptr) << name;
        static const KXRField none{};
        return f ? *f : none;
    }
};

// The expected values come from the library's own descriptor, so the tests need not repeat its
// defaults.
OwnRecord Defaults() {
    OwnRecord o;
    Own()->setDefaults(o.bytes.data());
    return o;
}

}  // namespace

TEST(OptionTransfer, MatchesFieldsByNameAndTypeAndEnumerationsByName) {
    struct Case {
        const char* what;
        int32_t callerFileType;
        int32_t expectedFileType;  // -1: our default stays
    } cases[] = {
        {"value with a name we know", 8, 1},
        {"name we do not have", 9, -1},
        {"value without a name", 42, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CallerRecord caller{};
        caller.globalScale = 2.5f;
        caller.outputFileType = c.callerFileType;
        caller.outputObject = 0;
        std::strcpy(caller.outputDirName, "out/dir");
        const KXRChunkType type = CallerType();
        OwnRecord own;
        // The fill shows whether the transfer sets the defaults itself: a field it left alone
        // would read as 0xABABABAB, not as its default.
        std::fill(own.bytes.begin(), own.bytes.end(), 0xAB);
        ASSERT_EQ(ZqrToKxCopyConvertOptions(Own(), &type, &caller, own.bytes.data()), 1);
        const OwnRecord defaults = Defaults();
        EXPECT_EQ(own.Float("globalScale"), 2.5f);
        EXPECT_EQ(own.Text("outputDirName"), "out/dir");
        // An enumeration value that cannot be translated leaves the default in place and does not
        // make the transfer fail, as the result is still 1.
        EXPECT_EQ(own.Int("outputFileType"),
                  c.expectedFileType < 0 ? defaults.Int("outputFileType") : c.expectedFileType);
        EXPECT_EQ(own.Int("outputObject"), defaults.Int("outputObject")) << "same name, other field type: not copied";
        EXPECT_EQ(own.Int("stripMaxCount"), defaults.Int("stripMaxCount"))
            << "fields the caller lacks keep their defaults";
    }
}

TEST(OptionTransfer, TextsAreTerminatedAndReservedWordsComeFromTheRecordEnd) {
    CallerRecord caller{};
    std::memset(caller.outputDirName, 'x', sizeof caller.outputDirName);  // no terminator
    for (int i = 0; i < 4; ++i) caller.reserved[i] = 1000 + i;
    const KXRChunkType type = CallerType();
    OwnRecord own;
    ASSERT_EQ(ZqrToKxCopyConvertOptions(Own(), &type, &caller, own.bytes.data()), 1);
    // Of the 256 characters the first 255 are kept, and the last byte of the field goes to the
    // terminator.
    EXPECT_EQ(own.Text("outputDirName"), std::string(255, 'x'));

    int32_t tail[4];
    ASSERT_EQ(own.bytes.size(), 2460u);
    // The reserved words are the last 16 bytes on both sides, here at 2460 - 16 = 2444 and in the
    // caller's record at 268, so their place does not depend on the fields before them.
    std::memcpy(tail, own.bytes.data() + 2444, sizeof tail);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tail[i], 1000 + i);
}

TEST(OptionTransfer, ARecordWithoutReservedWordsKeepsItsLastFields) {
    // The current build's record ends in real fields: the caller's last
    // words must not land on them.
    CallerRecord caller{};
    // A recognisable value: if the last 16 bytes were copied blindly, 77 would turn up in the
    // fields compared below.
    for (int i = 0; i < 4; ++i) caller.reserved[i] = 77;
    const KXRChunkType type = CallerType();
    const KXRChunkType* current = kxrGetDirectXG20ConvertOptionsType();
    KXRConvertOptions own, defaults;
    current->setDefaults(&defaults);
    // The destination is passed without being set first, so the defaults compared below have to
    // come from the transfer.
    ASSERT_EQ(ZqrToKxCopyConvertOptions(current, &type, &caller, &own), 1);
    EXPECT_EQ(own.xsiUseTargetName, defaults.xsiUseTargetName);
    EXPECT_EQ(own.xsiResetPointAt, defaults.xsiResetPointAt);
    EXPECT_EQ(own.objectNameType, defaults.objectNameType);
    EXPECT_EQ(own.useSceneTangentSpace, defaults.useSceneTangentSpace);
}

TEST(OptionTransfer, TheWorkingRecordGetsTheLibrarysFieldsAndKeepsTheRest) {
    // A caller of the current build: the fields the library's build lists
    // arrive, the later ones and the record's own last values keep defaults.
    const KXRChunkType* current = kxrGetDirectXG20ConvertOptionsType();
    KXRConvertOptions caller, defaults, working;
    current->setDefaults(&caller);
    current->setDefaults(&defaults);
    caller.globalScale = 8.0f;
    caller.pliableMesh = 2;
    caller.tanNrmMapPixelFormat = 36;
    // Negating the default makes the caller's value differ whatever the default is, so a value
    // copied by mistake cannot pass for the default.
    caller.instanceToMesh = !defaults.instanceToMesh;
    caller.xsiUseTargetName = !defaults.xsiUseTargetName;
    caller.xsiResetPointAt = !defaults.xsiResetPointAt;
    caller.objectNameType = 1;
    caller.useSceneTangentSpace = !defaults.useSceneTangentSpace;
    ASSERT_EQ(zqrtokxTakeConvertOptions(current, current, &caller, &working), 1);
    // These three are fields the library's build lists, so they come from the caller; the five
    // after them must not.
    EXPECT_EQ(working.globalScale, 8.0f);
    EXPECT_EQ(working.pliableMesh, 2);
    EXPECT_EQ(working.tanNrmMapPixelFormat, 36);
    EXPECT_EQ(working.instanceToMesh, defaults.instanceToMesh);
    EXPECT_EQ(working.xsiUseTargetName, defaults.xsiUseTargetName);
    EXPECT_EQ(working.xsiResetPointAt, defaults.xsiResetPointAt);
    EXPECT_EQ(working.objectNameType, defaults.objectNameType);
    EXPECT_EQ(working.useSceneTangentSpace, defaults.useSceneTangentSpace);

    // No caller: all zero, so the option check stops the run.
    std::memset(&working, 0x5A, sizeof working);
    // A null descriptor counts as no caller even though a record is passed. The fill before the
    // call proves that the zeros are written and not just left over.
    EXPECT_EQ(zqrtokxTakeConvertOptions(current, nullptr, &caller, &working), -1);
    const KXRConvertOptions zero{};
    EXPECT_EQ(std::memcmp(&working, &zero, sizeof working), 0);
}

TEST(OptionTransfer, ShortRecordsAndDescriptorsBeyondTheRecordAreNotRead) {
    // An 8-byte record on the heap: reading 16 bytes before its end would
    // read before its start.
    auto small = std::make_unique<float[]>(2);
    small[0] = 3.0f;
    // Claims 8 bytes while the table goes on to offset 12 and beyond. Bytes 0 to 3 hold
    // globalScale and 4 to 7 outputFileType, so these two fit; outputObject at 8 and the text at
    // 12 do not.
    const KXRChunkType type = CallerType(sizeof(float) * 2);
    OwnRecord own;
    ASSERT_EQ(ZqrToKxCopyConvertOptions(Own(), &type, small.get(), own.bytes.data()), 1);
    EXPECT_EQ(own.Float("globalScale"), 3.0f) << "fields inside the record are still taken";
    const OwnRecord defaults = Defaults();
    EXPECT_EQ(own.Text("outputDirName"), defaults.Text("outputDirName")) << "the text field lies beyond the 8 bytes";
    // With no room for 16 reserved bytes in the caller's record, the words at the end keep their
    // defaults.
    EXPECT_EQ(std::memcmp(own.bytes.data() + 2444, defaults.bytes.data() + 2444, 16), 0);
}

TEST(OptionTransfer, NullArgumentsWriteNothing) {
    CallerRecord caller{};
    const KXRChunkType type = CallerType();
    OwnRecord own;
    std::fill(own.bytes.begin(), own.bytes.end(), 0x5A);
    // A copy of the whole filled record, so that a write to any byte shows, even one of the
    // defaults. This differs from zqrtokxTakeConvertOptions, which clears its record when the
    // descriptor is null.
    const std::vector<unsigned char> untouched = own.bytes;
    EXPECT_EQ(ZqrToKxCopyConvertOptions(Own(), nullptr, &caller, own.bytes.data()), -1);
    EXPECT_EQ(ZqrToKxCopyConvertOptions(Own(), &type, nullptr, own.bytes.data()), -1);
    EXPECT_EQ(ZqrToKxCopyConvertOptions(Own(), &type, &caller, nullptr), -1);
    EXPECT_EQ(own.bytes, untouched);
}
