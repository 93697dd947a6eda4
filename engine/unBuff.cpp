#include "engine/unBuff.h"

#include <cstring>

namespace vorn {

void unBuff::Clear()
{
    m_owned.reset();
    Data = nullptr;
    Size = 0;
    Position = 0;
}

char* unBuff::Allocate(std::int32_t size)
{
    Clear();
    if (size < 0)
        return nullptr;
    Owns = true;
    // A whole file is read into it next: its pages are faulted in by one call rather than by the read.
    m_owned = FreshMemory(static_cast<std::size_t>(size) + 1);
    Data = m_owned.data();
    Size = size;
    return m_owned.data();
}

void unBuff::Attach(const char* data, std::int32_t size)
{
    Clear();
    Owns = false;
    Data = data;
    Size = size < 0 ? 0 : size;
}

bool unBuff::Read(void* destination, std::uint32_t n)
{
    if (Position < 0 || Position > Size || n > static_cast<std::uint64_t>(Left()))
        return false;
    if (n)
        std::memcpy(destination, Data + Position, n);
    Position += static_cast<std::int32_t>(n);
    return true;
}

} // namespace vorn
