// The shared real-world sample files. Where their folder exists the corpus tests must run and find files; where it
// does not, each is skipped with the folder's name, and configuring says so once.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace vorn::test {

inline std::filesystem::path corpusDir()
{
    return std::filesystem::path(VORN_CORPUS_DIR);
}

inline bool haveCorpus()
{
    return std::filesystem::is_directory(corpusDir());
}

// The regular files of a corpus subfolder, sorted by name.
inline std::vector<std::filesystem::path> corpusFiles(const std::string& sub)
{
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(corpusDir() / sub, ec))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace vorn::test

// Skips the test when the sample files are absent; fails it when they are there but sub holds none.
#define VORN_NEED_CORPUS(sub)                                                                                    \
    do {                                                                                                         \
        if (!::vorn::test::haveCorpus())                                                                         \
            GTEST_SKIP() << "sample files missing: no folder " << ::vorn::test::corpusDir();                     \
        ASSERT_FALSE(::vorn::test::corpusFiles(sub).empty()) << "no files in " << ::vorn::test::corpusDir() / sub; \
    } while (false)
