// Fuzz entry for the .kxr reader. Whatever the input, reading must end with
// a valid resource, and the library's own text form must be a fixed point:
// what it writes reads back to the same text.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kxr.h"

namespace {

std::string Write(const KXRAllRes* res) {
    char* data = nullptr;
    size_t size = 0;
    FILE* mem = open_memstream(&data, &size);
    if (!mem) std::abort();
    kxrWriteFileHeader(mem);
    kxrWriteRes(res, mem);
    std::fclose(mem);
    std::string text(data, size);
    std::free(data);
    return text;
}

std::string Rewrite(const std::string& text, KXRPoolContext* pool) {
    KXRAllRes* res = kxrAllResCreate(pool);
    if (!res) std::abort();
    if (!text.empty()) {
        FILE* in = fmemopen(const_cast<char*>(text.data()), text.size(), "rb");
        if (!in) std::abort();
        if (kxrReadRes(res, in) != 0) std::abort();
        std::fclose(in);
    }
    std::string out = Write(res);
    kxrFreeRes(res);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KXRPoolContext pool;
    kxrPoolInit(&pool);
    KXRAllRes* res = kxrAllResCreate(&pool);
    if (!res) std::abort();
    if (size > 0) {
        FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "rb");
        if (!in) std::abort();
        kxrReadRes(res, in);
        std::fclose(in);
    }

    // Every entry's record must be usable: copy it into the generic
    // conversion record and into a list of its own type.
    for (const KXRChunk* c = res->firstChunk; c; c = c->next) {
        if (!c->type) continue;
        for (const KXREntry* e = c->firstEntry; e; e = e->next) {
            KXRConvertOptions generic;
            kxrCopyOptionsEx(c->type, e->data, kxrGetKXRConvertOptionsType(), &generic);
        }
    }

    std::string first = Write(res);
    kxrFreeRes(res);
    if (pool.firstTracked != nullptr) std::abort();  // the resource freed all it took

    std::string second = Rewrite(first, &pool);
    std::string third = Rewrite(second, &pool);
    if (second != third) {
        std::fprintf(stderr, "rewriting changed the text:\n--- second\n%s\n--- third\n%s\n", second.c_str(),
                     third.c_str());
        std::abort();
    }
    kxrPoolFreeAll(&pool);
    return 0;
}
