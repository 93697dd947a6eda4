// Fresh memory faulted in by one call instead of one page fault per page on first touch.
#pragma once

#include <cstddef>

namespace vorn {

// Makes the whole pages of [begin, begin + size) resident and writable; their contents stay as they
// are. Does nothing where the system cannot do this in one call, or for a range under a few pages.
void PrefaultForWrite(void* begin, std::size_t size) noexcept;

} // namespace vorn
