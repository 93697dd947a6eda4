// Fuzz inputs as files: the readers load by file name, so each input goes to an in-memory file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace vorn::fuzz {

class MemFile {
public:
    MemFile(const std::uint8_t* data, std::size_t size)
    {
        m_fd = ::memfd_create("vorn-fuzz", 0);
        if (m_fd >= 0 && size)
            (void)!::write(m_fd, data, size);
        m_path = "/proc/self/fd/" + std::to_string(m_fd);
    }
    ~MemFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    MemFile(const MemFile&) = delete;
    MemFile& operator=(const MemFile&) = delete;
    const std::string& path() const { return m_path; }

private:
    int m_fd = -1;
    std::string m_path;
};

// A scratch output file that is removed again.
inline std::string scratchPath(const char* ext)
{
    return "/tmp/vorn-fuzz-" + std::to_string(::getpid()) + ext;
}

} // namespace vorn::fuzz
