// Option transfer: the caller may hold an option record of another build, so
// fields are matched by name and type, never by offset.
#include "zqrtokx_options.h"

#include <cstring>

namespace {

size_t FieldWidth(int32_t type) {
    switch (type) {
        case KXR_FIELD_CHAR:
        case KXR_FIELD_INT8:
        case KXR_FIELD_UINT8: return 1;
        case KXR_FIELD_INT16:
        case KXR_FIELD_UINT16: return 2;
        case KXR_FIELD_UBYTE3: return 3;
        case KXR_FIELD_TEXT64: return 64;
        case KXR_FIELD_TEXT256: return 256;
        case KXR_FIELD_DOUBLE: return 8;
        case KXR_FIELD_FLOAT3: return 12;
        case KXR_FIELD_FLOAT4: return 16;
        default: return 4;
    }
}

// A descriptor that points outside its own record is skipped rather than read.
bool Fits(const KXRField& f, size_t recordSize) {
    return f.offset <= recordSize && FieldWidth(f.type) <= recordSize - f.offset;
}

int32_t LoadInt(const unsigned char* p) {
    int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

const KXREnumItem* ByValue(const KXRField& f, int32_t value) {
    if (!f.enumItems) return nullptr;
    for (int32_t i = 0; i < f.enumCount; ++i)
        if (f.enumItems[i].value == value) return &f.enumItems[i];
    return nullptr;
}

const KXREnumItem* ByName(const KXRField& f, const char* name) {
    if (!f.enumItems || !name) return nullptr;
    for (int32_t i = 0; i < f.enumCount; ++i)
        if (f.enumItems[i].name && std::strcmp(f.enumItems[i].name, name) == 0) return &f.enumItems[i];
    return nullptr;
}

void CopyField(const KXRField& from, const unsigned char* src, const KXRField& to, unsigned char* dst) {
    const unsigned char* s = src + from.offset;
    unsigned char* d = dst + to.offset;
    switch (to.type) {
        case KXR_FIELD_TEXT64:
        case KXR_FIELD_TEXT256: {
            // The caller's text may fill its field without a terminator.
            const size_t size = FieldWidth(to.type);
            const size_t length = strnlen(reinterpret_cast<const char*>(s), size - 1);
            std::memmove(d, s, length);
            d[length] = '\0';
            return;
        }
        case KXR_FIELD_ENUM: {
            // Targets number the same name differently.
            const KXREnumItem* named = ByValue(from, LoadInt(s));
            const KXREnumItem* mine = named ? ByName(to, named->name) : nullptr;
            if (mine) std::memcpy(d, &mine->value, sizeof mine->value);
            return;
        }
        default:
            std::memmove(d, s, FieldWidth(to.type));
            return;
    }
}

// True when no field of the type reaches into the record's last `size` bytes.
bool ReservedTail(const KXRChunkType& type, size_t size) {
    for (int32_t i = 0; i < type.fieldCount; ++i)
        if (type.fields[i].offset + FieldWidth(type.fields[i].type) > type.recordSize - size) return false;
    return true;
}

}  // namespace

int ZqrToKxCopyConvertOptions(const KXRChunkType* own, const KXRChunkType* callerType, const void* callerRecord,
                              void* ownRecord) {
    if (!own || !callerType || !callerRecord || !ownRecord) return -1;
    auto* dst = static_cast<unsigned char*>(ownRecord);
    const auto* src = static_cast<const unsigned char*>(callerRecord);
    if (own->setDefaults)
        own->setDefaults(ownRecord);
    else
        std::memset(ownRecord, 0, own->recordSize);

    for (int32_t i = 0; i < own->fieldCount; ++i) {
        const KXRField& mine = own->fields[i];
        if (!mine.name || !Fits(mine, own->recordSize)) continue;
        for (int32_t j = 0; j < callerType->fieldCount; ++j) {
            const KXRField& theirs = callerType->fields[j];
            if (theirs.type != mine.type || !theirs.name || std::strcmp(theirs.name, mine.name) != 0) continue;
            if (Fits(theirs, callerType->recordSize)) CopyField(theirs, src, mine, dst);
            break;
        }
    }
    // The reserved words that end the record: the caller's last four words,
    // whatever its size, into ours, but only where no field of ours lies (a
    // record without reserved words would lose its last fields); a record
    // too short to have them is not read before its start.
    constexpr size_t kReserved = 16;
    if (callerType->recordSize >= kReserved && own->recordSize >= kReserved && ReservedTail(*own, kReserved))
        std::memmove(dst + own->recordSize - kReserved, src + callerType->recordSize - kReserved, kReserved);
    return 1;
}

const KXRChunkType* zqrtokxOwnOptionType(const KXRChunkType* current) {
    return current ? kxrGetLibConvertOptionsType(current->name) : nullptr;
}

int zqrtokxTakeConvertOptions(const KXRChunkType* current, const KXRChunkType* callerType, const void* callerRecord,
                              KXRConvertOptions* options) {
    std::memset(options, 0, sizeof *options);
    const KXRChunkType* own = zqrtokxOwnOptionType(current);
    if (!own) return -1;
    alignas(8) unsigned char record[KXR_LIB_CONVERT_RECORD_SIZE] = {};
    if (ZqrToKxCopyConvertOptions(own, callerType, callerRecord, record) != 1) return -1;
    // Fields our record does not carry keep the current build's defaults.
    return kxrCopyOptionsEx(own, record, current, options);
}
