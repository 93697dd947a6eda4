#include "platform/FileReplace.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vorn {

namespace {

std::string folderOf(const std::string& name)
{
    const auto slash = name.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : name.substr(0, slash);
}

bool followLinks(std::string& name)
{
    for (int i = 0; i < 40; ++i) {
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return true;
        std::vector<char> buffer(PATH_MAX + 1);
        const ssize_t n = ::readlink(name.c_str(), buffer.data(), buffer.size());
        if (n < 0 || static_cast<std::size_t>(n) >= buffer.size())
            return false;
        const std::string link(buffer.data(), static_cast<std::size_t>(n));
        name = link.front() == '/' ? link : folderOf(name) + "/" + link;
    }
    return false;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t w = ::write(fd, bytes.data(), bytes.size());
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(w));
    }
    return true;
}

// Gives the finished file a name next to the target, then moves it over the target.
bool publish(int fd, std::string& tempName, const std::string& target)
{
    const std::string folder = folderOf(target);
    if (tempName.empty()) {
        static unsigned counter = 0;
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        for (;;) {
            std::string name = folder + "/.vorn-" + std::to_string(::getpid()) + "-ini" + std::to_string(++counter);
            int linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
            if (linked != 0 && errno == ENOENT)
                linked = ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
            if (linked == 0) {
                tempName = std::move(name);
                break;
            }
            if (errno != EEXIST)
                return false;
        }
    }
    if (::rename(tempName.c_str(), target.c_str()) != 0)
        return false;
    tempName.clear();
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        if (::fsync(dir) != 0)
            errno = 0;
        ::close(dir);
    }
    return true;
}

} // namespace

bool ReplaceFile(const std::string& path, std::string_view bytes)
{
    std::string target = path;
    if (!followLinks(target))
        return false;
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return false;
    if (exists && !S_ISREG(st.st_mode)) {
        const int fd = ::open(target.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool ok = writeAll(fd, bytes);
        return ::close(fd) == 0 && ok;
    }
    // The folder may allow the rename while the file itself is write-protected.
    if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0)
        return false;
    const std::string folder = folderOf(target);
    std::string tempName;
    int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0) {
        std::string pattern = folder + "/.vorn-XXXXXX";
        fd = ::mkstemp(pattern.data());
        if (fd < 0)
            return false;
        tempName = pattern;
    }
    mode_t perms;
    if (exists) {
        perms = st.st_mode & 07777;
        if (::fchown(fd, st.st_uid, st.st_gid) != 0)
            errno = 0; // only root may give a file away
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        perms = 0666 & ~mask;
    }
    if (::fchmod(fd, perms) != 0)
        errno = 0;
    const bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0 && publish(fd, tempName, target);
    ::close(fd);
    if (!tempName.empty())
        ::unlink(tempName.c_str());
    return ok;
}

} // namespace vorn
