/*
 * Ends the program with a message on stderr that names the handle's target type, readable where
 * demangling succeeds and as given otherwise.
 */
#include "platform/Handle.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>

namespace engine::detail {

void UnusableHandle(const char* type, bool wasSet) {
    int status = 0;
    char* readable = abi::__cxa_demangle(type, nullptr, nullptr, &status);
    std::fprintf(stderr, "[error] a handle to %s was used %s\n", status == 0 && readable ? readable : type,
                 wasSet ? "after its target was destroyed" : "without a target");
    // __cxa_demangle allocates its result with malloc, so free releases it; null is harmless.
    std::free(readable);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine::detail
