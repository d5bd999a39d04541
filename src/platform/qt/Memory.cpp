/*
 * Rounds a large buffer inward to whole pages and passes that range to madvise; smaller buffers
 * are left alone.
 */
#include "platform/qt/Memory.h"

#include <QtGlobal>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

void PreferHugePages(void* buffer, std::size_t size) {
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t HugePage = std::uintptr_t{2} << 20;
    // From 4 MiB on, a buffer holds an aligned 2 MiB stretch wherever it starts.
    if (size < 2 * HugePage)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(buffer);
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    // With 4096-byte pages, a start of 5000 gives 8192.
    const std::uintptr_t from = (start + page - 1) & ~(page - 1);
    const std::uintptr_t to = (start + size) & ~(page - 1);
    // Only advice: where it is refused, the buffer is filled as before.
    madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#else
    Q_UNUSED(buffer);
    Q_UNUSED(size);
#endif
}
