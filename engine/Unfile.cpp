/*
 * Wraps a POSIX descriptor for whole-file reads and for buffered writes that are published all at
 * once. Open closes any current file first. Reads go straight to the descriptor. Writes to a
 * created file collect in m_out and reach the descriptor when the buffer would pass 64 KiB, or
 * before a seek, size, position or read. The first failure is kept in m_error and m_failed; it
 * blocks later writes and stops Close from committing the replacement, after which release resets
 * the handle, buffer and cached size.
 */
#include "engine/Unfile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

constexpr std::size_t kWriteChunk = 64 * 1024;

} // namespace

unFile::~unFile()
{
    Discard();
}

std::int32_t unFile::Open(std::string_view nameView, std::int32_t mode)
{
    Close();
    m_error = 0;
    const std::string name(nameView);
    if (mode == kCreate)
        return create(name);
    // A missing name or a folder returns 0 without setting the error number.
    if (!Exists(name))
        return 0;
    const int fd = liftHandle(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd < 0) {
        m_error = errno;
        return 0;
    }
    Handle = fd;
    FileName = name;
    return Handle;
}

std::int32_t unFile::create(const std::string& name)
{
    // Writes go to the descriptor that FileReplacement hands out; a failure flag left by an
    // earlier file is cleared here.
    const int fd = m_replacement.Begin(name);
    if (fd < 0) {
        m_error = errno;
        return 0;
    }
    Handle = fd;
    FileName = name;
    m_failed = false;
    m_out.reserve(kWriteChunk);
    return Handle;
}

bool unFile::fail()
{
    // Only the first error number is kept, with EIO used when errno holds none; returning false
    // lets fail end a condition, as it does in Close.
    if (m_error == 0)
        m_error = errno != 0 ? errno : EIO;
    m_failed = true;
    return false;
}

bool unFile::flush()
{
    if (m_out.empty())
        return !m_failed;
    // The buffer is cleared even after a failed write, and the result also reflects any earlier
    // failure.
    if (!writeAll(Handle, m_out.data(), m_out.size()))
        fail();
    m_out.clear();
    return !m_failed;
}

std::int64_t unFile::Seek(std::int64_t offset, int origin)
{
    if (Handle < 0)
        return -1;
    // Pending bytes are written first, so they land at the old position.
    if (!flush())
        return -1;
    const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    const off_t pos = ::lseek(Handle, static_cast<off_t>(offset), whence);
    if (pos < 0) {
        // Only a created file treats a failed seek as a write failure; a file opened for reading
        // just gets -1.
        if (m_replacement.Open())
            fail();
        return -1;
    }
    return pos;
}

std::int64_t unFile::Size()
{
    if (CachedSize >= 0)
        return CachedSize;
    if (Handle < 0)
        return -1;
    flush();
    // The current position is restored after measuring, so calling Size in the middle of a read
    // does not move the reader.
    const off_t here = ::lseek(Handle, 0, SEEK_CUR);
    const off_t end = ::lseek(Handle, 0, SEEK_END);
    if (here < 0 || end < 0)
        return -1;
    ::lseek(Handle, here, SEEK_SET);
    CachedSize = end;
    return CachedSize;
}

std::int64_t unFile::Position()
{
    if (Handle < 0)
        return 0;
    flush();
    const off_t pos = ::lseek(Handle, 0, SEEK_CUR);
    return pos < 0 ? 0 : pos;
}

std::int32_t unFile::Read(void* buffer, std::uint32_t count)
{
    if (Handle < 0)
        return -1;
    if (!flush())
        return -1;
    // The count is capped so that the byte total fits the int32 result.
    if (count > 0x7FFFFFFFu)
        count = 0x7FFFFFFFu;
    char* p = static_cast<char*>(buffer);
    std::uint32_t done = 0;
    // Read until count or the end, so that callers get the whole file in one call.
    while (done < count) {
        const ssize_t r = ::read(Handle, p + done, count - done);
        if (r < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (r == 0)
            break;
        done += static_cast<std::uint32_t>(r);
    }
    return static_cast<std::int32_t>(done);
}

std::int32_t unFile::Write(const void* buffer, std::uint32_t count)
{
    if (Handle < 0 || m_failed)
        return -1;
    if (count > 0x7FFFFFFFu)
        return -1;
    const char* p = static_cast<const char*>(buffer);
    // Example: with 60 KiB buffered, a 10 KiB write flushes the 60 KiB and then buffers the new
    // bytes, while a 70 KiB write is written directly after the flush.
    if (m_out.size() + count > kWriteChunk) {
        if (!flush())
            return -1;
        if (count >= kWriteChunk) {
            if (!writeAll(Handle, p, count)) {
                fail();
                return -1;
            }
            return static_cast<std::int32_t>(count);
        }
    }
    m_out.insert(m_out.end(), p, p + count);
    return static_cast<std::int32_t>(count);
}

bool unFile::Close()
{
    if (Handle < 0)
        return true;
    bool ok = true;
    if (m_replacement.Open()) {
        const bool written = flush();
        // A pipe or a device already holds what was written; a temporary replaces its target only when complete.
        const bool committed = (written || m_replacement.Direct()) && (m_replacement.Commit() || fail());
        m_replacement.Abandon();
        ok = written && committed;
    } else {
        ::close(Handle);
    }
    release();
    return ok;
}

void unFile::Discard()
{
    // A file opened for reading or a direct target has nothing to hold back, so an ordinary Close
    // is enough.
    if (!m_replacement.Open() || m_replacement.Direct()) {
        Close();
        return;
    }
    m_replacement.Abandon();
    release();
}

void unFile::release()
{
    // Swapping with an empty vector frees the buffer's memory, which clear would keep.
    std::vector<char>().swap(m_out);
    m_failed = false;
    CachedSize = -1;
    Handle = -1;
    FileName.clear();
}

bool unFile::Exists(std::string_view name)
{
    struct stat st {};
    return ::stat(std::string(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace vorn
