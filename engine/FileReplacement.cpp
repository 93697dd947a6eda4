#include "engine/FileReplacement.h"

#include "engine/StopCleanup.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vorn {

TemporaryProbe g_temporaryProbe;

namespace {

constexpr int kMaxLinks = 40;

std::string folderOf(const std::string& name)
{
    const auto slash = name.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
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

void probeStep(int step, const std::string& temporary = {})
{
    if (g_temporaryProbe.atStep)
        g_temporaryProbe.atStep(step, temporary);
}

// Made and registered for removal on a stop as one step, the handlers installed before there is a file to
// leave: a stop at any moment removes it once it exists, and never a file of that name made by another.
int openNamedTemporary(const std::string& folder, std::string& name)
{
    for (;;) {
        std::string candidate = linkName(folder);
        const int fd = MakeRemovedOnStop(candidate, [&] {
            probeStep(1, candidate);
            return ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        });
        if (fd >= 0) {
            name = std::move(candidate);
            probeStep(2);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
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

int liftHandle(int fd)
{
    if (fd < 0 || fd > 2)
        return fd;
    const int high = fcntl(fd, F_DUPFD_CLOEXEC, 3);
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

int FileReplacement::Begin(const std::string& name)
{
    Abandon();
    std::string target = name;
    if (!followLinks(target))
        return -1;
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    if (exists && !S_ISREG(st.st_mode)) {
        // A pipe or a device cannot be replaced by a file: it takes the bytes itself.
        const int fd = liftHandle(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
        if (fd < 0)
            return -1;
        m_fd = fd;
        m_direct = true;
        return m_fd;
    }
    // The folder may allow the rename while the file itself is write-protected.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return -1;
    const std::string folder = folderOf(target);
    std::string temp;
    // An unnamed file vanishes with the process; it gets a name only when it is complete.
    int fd = g_temporaryProbe.namedOnly ? -1 : ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        probeStep(0);
        fd = openNamedTemporary(folder, temp);
        if (fd < 0)
            return -1;
    }
    fd = liftHandle(fd);
    if (fd < 0) {
        const int saved = errno;
        if (!temp.empty()) {
            ::unlink(temp.c_str());
            KeepOnStop(temp);
        }
        errno = saved;
        return -1;
    }
    probeStep(3);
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
    probeStep(4);
    m_fd = fd;
    m_direct = false;
    m_tempName = std::move(temp);
    m_target = std::move(target);
    return m_fd;
}

bool FileReplacement::Commit()
{
    if (m_fd < 0)
        return true;
    bool ok;
    if (m_direct)
        ok = ::close(m_fd) == 0;
    else {
        ok = ::fsync(m_fd) == 0 && publish();
        const int saved = errno;
        ::close(m_fd);
        errno = saved;
    }
    m_fd = -1;
    finish();
    return ok;
}

bool FileReplacement::publish()
{
    const std::string folder = folderOf(m_target);
    if (m_tempName.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
        for (;;) {
            std::string name = linkName(folder);
            // Named from here on, so a stop before the rename must not leave it behind.
            const int linked = MakeRemovedOnStop(name, [&] {
                probeStep(5, name);
                int made = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
                if (made != 0 && errno == ENOENT) // no /proc
                    made = ::linkat(m_fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
                return made;
            });
            if (linked == 0) {
                m_tempName = std::move(name);
                break;
            }
            if (errno != EEXIST)
                return false;
        }
    }
    if (::rename(m_tempName.c_str(), m_target.c_str()) != 0)
        return false;
    KeepOnStop(m_tempName);
    m_tempName.clear();
    syncFolder(folder);
    return true;
}

void FileReplacement::Abandon()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    finish();
}

// Leaves nothing behind: a named temporary that did not replace its target is removed.
void FileReplacement::finish()
{
    if (!m_tempName.empty()) {
        const int saved = errno;
        ::unlink(m_tempName.c_str());
        KeepOnStop(m_tempName);
        errno = saved;
    }
    m_tempName.clear();
    m_target.clear();
    m_direct = false;
}

} // namespace vorn
