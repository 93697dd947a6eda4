#include "engine/Unfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

constexpr std::size_t kWriteChunk = 64 * 1024;

std::string folderOf(const std::string& name)
{
    const auto slash = name.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

// Keeps handles off 0..2 so that 0 can mean failure and standard streams stay untouched.
int lift(int fd)
{
    if (fd < 0 || fd > 2)
        return fd;
    int high = fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return high;
}

bool writeAll(int fd, const char* p, std::size_t n)
{
    while (n) {
        const ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (w == 0)
            return false;
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

} // namespace

unFile::~unFile()
{
    Close();
}

std::int32_t unFile::Open(std::string_view nameView, std::int32_t mode)
{
    Close();
    const std::string name(nameView);
    if (mode != kCreate) {
        if (!Exists(name))
            return 0;
        const int fd = lift(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd < 0)
            return 0;
        Handle = fd;
        FileName = name;
        return Handle;
    }

    std::string temp = folderOf(name) + "/.vorn-XXXXXX";
    std::vector<char> pattern(temp.begin(), temp.end());
    pattern.push_back('\0');
    const int fd = lift(::mkstemp(pattern.data()));
    if (fd < 0)
        return 0;
    temp = pattern.data();
    // The replacement keeps the old file's permissions; a new file gets the usual ones.
    struct stat st {};
    mode_t perms;
    if (::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        perms = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        perms = 0666 & ~mask;
    }
    ::fchmod(fd, perms);
    Handle = fd;
    FileName = name;
    m_tempName = temp;
    m_failed = false;
    m_out.reserve(kWriteChunk);
    return Handle;
}

bool unFile::flush()
{
    if (m_out.empty())
        return !m_failed;
    if (!writeAll(Handle, m_out.data(), m_out.size()))
        m_failed = true;
    m_out.clear();
    return !m_failed;
}

std::int64_t unFile::Seek(std::int64_t offset, int origin)
{
    if (Handle < 0)
        return -1;
    if (!flush())
        return -1;
    const int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END;
    const off_t pos = ::lseek(Handle, static_cast<off_t>(offset), whence);
    if (pos < 0) {
        if (!m_tempName.empty())
            m_failed = true;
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
    if (m_out.size() + count > kWriteChunk) {
        if (!flush())
            return -1;
        if (count >= kWriteChunk) {
            if (!writeAll(Handle, p, count)) {
                m_failed = true;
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
    if (!m_tempName.empty()) {
        ok = flush() && ::fsync(Handle) == 0;
        ok = (::close(Handle) == 0) && ok;
        if (ok)
            ok = ::rename(m_tempName.c_str(), FileName.c_str()) == 0;
        if (!ok)
            ::unlink(m_tempName.c_str());
        m_tempName.clear();
        std::vector<char>().swap(m_out);
    } else {
        ::close(Handle);
    }
    m_failed = false;
    CachedSize = -1;
    Handle = -1;
    FileName.clear();
    return ok;
}

bool unFile::Exists(std::string_view name)
{
    struct stat st {};
    return ::stat(std::string(name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace vorn
