/*
 * Checks that PatchableOutput writes to a file exactly the bytes put into it, with each PatchWord
 * overwriting four earlier bytes in place, and that writing or Clear leaves it empty. Each test
 * builds a std::string model with the same calls. The written helper saves the output through an
 * unFile to a temporary file named for the process, reads it back and deletes it, so the test can
 * compare the bytes with the model.
 */
#include "engine/PatchableOutput.h"
#include "engine/Unfile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

using namespace vorn;
namespace fs = std::filesystem;

namespace {

// Splits v into four chars, lowest byte first: 0x11223344 gives 0x44, 0x33, 0x22, 0x11. The model
// appends these wherever the output gets a word, so the tests expect PutWord and PatchWord to
// store words in this order.
std::string littleEndian(std::uint32_t v)
{
    return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
}

std::string written(PatchableOutput& out)
{
    // The process id in the name keeps test processes that run at the same time from sharing one
    // file.
    const fs::path path = fs::temp_directory_path() / ("vorn-patchable-" + std::to_string(::getpid()) + ".bin");
    unFile file;
    // A zero result fails the check but the helper goes on, so the final comparison also fails
    // instead of the test stopping here.
    EXPECT_NE(file.Open(path.string(), unFile::kCreate), 0);
    out.WriteTo(file);
    EXPECT_TRUE(file.Close());
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file in binary mode, so CR and zero bytes come back exactly as written.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    return bytes;
}

} // namespace

// Patched words in a run of words that starts 0 to 3 bytes in: wherever the blocks end, some of these
// runs put words across each boundary. Pieces of every length, some longer than a block, follow.
TEST(PatchableOutput, WritesWhatWasPutWithEveryPatchInPlace)
{
    // Leading bytes of 0 to 3 move every later word off 4-byte alignment by that amount.
    for (std::size_t lead = 0; lead < 4; ++lead) {
        SCOPED_TRACE(lead);
        PatchableOutput out;
        std::string model(lead, 'x');
        out.Put(model.data(), model.size());
        std::vector<std::int64_t> words;
        // Words of 4 bytes are added until the model reaches 3 << 20 = 3145728 bytes. Each word's
        // position is kept for patching.
        while (model.size() < (std::size_t{3} << 20)) {
            words.push_back(out.Position());
            out.PutWord(0xFFFFFFFFu);
            model += littleEndian(0xFFFFFFFFu);
        }
        std::uint32_t seed = 12345;
        // A linear congruential step from a fixed seed, so every run puts the same pieces.
        auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
        for (int i = 0; i < 2000; ++i) {
            // Bits 20 to 31 masked with 0xFFF give a length of 0 to 4095, so empty pieces occur
            // too. The top byte modulo 26 picks the letter.
            const std::string piece(next() >> 20 & 0xFFF, static_cast<char>('a' + (next() >> 24) % 26));
            out.Put(piece.data(), piece.size());
            model += piece;
            out.PutByte(static_cast<std::uint8_t>(i));
            model += static_cast<char>(i);
            words.push_back(out.Position());
            out.PutWord(0xFFFFFFFFu);
            model += littleEndian(0xFFFFFFFFu);
        }
        const std::string large(std::size_t{3} << 20, 'L');
        out.Put(large.data(), large.size());
        model += large;
        for (const std::int64_t at : words) {
            // The multiplier is odd, so distinct positions below 2^32 get distinct values. A patch
            // written to the wrong word would therefore show in the comparison.
            const auto value = static_cast<std::uint32_t>(at * 2654435761u);
            out.PatchWord(at, value);
            model.replace(static_cast<std::size_t>(at), 4, littleEndian(value));
        }
        // Patches overwrite bytes and do not add any, so Position must still equal every byte put.
        ASSERT_EQ(out.Position(), static_cast<std::int64_t>(model.size()));
        // Comparing with == keeps gtest from printing both multi-megabyte strings when they
        // differ.
        EXPECT_TRUE(written(out) == model) << "the file differs from what was put and patched";
        EXPECT_EQ(out.Position(), 0) << "writing empties the output";
    }
}

TEST(PatchableOutput, AnEmptyOutputWritesNothing)
{
    PatchableOutput out;
    // An empty output, and one that was cleared after a put, must both produce a zero-length file.
    EXPECT_EQ(written(out), "");
    out.PutWord(7);
    out.Clear();
    EXPECT_EQ(written(out), "");
}
