#pragma once
// The registry of static constructor and destructor pairs. A static
// fl_ctor_dtor::registration object adds its pair while the program's static
// objects are initialised; the runtime root runs every constructor at each
// start-up and every destructor at each shut-down, both first to last, so
// the runtime can be created and disposed several times in one process.
//
// The registry is one per tag type: fl_ctor_dtor is the runtime's, and a
// test fills a registry of its own.
#include <cstddef>

#include "dravel/fw/util/Assert.h"

namespace dravel::flcore {

template <class Tag>
class basic_fl_ctor_dtor {
public:
    using function = void (*)();
    static constexpr std::size_t CTOR_DTOR_LIST_MAX = 1024;

    class registration {
    public:
        registration(function ctor, function dtor) { add(ctor, dtor); }
    };

    // A full registry reports the assertion and drops the pair.
    static void add(function ctor, function dtor)
    {
        if (sCtorDtorListBegin == nullptr) {
            sCtorDtorListBegin = sCtorDtorList;
            sCtorDtorListEnd = sCtorDtorList;
        }
        DRAVEL_ASSERT(sCtorDtorListEnd < sCtorDtorListBegin + CTOR_DTOR_LIST_MAX);
        if (sCtorDtorListEnd == sCtorDtorListBegin + CTOR_DTOR_LIST_MAX) return;
        *sCtorDtorListEnd++ = {ctor, dtor};
    }

    static void runConstructors()
    {
        for (const pair* at = sCtorDtorListBegin; at != sCtorDtorListEnd; ++at) {
            if (at->ctor != nullptr) at->ctor();
        }
    }

    // In registration order too, not reversed.
    static void runDestructors()
    {
        for (const pair* at = sCtorDtorListBegin; at != sCtorDtorListEnd; ++at) {
            if (at->dtor != nullptr) at->dtor();
        }
    }

    static std::size_t size() { return static_cast<std::size_t>(sCtorDtorListEnd - sCtorDtorListBegin); }

private:
    struct pair {
        function ctor;
        function dtor;
    };

    // Constant-initialised, so registrations from any translation unit's
    // static objects find the registry ready.
    static inline pair sCtorDtorList[CTOR_DTOR_LIST_MAX] = {};
    static inline pair* sCtorDtorListBegin = nullptr;
    static inline pair* sCtorDtorListEnd = nullptr;
};

struct fl_runtime_ctor_dtor_tag;
using fl_ctor_dtor = basic_fl_ctor_dtor<fl_runtime_ctor_dtor_tag>;

} // namespace dravel::flcore
