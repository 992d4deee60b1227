// A hash of everything reachable from a scene handle through the C
// interface: every element of every list with every member its class has,
// handles followed into the objects they hold. Two builds that make the same
// scene print the same digest; diff them after a change that must not alter
// results. Handles are named by what they hold, never by address.
#pragma once

#include <zqr2.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

namespace kxbench {

// Walks a scene depth first and feeds what it finds into one running 64-bit hash. Add starts the
// walk; Walk asks MembersOf which members a type has, reads them element by element, recurses into
// the handles it meets and passes plain values to AddBytes. The hash, the element count, the seen
// objects and the member lists last as long as the digest, so several calls of Add build on each
// other and their order counts. Objects are recognised by address, so they must stay alive until
// the last Add.
class SceneDigest {
public:
    // Adds the object the handle holds and everything it reaches.
    void Add(const ZQR_HANDLE& handle) { Walk(handle, 0); }
    // FNV-1a: each byte is xored in before the multiplication, so the order of the bytes matters.
    // No length is hashed, so a caller that adds data of varying size has to mark its end itself.
    void AddBytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) hash_ = (hash_ ^ p[i]) * 0x100000001b3ull;
    }
    uint64_t Hash() const { return hash_; }
    long long Elements() const { return elements_; }
    std::string Text() const {
        char text[64];
        std::snprintf(text, sizeof text, "%016llx (%lld elements)", static_cast<unsigned long long>(hash_), elements_);
        return text;
    }

