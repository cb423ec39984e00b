// Peak heap use of a piece of code, counted at the C allocator, so it sees
// operator new and what wxWidgets and SDL allocate alike.
//
// Exactly one source file of a test program defines TEMBRIX_ALLOC_METER_IMPL
// before including this header; that file then carries the counting:
//  - plain builds: malloc and its relatives, forwarded to glibc's own;
//  - AddressSanitizer builds: the sanitizer's allocation hooks (its allocator
//    stays in place, so its checks keep working).
#pragma once
#include <atomic>
#include <cstddef>

namespace alloc_meter {

// Starts a measurement: from here on, peak() is the most that was held at once
// beyond what was held at this moment.
void start();
size_t peak();

// Measures `fn`; returns its peak in bytes.
template <class Fn>
size_t peak_of(Fn&& fn) {
    start();
    fn();
    return peak();
}

}  // namespace alloc_meter

#ifdef TEMBRIX_ALLOC_METER_IMPL

#if defined(__SANITIZE_ADDRESS__)
#define TEMBRIX_ALLOC_METER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TEMBRIX_ALLOC_METER_ASAN 1
#endif
#endif

namespace alloc_meter {
namespace detail {

inline std::atomic<long long> g_current{0};
inline std::atomic<long long> g_base{0};
inline std::atomic<long long> g_peak{0};

inline void add(long long n) {
    const long long now = g_current.fetch_add(n, std::memory_order_relaxed) + n;
    long long seen = g_peak.load(std::memory_order_relaxed);
    while (now > seen && !g_peak.compare_exchange_weak(seen, now, std::memory_order_relaxed)) {
    }
}

inline void sub(long long n) { g_current.fetch_sub(n, std::memory_order_relaxed); }

}  // namespace detail

void start() {
    const long long now = detail::g_current.load();
    detail::g_base.store(now);
    detail::g_peak.store(now);
}

size_t peak() {
    const long long p = detail::g_peak.load() - detail::g_base.load();
    return p > 0 ? size_t(p) : 0;
}

}  // namespace alloc_meter

#ifdef TEMBRIX_ALLOC_METER_ASAN

extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                              void (*free_hook)(const volatile void*));
size_t __sanitizer_get_allocated_size(const volatile void* p);
}

namespace alloc_meter {
namespace detail {

inline void on_malloc(const volatile void*, size_t size) { add((long long)size); }
inline void on_free(const volatile void* p) { sub((long long)__sanitizer_get_allocated_size(p)); }

// Hooks go in before main(), so every block freed later was counted when made.
inline const int g_hooks = __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);

}  // namespace detail
}  // namespace alloc_meter

#else  // plain build: stand in for the C allocator

#include <malloc.h>

#include <cerrno>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void* __libc_valloc(size_t);
void* __libc_pvalloc(size_t);
void __libc_free(void*);

static void* tembrix_counted(void* p) {
    if (p) alloc_meter::detail::add((long long)malloc_usable_size(p));
    return p;
}

void* malloc(size_t n) noexcept { return tembrix_counted(__libc_malloc(n)); }
void* calloc(size_t n, size_t size) noexcept { return tembrix_counted(__libc_calloc(n, size)); }
void* memalign(size_t alignment, size_t n) noexcept { return tembrix_counted(__libc_memalign(alignment, n)); }
void* aligned_alloc(size_t alignment, size_t n) noexcept { return tembrix_counted(__libc_memalign(alignment, n)); }
void* valloc(size_t n) noexcept { return tembrix_counted(__libc_valloc(n)); }
void* pvalloc(size_t n) noexcept { return tembrix_counted(__libc_pvalloc(n)); }

int posix_memalign(void** out, size_t alignment, size_t n) noexcept {
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = tembrix_counted(__libc_memalign(alignment, n));
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

void free(void* p) noexcept {
    if (!p) return;
    alloc_meter::detail::sub((long long)malloc_usable_size(p));
    __libc_free(p);
}

void* realloc(void* p, size_t n) noexcept {
    const long long old = p ? (long long)malloc_usable_size(p) : 0;
    void* q = __libc_realloc(p, n);
    if (q) {
        // Counted as both blocks for a moment: a moving realloc holds both.
        alloc_meter::detail::add((long long)malloc_usable_size(q));
        alloc_meter::detail::sub(old);
    } else if (p && n == 0) {
        alloc_meter::detail::sub(old);  // realloc(p, 0) freed p
    }
    return q;
}

}  // extern "C"

#endif  // TEMBRIX_ALLOC_METER_ASAN
#endif  // TEMBRIX_ALLOC_METER_IMPL
