#pragma once

#include <cstddef>

// Asks that a buffer of megabytes, not yet written, be backed by huge pages where the system
// offers them: filling fresh memory page by page costs more than the work done in it.
void PreferHugePages(void* buffer, std::size_t size);
