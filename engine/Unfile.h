// A file handle with its name and cached size. Mode kCreate writes a temporary file that
// replaces the target only when Close finds the whole file written, so a failed or abandoned
// save never destroys it and a killed process leaves no partial file behind.
#pragma once

#include "engine/FileReplacement.h"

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
    // Closes a file opened for reading; a created file that was not closed is discarded.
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
    // Closes without publishing: a created file is thrown away and its target stays as it was.
    void Discard();
    // Whether a write, seek or flush of the open file failed.
    bool Failed() const { return m_failed; }
    // The system's error number of the first failure since the last Open (kept past Close); 0 when none.
    int Error() const { return m_error; }
    // Whether a regular file (not a folder) of that name exists.
    static bool Exists(std::string_view name);

private:
    bool flush();
    bool fail();
    std::int32_t create(const std::string& name);
    void release();

    FileReplacement m_replacement; // open while a created file is being written
    std::vector<char> m_out; // pending writes
    bool m_failed = false;
    int m_error = 0;
};

} // namespace vorn
