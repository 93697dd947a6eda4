// Where the new contents of a file go until they replace it in one step: a temporary next to the
// target, or the target itself when it is a pipe or a device. Shared by every whole-file save.
#pragma once

#include <cstddef>
#include <string>

namespace vorn {

class FileReplacement {
public:
    FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    // Throws an unfinished temporary away; the target stays as it was.
    ~FileReplacement() { Abandon(); }

    // Follows symbolic links from name and opens where the bytes go, keeping an existing file's mode,
    // owner and group where allowed. The handle (never 0..2), or -1 with errno set.
    int Begin(const std::string& name);
    // Makes what was written the target's contents and closes; false with errno set (the target is
    // then as it was, unless it is a pipe or a device).
    bool Commit();
    // Closes without publishing; nothing once committed or never begun.
    void Abandon();

    int Handle() const { return m_fd; }
    bool Open() const { return m_fd >= 0; }
    // Whether the target takes the bytes itself (a pipe or a device).
    bool Direct() const { return m_direct; }

private:
    bool publish();
    void finish();

    int m_fd = -1;
    bool m_direct = false;
    std::string m_target;   // the file the temporary replaces (links resolved)
    std::string m_tempName; // name of a named temporary; empty for an unnamed one
};

// Seam for tests: a probe called at each step of a temporary's set-up (1 and 5 just before the create and
// the link that give it its name, with that name), and the named temporary that file systems without
// unnamed files get, taken everywhere.
struct TemporaryProbe {
    void (*atStep)(int step, const std::string& temporary) = nullptr;
    bool namedOnly = false;
};
extern TemporaryProbe g_temporaryProbe;

// Moves a handle off 0..2, so that 0 can mean failure and the standard streams stay untouched.
int liftHandle(int fd);
// Writes all n bytes, retrying short writes; false with errno set.
bool writeAll(int fd, const char* p, std::size_t n);

} // namespace vorn
