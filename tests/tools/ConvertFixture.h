// The converter run as a separate process on files in a scratch folder of the test's own.
#pragma once

#include "scratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace vorn::testing {

struct ConvertOutcome {
    int status;
    std::string out;
    std::string err;
};

// The scratch folder's own put takes a path; here a test names a file of the folder and gets its path back.
class ConvertFixture : public test::ScratchFolder {
protected:
    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    std::string put(const std::string& name, const std::string& bytes) const
    {
        ScratchFolder::put(path(name), bytes);
        return path(name);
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

};

} // namespace vorn::testing
