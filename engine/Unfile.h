// A file handle with its name and cached size. Mode kCreate writes a temporary file that
// replaces the target only when the whole file was written, so a failed save never destroys it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class unFile {
public:
    static constexpr std::int32_t kRead = 0;
    static constexpr std::int32_t kCreate = 0xFFFF;

    std::int32_t Handle = -1;
    std::int64_t CachedSize = -1;
    std::string FileName;

    unFile() = default;
    unFile(const unFile&) = delete;
    unFile& operator=(const unFile&) = delete;
    ~unFile();

    // Opens an existing file for reading (mode 0) or creates one (kCreate); the handle, 0 on failure.
    std::int32_t Open(std::string_view name, std::int32_t mode);
    // The new position from the start; -1 when closed or on failure. origin: 0 start, 1 current, 2 end.
    std::int64_t Seek(std::int64_t offset, int origin);
    // The size, computed once per open; -1 when closed.
    std::int64_t Size();
    // The current position; 0 when closed.
    std::int64_t Position();
    // Bytes read, 0 at the end, -1 on failure or when closed.
    std::int32_t Read(void* buffer, std::uint32_t count);
    // Bytes taken (buffered), -1 on failure or when closed; a failure is remembered until Close.
    std::int32_t Write(const void* buffer, std::uint32_t count);
    // Closes; a created file replaces its target only now, and only when every write succeeded.
    // False when the file could not be completed (the target is then as it was).
    bool Close();
    // Whether a write, seek or flush of the open file failed.
    bool Failed() const { return m_failed; }
    // Whether a regular file (not a folder) of that name exists.
    static bool Exists(std::string_view name);

private:
    bool flush();

    std::string m_tempName;  // non-empty while a created file is being written
    std::vector<char> m_out; // pending writes
    bool m_failed = false;
};

} // namespace vorn
