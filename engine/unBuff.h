// A byte buffer with a read position; owns its bytes or lies over someone else's.
#pragma once

#include "engine/Prefault.h"

#include <cstdint>

namespace vorn {

class unBuff {
public:
    const char* Data = nullptr;
    std::int32_t Size = 0;
    std::int32_t Position = 0;
    bool Owns = true;

    unBuff() = default;
    unBuff(const unBuff&) = delete;
    unBuff& operator=(const unBuff&) = delete;
    ~unBuff() { Clear(); }

    // Frees owned bytes; the buffer is then empty. Owns stays as it is.
    void Clear();
    // Replaces the contents by size owned bytes for the caller to fill; none for a negative size.
    char* Allocate(std::int32_t size);
    // Lies over the caller's bytes without owning them.
    void Attach(const char* data, std::int32_t size);
    // Copies n bytes at Position and moves on; false, copying nothing, when they do not lie within the data.
    [[nodiscard]] bool Read(void* destination, std::uint32_t n);
    // Bytes left after Position (0 when Position is out of range).
    std::int64_t Left() const
    {
        if (Position < 0 || Position > Size)
            return 0;
        return static_cast<std::int64_t>(Size) - Position;
    }

private:
    FreshMemory m_owned;
};

} // namespace vorn