private:
    struct Member {
        uint32_t id;
        int32_t kind;
    };

    // Links along a list or up the tree: named, not followed, so a list is
    // walked once from the handle that holds it.
    static bool IsNavigation(uint32_t member) {
        return member == ZQM_NEXT || member == ZQM_PREV || member == ZQM_PARENT || member == ZQM_CHILD ||
               member == ZQM_SIBLING || member == ZQM_PRESIBLING;
    }

    const std::vector<Member>& MembersOf(const ZQR_HANDLE& handle, int32_t type) {
        auto found = members_.find(type);
        if (found != members_.end()) return found->second;
        // The order of this list is the order in which members are hashed, so moving an entry that
        // a class has changes the digest, as does adding one.
        static const uint32_t kIds[] = {
    0x1000, 0x10000, 0x100000, 0x10001, 0x10002, 0x10003, 0x10004, 0x10005, 0x10006, 0x10007, 0x10008, 0x10009,
    0x1001, 0x10010, 0x10011, 0x10012, 0x10013, 0x10014, 0x10015, 0x10016, 0x10017, 0x10018, 0x10019, 0x1002,
    0x1003, 0x1004, 0x1005, 0x1006, 0x1007, 0x1008, 0x1009, 0x1010, 0x101000, 0x1011, 0x1012, 0x101200, 0x1013,
    0x101300, 0x1014, 0x101400, 0x101500, 0x101600, 0x101700, 0x101800, 0x102000, 0x103000, 0x104000, 0x105000,
    0x106000, 0x107000, 0x11000, 0x11001, 0x12000, 0x13000, 0x13001, 0x13002, 0x13003, 0x13004, 0x13005, 0x13006,
    0x13007, 0x13008, 0x14000, 0x15000, 0x15001, 0x15002, 0x15003, 0x15004, 0x15005, 0x15006, 0x15007, 0x15008,
    0x15009, 0x15010, 0x15011, 0x16000, 0x16001, 0x16002, 0x16003, 0x16004, 0x16005, 0x16100, 0x18000, 0x18001,
    0x18002, 0x18003, 0x19000, 0x2000, 0x20000, 0x200000, 0x20001, 0x20002, 0x2001, 0x201000, 0x202000, 0x21000,
    0x22000, 0x22001, 0x22002, 0x22003, 0x22004, 0x22005, 0x23000, 0x24000, 0x24001, 0x25000, 0x25001, 0x25002,
    0x26000, 0x27000, 0x28000, 0x28010, 0x29000, 0x29100, 0x3000, 0x30000, 0x3001, 0x3002, 0x3003, 0x3004,
    0x3005, 0x3006, 0x3007, 0x3008, 0x3009, 0x3010, 0x30100, 0x3011, 0x3012, 0x3013, 0x3014, 0x3015, 0x31000,
    0x31001, 0x31002, 0x31100, 0x32000, 0x32100, 0x32101, 0x33000, 0x33001, 0x33100, 0x33101, 0x33102, 0x34000,
    0x35000, 0x35001, 0x35002, 0x35003, 0x35004, 0x35010, 0x35011, 0x35012, 0x35013, 0x35014, 0x35015, 0x35020,
    0x35021, 0x35022, 0x35023, 0x35024, 0x4000, 0x4001, 0x4002, 0x4003, 0x4005, 0x4010, 0x4011, 0x4020, 0x4030,
    0x4040, 0x5000, 0x50000, 0x500000, 0x500001, 0x50001, 0x50002, 0x50003, 0x50004, 0x50005, 0x50006, 0x50007,
    0x50008, 0x50009, 0x5001, 0x50010, 0x50011, 0x50012, 0x50013, 0x50014, 0x50015, 0x50016, 0x50017, 0x50018,
    0x50019, 0x5002, 0x50020, 0x50021, 0x50022, 0x50023, 0x50024, 0x50025, 0x50026, 0x50027, 0x50028, 0x50030,
    0x50031, 0x50032, 0x50033, 0x50034, 0x50035, 0x50036, 0x50050, 0x50051, 0x50052, 0x50053, 0x50054, 0x50055,
    0x60000, 0x60001, 0x60002, 0x61000, 0x61001, 0x7000, 0x8000, 0x800001, 0x800002, 0x800003, 0x800004,
    0x800005, 0x800006, 0x800007, 0x800008, 0x800009, 0x800010, 0x800011, 0x800012, 0x800013, 0x800014, 0x800015,
    0x800016, 0x800017, 0x800018, 0x800019, 0x800020, 0x800021, 0x800022, 0x800023, 0x800024, 0x800025, 0x800026,
    0x800027, 0x800028, 0x800029, 0x800030, 0x800031, 0x800032, 0x800033, 0x800034, 0x800035, 0x800036, 0x800037,
    0x800038, 0x9000, 0x9001, 0x9002, 0x9003, 0x9004, 0x9005, 0x9006, 0x9007, 0x9008, 0x9009, 0x9010, 0x9011,
    0x9012, 0x9013, 0x9014, 0x9015, 0x9016};
        std::vector<Member> members;
        for (uint32_t id : kIds) {
            // Element 0 is asked, so the list must not be empty; Walk returns on a count of 0
            // before it gets here. The answer is kept for the type, and later handles of that type
            // are not asked again.
            const int32_t kind = zqGetMemberValueType(&handle, 0, id);
            if (kind > 0) members.push_back(Member{id, kind});
        }
        zqSysClearError();
        return members_.emplace(type, std::move(members)).first->second;
    }

    void AddWord(int64_t word) { AddBytes(&word, sizeof word); }

    // What a handle holds, without walking it.
    void Name(const ZQR_HANDLE& handle) {
        ZQR_HANDLE h = handle;
        AddWord(zqGetHandleType(&h));
        AddWord(zqGetHandleDataCount(&h));
        int32_t id = -1;
        if (zqGetMemberValueType(&h, 0, ZQM_ID) != 0) zqGetValueSint32(&h, 0, ZQM_ID, &id);
        zqSysClearError();
        AddWord(id);
    }

    void Walk(const ZQR_HANDLE& handle, int depth) {
        if (!handle.object) {
            AddWord(-1);
            return;
        }
        auto seen = seen_.find(handle.object);
        // An object met again adds -2 and the number it got on its first visit, so a shared object
        // and two equal copies are hashed differently.
        if (seen != seen_.end()) {
            AddWord(-2);
            AddWord(seen->second);
            return;
        }
        // Entered before the members are read, so a cycle of handles ends at the object it started
        // from. Numbers count from 0 in order of visit, since the size is taken before the
        // insertion.
        seen_.emplace(handle.object, static_cast<long long>(seen_.size()));
        ZQR_HANDLE h = handle;
        const int32_t type = zqGetHandleType(&h), count = zqGetHandleDataCount(&h);
        AddWord(type);
        AddWord(count);
        if (count <= 0) return;
        const std::vector<Member> members = MembersOf(h, type);
        for (int32_t i = 0; i < count; ++i) {
            ++elements_;
            for (const Member& m : members) {
                AddWord(m.id);
                // One buffer serves up to four handles, string pointers or 4-byte numbers. It is
                // zeroed for every read, so nothing from the member before can enter the hash.
                ZQR_HANDLE values[4] = {};
                // Kinds come in groups of four by number of components: kind 3 gives (3 - 1) % 4 +
                // 1 = 3 values, and kind 5 starts again at 1.
                const int32_t n = (m.kind - 1) % 4 + 1;
                const int code = zqGetValue(&h, i, m.id, values);
                // The code is hashed too, so a member that stops being readable changes the digest
                // even though its value is skipped.
                AddWord(code);
                if (code != ZQR_SUCCESS) continue;
                if (m.kind <= 4) {
                    for (int32_t c = 0; c < n; ++c) {
                        if (IsNavigation(m.id)) Name(values[c]);
                        else Walk(values[c], depth + 1);
                    }
                } else if (m.kind >= ZQR2_KIND_STRING) {
                    const auto* texts = reinterpret_cast<const char* const*>(values);
                    for (int32_t c = 0; c < n; ++c) {
                        const char* text = texts[c] ? texts[c] : "";
                        // The final zero is hashed as a separator: without it the texts ab and c
                        // would give the same bytes as a and bc. A null text counts as an empty
                        // one.
                        AddBytes(text, std::strlen(text) + 1);
                    }
                } else {
                    AddBytes(values, 4u * static_cast<uint32_t>(n));
                }
            }
        }
        zqSysClearError();
    }

    uint64_t hash_ = 0xcbf29ce484222325ull;
    long long elements_ = 0;
    std::unordered_map<void*, long long> seen_;
    std::unordered_map<int32_t, std::vector<Member>> members_;
};

}  // namespace kxbench
