// A fixture with an empty folder of the test's own, removed afterwards, for tests that touch real files.
#pragma once

#include "Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

namespace vorn::test {

class ScratchFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The folder name joins suite name, process id and test name under the system temp folder,
        // so tests and concurrent runs get distinct folders.
        m_dir = std::filesystem::temp_directory_path() /
                ("vorn-" + std::string(test->test_suite_name()) + "-" + std::to_string(::getpid()) + "-" + test->name());
        // Clears anything left at that path by an earlier run before the folder is created again.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string path(std::string_view name) const { return (m_dir / name).string(); }
    static void put(const std::string& p, std::string_view bytes) { writeBytes(p, bytes); }
    static std::string get(const std::string& p) { return readBytes(p); }
    // Counts the folder's direct entries, files and subfolders alike, without descending.
    std::size_t entries() const
    {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(m_dir), {}));
    }

    std::filesystem::path m_dir;
};

} // namespace vorn::test
