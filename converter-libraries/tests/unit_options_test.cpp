// Transfer of a caller's option record: by field name and type, enumerations
// by value name, bounded texts, and the reserved words at the record's end.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "kxr.h"
#include "zqrtokx_options.h"

namespace {

// A caller record of another build: its own layout and value numbering.
struct CallerRecord {
    float globalScale;
    int32_t outputFileType;   // enumeration numbered differently from ours
    int32_t outputObject;     // same name as ours but listed with another type
    char outputDirName[256];
    int32_t reserved[4];
};

const KXREnumItem kCallerFileTypes[] = {{7, "TEXT"}, {8, "BINARY"}, {9, "NOT_OURS"}};

const KXRField kCallerFields[] = {
    {KXR_FIELD_FLOAT, "globalScale", offsetof(CallerRecord, globalScale), nullptr, 0, nullptr, nullptr},
    {KXR_FIELD_ENUM, "outputFileType", offsetof(CallerRecord, outputFileType), kCallerFileTypes, 3, nullptr, nullptr},
    {KXR_FIELD_INT32, "outputObject", offsetof(CallerRecord, outputObject), nullptr, 0, nullptr, nullptr},
    {KXR_FIELD_TEXT256, "outputDirName", offsetof(CallerRecord, outputDirName), nullptr, 0, nullptr, nullptr},
};

KXRChunkType CallerType(size_t recordSize = sizeof(CallerRecord)) {
    return {"CallerOptions", kCallerFields, 4, nullptr, recordSize};
}

const KXRChunkType* Own() { return kxrGetDirectXG20ConvertOptionsType(); }

KXRConvertOptions Defaults() {
    KXRConvertOptions o;
    Own()->setDefaults(&o);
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
        KXRConvertOptions own;
        std::memset(&own, 0xAB, sizeof own);
        ASSERT_EQ(ZqrToKxCopyConvertOptions(Own(), &type, &caller, &own), 1);
        const KXRConvertOptions defaults = Defaults();
        EXPECT_EQ(own.globalScale, 2.5f);
        EXPECT_STREQ(own.outputDirName, "out/dir");
        EXPECT_EQ(own.outputFileType, c.expectedFileType < 0 ? defaults.outputFileType : c.expectedFileType);
        EXPECT_EQ(own.outputObject, defaults.outputObject) << "same name, other field type: not copied";
        EXPECT_EQ(own.stripMaxCount, defaults.stripMaxCount) << "fields the caller lacks keep their defaults";
    }
}

TEST(OptionTransfer, TextsAreTerminatedAndReservedWordsComeFromTheRecordEnd) {
    CallerRecord caller{};
    std::memset(caller.outputDirName, 'x', sizeof caller.outputDirName);  // no terminator
    for (int i = 0; i < 4; ++i) caller.reserved[i] = 1000 + i;
    const KXRChunkType type = CallerType();
    KXRConvertOptions own;
    ASSERT_EQ(ZqrToKxCopyConvertOptions(Own(), &type, &caller, &own), 1);
    EXPECT_EQ(std::string(own.outputDirName), std::string(255, 'x'));

    int32_t tail[4];
    std::memcpy(tail, reinterpret_cast<const char*>(&own) + sizeof own - sizeof tail, sizeof tail);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(tail[i], 1000 + i);
}

TEST(OptionTransfer, ShortRecordsAndDescriptorsBeyondTheRecordAreNotRead) {
    // An 8-byte record on the heap: reading 16 bytes before its end would
    // read before its start.
    auto small = std::make_unique<float[]>(2);
    small[0] = 3.0f;
    const KXRChunkType type = CallerType(sizeof(float) * 2);
    KXRConvertOptions own;
    ASSERT_EQ(ZqrToKxCopyConvertOptions(Own(), &type, small.get(), &own), 1);
    EXPECT_EQ(own.globalScale, 3.0f) << "fields inside the record are still taken";
    const KXRConvertOptions defaults = Defaults();
    EXPECT_STREQ(own.outputDirName, defaults.outputDirName) << "the text field lies beyond the 8 bytes";
    EXPECT_EQ(std::memcmp(reinterpret_cast<const char*>(&own) + sizeof own - 16,
                          reinterpret_cast<const char*>(&defaults) + sizeof defaults - 16, 16),
              0);
}

TEST(OptionTransfer, NullArgumentsWriteNothing) {
    CallerRecord caller{};
    const KXRChunkType type = CallerType();
    KXRConvertOptions own;
    std::memset(&own, 0x5A, sizeof own);
    const KXRConvertOptions untouched = own;
    EXPECT_EQ(ZqrToKxCopyConvertOptions(Own(), nullptr, &caller, &own), -1);
    EXPECT_EQ(ZqrToKxCopyConvertOptions(Own(), &type, nullptr, &own), -1);
    EXPECT_EQ(ZqrToKxCopyConvertOptions(Own(), &type, &caller, nullptr), -1);
    EXPECT_EQ(std::memcmp(&own, &untouched, sizeof own), 0);
}
