#include "tests/support/LockCounter.h"

#include <atomic>

#if ! defined (QS_SANITIZED)
 #include <dlfcn.h>
 #include <pthread.h>
#endif

namespace
{
// Static TLS in the executable: reading it from inside the hook never locks or allocates.
thread_local long locks = 0;
} // namespace

long qs::test::locksOnThisThread() noexcept { return locks; }

#if ! defined (QS_SANITIZED)
namespace
{
using MutexFunction = int (*) (pthread_mutex_t*);

// The C library's own entry points, looked up once; the dynamic linker's
// lookup takes its internal locks directly, not through these symbols.
MutexFunction realFunction (std::atomic<MutexFunction>& cache, const char* name) noexcept
{
    auto function = cache.load (std::memory_order_acquire);

    if (function == nullptr)
    {
        function = reinterpret_cast<MutexFunction> (dlsym (RTLD_NEXT, name));
        cache.store (function, std::memory_order_release);
    }

    return function;
}

std::atomic<MutexFunction> realLock { nullptr };
std::atomic<MutexFunction> realTryLock { nullptr };
} // namespace

// The program's definitions take the place of the C library's for all code
// linked into it (JUCE included); each counts and forwards.
extern "C"
{
int pthread_mutex_lock (pthread_mutex_t* mutex) noexcept
{
    ++locks;
    return realFunction (realLock, "pthread_mutex_lock") (mutex);
}

int pthread_mutex_trylock (pthread_mutex_t* mutex) noexcept
{
    ++locks;
    return realFunction (realTryLock, "pthread_mutex_trylock") (mutex);
}
}
#endif
