// How a created file reaches its target: only a clean Close publishes it, through links, into pipes,
// keeping the old file's mode and owner, and a failure keeps the system's reason.
#include "engine/Unfile.h"

#include "fileSizeLimit.h"
#include "scratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace vorn;
namespace fs = std::filesystem;

namespace {

// Adds helpers to the scratch folder for a large payload and for writing a whole payload in one
// call.
class FileReplace : public vorn::test::ScratchFolder {
protected:
    // Larger than the write buffer, so bytes really reach the file system before Close.
    static std::string big() { return std::string(200000, 'n'); }
    static bool writeAll(unFile& f, const std::string& bytes)
    {
        // Write returns the byte count as int32, so success means the whole payload was accepted
        // in one call.
        return f.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size())) == static_cast<std::int32_t>(bytes.size());
    }
};

} // namespace

TEST_F(FileReplace, OnlyCloseEverPublishes)
{
    struct Case {
        const char* what;
        std::optional<std::string> old;  // the target before, if any
        bool discard;                    // Discard, else just destroy the object
    };
    const Case cases[] = {
        {"existing target, destroyed", "old", false},
        {"existing target, discarded", "old", true},
        {"new target, destroyed", std::nullopt, false},
        {"new target, discarded", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder, so entries() counts only what that case left.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        if (c.old)
            put(path("t.bin"), *c.old);
        {
            unFile f;
            ASSERT_GT(f.Open(path("t.bin"), unFile::kCreate), 0);
            ASSERT_TRUE(writeAll(f, big()));
            if (c.discard) {
                // Discard drops the handle at once, so the later Close has nothing to publish and
                // still returns true.
                f.Discard();
                EXPECT_EQ(f.Handle, -1);
                EXPECT_TRUE(f.Close());
            }
        }
        // Without a successful Close the target is as before: the old bytes if it existed, absent
        // otherwise, with no temporary left.
        EXPECT_EQ(unFile::Exists(path("t.bin")), c.old.has_value());
        if (c.old) {
            EXPECT_EQ(get(path("t.bin")), *c.old);
        }
        EXPECT_EQ(entries(), c.old ? 1u : 0u);
    }
}

TEST_F(FileReplace, ASymlinkIsWrittenThroughAndStaysALink)
{
    fs::create_directory(m_dir / "real");
    put(path("real/data.cpp"), "old");
    fs::create_symlink("real/data.cpp", m_dir / "hop.cpp");    // relative to the link's folder
    fs::create_symlink(m_dir / "hop.cpp", m_dir / "link.cpp"); // a chain of two
    fs::create_symlink("real/new.cpp", m_dir / "dangling.cpp");
    struct Case {
        const char* link;
        const char* file;
    };
    // A two-link chain to an existing file and a link to a missing file are each followed to their
    // final target, resolved relative to the link's folder.
    for (const Case c : {Case{"link.cpp", "real/data.cpp"}, Case{"dangling.cpp", "real/new.cpp"}}) {
        SCOPED_TRACE(c.link);
        unFile f;
        ASSERT_GT(f.Open(path(c.link), unFile::kCreate), 0);
        // FileName keeps the path as given, not the resolved one.
        EXPECT_EQ(f.FileName, path(c.link));
        ASSERT_TRUE(writeAll(f, "new"));
        ASSERT_TRUE(f.Close());
        // The link itself stays a symlink; only the file it points at changes.
        EXPECT_TRUE(fs::is_symlink(m_dir / c.link));
        EXPECT_EQ(get(path(c.file)), "new");
    }
    EXPECT_TRUE(fs::is_symlink(m_dir / "hop.cpp"));
    EXPECT_EQ(entries(), 4u);  // real, hop, link, dangling: no temporary anywhere
    // The real folder holds the old file plus the one created through the dangling link.
    EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(m_dir / "real"), {})), 2u);
}

TEST_F(FileReplace, APipeTakesTheBytesItself)
{
    ASSERT_EQ(::mkfifo(path("pipe").c_str(), 0600), 0);
    std::string received;
    // The reader runs on its own thread because opening a FIFO for writing waits for a reader, and
    // the payload is larger than the pipe can hold at once.
    std::thread reader([&] { received = get(path("pipe")); });
    const std::string bytes = big() + "end";
    bool closed;
    {
        unFile f;
        EXPECT_GT(f.Open(path("pipe"), unFile::kCreate), 0);
        EXPECT_TRUE(writeAll(f, bytes));
        closed = f.Close();
    }
    reader.join();
    EXPECT_TRUE(closed);
    EXPECT_EQ(received, bytes);
    // The pipe is written directly rather than replaced by a regular file, and no temporary sits
    // beside it.
    EXPECT_TRUE(fs::is_fifo(m_dir / "pipe"));
    EXPECT_EQ(entries(), 1u);
}

TEST_F(FileReplace, FailuresKeepTheSystemsReason)
{
    unFile f;
    EXPECT_EQ(f.Open(path("no/such/out.bin"), unFile::kCreate), 0);
    // Error holds the system's code from the failed Open: ENOENT for a missing folder, EISDIR when
    // the target is a folder.
    EXPECT_EQ(f.Error(), ENOENT);
    EXPECT_EQ(f.Open(m_dir.string(), unFile::kCreate), 0);
    EXPECT_EQ(f.Error(), EISDIR);

    put(path("keep"), "kept");
    bool closed;
    {
        test::FileSizeLimit limit(1000);
        ASSERT_TRUE(limit.ok());
        ASSERT_GT(f.Open(path("keep"), unFile::kCreate), 0);
        EXPECT_EQ(f.Error(), 0);
        // Both 200000-byte writes exceed the 1000-byte limit; the first failure records EFBIG.
        writeAll(f, big());
        writeAll(f, big()); // a later failure does not hide the first reason
        closed = f.Close();
    }
    EXPECT_FALSE(closed);
    EXPECT_EQ(f.Error(), EFBIG);  // kept past Close
    EXPECT_EQ(get(path("keep")), "kept");
    EXPECT_EQ(entries(), 1u);
    ASSERT_GT(f.Open(path("keep"), unFile::kCreate), 0);
    EXPECT_EQ(f.Error(), 0);  // until the next Open
    f.Discard();
}

TEST_F(FileReplace, AReplacedFileKeepsModeOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may hand a file to another user";
    put(path("owned"), "old");
    // The old file gets another owner and group and mode 0640, so keeping them is visible after
    // the replacement.
    ASSERT_EQ(::chown(path("owned").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(path("owned").c_str(), 0640), 0);
    unFile f;
    ASSERT_GT(f.Open(path("owned"), unFile::kCreate), 0);
    ASSERT_TRUE(writeAll(f, "new"));
    ASSERT_TRUE(f.Close());
    struct stat st {};
    ASSERT_EQ(::stat(path("owned").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    // Only the permission bits, including setuid, setgid and sticky, are compared.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(get(path("owned")), "new");
}
