#include "engine/Unfile.h"

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorn {

namespace {

constexpr std::size_t kWriteChunk = 64 * 1024;
constexpr int kMaxLinks = 40;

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
    const int saved = errno;
    ::close(fd);
    errno = saved;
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
        if (w == 0) {
            errno = ENOSPC;
            return false;
        }
        p += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

// The file that name finally points to through symbolic links; it need not exist yet.
bool followLinks(std::string& name)
{
    for (int i = 0; i < kMaxLinks; ++i) {
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t n = ::readlink(name.c_str(), buffer.data(), buffer.size());
        if (n < 0)
            return false;
        if (static_cast<std::size_t>(n) >= buffer.size()) {
            errno = ENAMETOOLONG;
            return false;
        }
        std::string link(buffer.data(), static_cast<std::size_t>(n));
        name = link.front() == '/' ? link : folderOf(name) + "/" + link;
    }
    errno = ELOOP;
    return false;
}

// A name for linking a finished file next to its target; unique within this process and across processes.
std::string linkName(const std::string& folder)
{
    static unsigned counter = 0;
    return folder + "/.vorn-" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

void syncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Some file systems refuse to sync a folder; the file itself is already on disk.
    if (::fsync(fd) != 0)
        errno = 0;
    ::close(fd);
}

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
    if (!Exists(name))
        return 0;
    const int fd = lift(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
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
    std::string target = name;
    if (!followLinks(target)) {
        m_error = errno;
        return 0;
    }
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        m_error = EISDIR;
        return 0;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        // A pipe or a device cannot be replaced by a file: it takes the bytes itself.
        const int fd = lift(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
        if (fd < 0) {
            m_error = errno;
            return 0;
        }
        Handle = fd;
        m_target = Target::direct;
    } else {
        // The folder may allow the rename while the file itself is write-protected.
        if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            m_error = errno;
            return 0;
        }
        const std::string folder = folderOf(target);
        std::string temp;
        // An unnamed file vanishes with the process; it gets a name only when it is complete.
        int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (fd < 0) {
            std::string pattern = folder + "/.vorn-XXXXXX";
            fd = ::mkstemp(pattern.data());
            if (fd < 0) {
                m_error = errno;
                return 0;
            }
            temp = pattern;
        }
        fd = lift(fd);
        if (fd < 0) {
            m_error = errno;
            if (!temp.empty())
                ::unlink(temp.c_str());
            return 0;
        }
        mode_t perms;
        if (exists) {
            perms = st.st_mode & 07777;
            // Only root may give a file away; others keep it as their own.
            if (::fchown(fd, st.st_uid, st.st_gid) != 0)
                errno = 0;
        } else {
            const mode_t mask = ::umask(0);
            ::umask(mask);
            perms = 0666 & ~mask;
        }
        if (::fchmod(fd, perms) != 0)
            errno = 0;
        Handle = fd;
        m_target = Target::temporary;
        m_tempName = temp;
        m_finalName = target;
    }
    FileName = name;
    m_failed = false;
    m_out.reserve(kWriteChunk);
    return Handle;
}

bool unFile::fail()
{
    if (m_error == 0)
        m_error = errno != 0 ? errno : EIO;
    m_failed = true;
    return false;
}

bool unFile::flush()
{
    if (m_out.empty())
        return !m_failed;
    if (!writeAll(Handle, m_out.data(), m_out.size()))
        fail();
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
        if (m_target != Target::none)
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
    if (m_target == Target::temporary) {
        ok = flush() && (::fsync(Handle) == 0 || fail()) && publish();
        ::close(Handle);
        if (!m_tempName.empty())
            ::unlink(m_tempName.c_str());
    } else if (m_target == Target::direct) {
        ok = flush();
        ok = (::close(Handle) == 0 || fail()) && ok;
    } else {
        ::close(Handle);
    }
    release();
    return ok;
}

bool unFile::publish()
{
    const std::string folder = folderOf(m_finalName);
    if (m_tempName.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(Handle);
        for (;;) {
            std::string name = linkName(folder);
            int linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
            if (linked != 0 && errno == ENOENT) // no /proc
                linked = ::linkat(Handle, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
            if (linked == 0) {
                m_tempName = std::move(name);
                break;
            }
            if (errno != EEXIST)
                return fail();
        }
    }
    if (::rename(m_tempName.c_str(), m_finalName.c_str()) != 0)
        return fail();
    m_tempName.clear();
    syncFolder(folder);
    return true;
}

void unFile::Discard()
{
    if (m_target != Target::temporary) {
        Close();
        return;
    }
    ::close(Handle);
    if (!m_tempName.empty())
        ::unlink(m_tempName.c_str());
    release();
}

void unFile::release()
{
    m_target = Target::none;
    m_tempName.clear();
    m_finalName.clear();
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
