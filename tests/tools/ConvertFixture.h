// The converter run as a separate process on files in a scratch folder of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace vorn::testing {

struct ConvertOutcome {
    int status;
    std::string out;
    std::string err;
};

class ConvertFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_dir = std::filesystem::temp_directory_path() /
                ("vorn-" + std::string(test->test_suite_name()) + "-" + std::to_string(::getpid()) + "-" + test->name());
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    std::string put(const std::string& name, const std::string& bytes) const
    {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    static std::string get(const std::string& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static std::string q(const std::string& p) { return "'" + p + "'"; }
    // Runs the converter with args behind prefix (a limit, another user). Its output and error are kept
    // beside the folder, so that they never show among the files a test finds in it.
    ConvertOutcome run(const std::string& args, const std::string& prefix = "") const
    {
        const std::string outFile = m_dir.string() + ".stdout";
        const std::string errFile = m_dir.string() + ".stderr";
        const std::string cmd = prefix + " " + VORN_CONVERT + " " + args + " >" + q(outFile) + " 2>" + q(errFile);
        const int raw = std::system(cmd.c_str());
        ConvertOutcome o{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, get(outFile), get(errFile)};
        std::filesystem::remove(outFile);
        std::filesystem::remove(errFile);
        return o;
    }

    std::filesystem::path m_dir;
};

} // namespace vorn::testing
