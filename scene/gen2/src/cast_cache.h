// Casts between the interfaces of scene objects, remembered per dynamic
// class: the C interface crosses them on every call, and a plain
// dynamic_cast compares type names along the way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace ZQR_CORE {

// dynamic_cast<To*>(object) by the offset found for the object's class (null
// stays null). Single-threaded, like the library.
template <class To, class From>
To* CachedCast(From* object) {
    if (!object) return nullptr;
    struct Entry {
        const std::type_info* type;
        std::ptrdiff_t offset;  // PTRDIFF_MIN: the class lacks the interface
    };
    static Entry cache[16];
    static unsigned next = 0;
    // Calls come in runs on one class (a list's elements): its entry first.
    static Entry last = {nullptr, PTRDIFF_MIN};
    const std::type_info* type = &typeid(*object);
    auto* self = reinterpret_cast<char*>(object);
    if (last.type == type) return last.offset == PTRDIFF_MIN ? nullptr : reinterpret_cast<To*>(self + last.offset);
    for (const Entry& e : cache)
        if (e.type == type) {
            last = e;
            return e.offset == PTRDIFF_MIN ? nullptr : reinterpret_cast<To*>(self + e.offset);
        }
    To* found = dynamic_cast<To*>(object);
    last = cache[next++ % 16] = {type, found ? reinterpret_cast<char*>(found) - self : PTRDIFF_MIN};
    return found;
}

}  // namespace ZQR_CORE
