#include "tests/support/AllocationCounter.h"

#include <cerrno>
#include <cstddef>

namespace
{
// Plain thread-locals in the executable use the static TLS model, so reading
// them from inside malloc never allocates.
thread_local long allocations = 0;
} // namespace

long qs::test::allocationsOnThisThread() noexcept { return allocations; }

#if ! defined (QS_SANITIZED)
// The program's own definitions take the place of the C library's; each one
// counts and forwards to glibc's allocator, so free() needs no wrapper.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);

void* malloc (std::size_t size)
{
    ++allocations;
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    ++allocations;
    return __libc_calloc (count, size);
}

void* realloc (void* block, std::size_t size)
{
    ++allocations;
    return __libc_realloc (block, size);
}

void* memalign (std::size_t alignment, std::size_t size)
{
    ++allocations;
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    ++allocations;
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    ++allocations;
    if (alignment < sizeof (void*) || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* block = __libc_memalign (alignment, size);
    if (block == nullptr)
        return ENOMEM;
    *result = block;
    return 0;
}
}
#endif
