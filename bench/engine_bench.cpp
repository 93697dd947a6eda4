// Speed and memory of the engine's readers and writers, and of whole converter runs.
#include "Generate.h"

#include "engine/LoadResult.h"
#include "engine/Unbinpars.h"
#include "engine/Uncpppars.h"
#include "engine/unEnums.h"
#include "engine/unRecord.h"
#include "engine/NodePool.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace vorn;

namespace {

// Created once per process on first call and named by the process id, so two runs at the same time
// write into separate folders; main removes it once every benchmark has run.
fs::path workDir()
{
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("vorn-bench-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

std::int64_t fileSize(const std::string& p)
{
    return static_cast<std::int64_t>(fs::file_size(p));
}

// Heap in use: the allocator's own count plus the node pool's blocks (the pool maps its chunks itself).
std::size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd + nodeBytesInUse();
}

// The parser lives only for the call; only the root is kept, and the returned pointer owns the
// whole tree.
std::unique_ptr<unClass> loadText(const std::string& p)
{
    cppParser reader;
    return reader.LoadDocument(p).Root;
}

std::unique_ptr<unClass> loadBin(const std::string& p)
{
    binParser reader;
    return reader.LoadDocument(p).Root;
}

// A text file and its binary twin for one input.
struct Input {
    std::string text;
    std::string bin;
};

void writeFile(const std::string& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

// Writes the binary twin into the work folder as name.bin from the tree the text reader builds, so
// both forms hold the same content; the text path itself is used as it stands.
Input prepare(const std::string& name, const std::string& textPath)
{
    Input in{textPath, (workDir() / (name + ".bin")).string()};
    auto root = loadText(textPath);
    binParser writer;
    writer.Save(in.bin, root.get(), nullptr);
    return in;
}

// Load time and the heap the loaded tree takes, per byte of input.
void load(benchmark::State& state, std::unique_ptr<unClass> (*loader)(const std::string&), std::string path)
{
    const std::int64_t bytes = fileSize(path);
    std::size_t treeBytes = 0;
    for (auto _ : state) {
        // The heap growth around the load alone counts as the tree's size, and only the last
        // iteration's value is kept; 80 MB more heap after loading an 8 MB file gives a counter of
        // 10.
        const std::size_t before = heapInUse();
        auto root = loader(path);
        treeBytes = heapInUse() - before;
        benchmark::DoNotOptimize(root.get());
        // Freeing is left out of the timing and done before the next iteration, so each load
        // starts from the same heap.
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["tree_bytes_per_input_byte"] = static_cast<double>(treeBytes) / static_cast<double>(bytes);
}

template <class Writer>
void save(benchmark::State& state, std::string source, bool sourceIsBin)
{
    // The tree is built once, outside the timing, from either form; each iteration only writes it.
    auto root = sourceIsBin ? loadBin(source) : loadText(source);
    // The text writer writes out.cpp and any other writer out.bin, overwritten on each iteration.
    const std::string out = (workDir() / (std::string("out") + (std::is_same_v<Writer, cppParser> ? ".cpp" : ".bin"))).string();
    for (auto _ : state) {
        Writer writer;
        benchmark::DoNotOptimize(writer.Save(out, root.get(), nullptr));
    }
    // Writers finish with a sync to the disk, so wall time is what a user waits for.
    state.SetBytesProcessed(state.iterations() * fileSize(out));
}

void convert(benchmark::State& state, std::string input, std::string output)
{
    // The converter runs through the shell with both paths in single quotes; a nonzero exit status
    // marks the benchmark as failed.
    const std::string cmd = std::string(VORN_CONVERT) + " convert '" + input + "' '" + output + "'";
    for (auto _ : state)
        if (std::system(cmd.c_str()) != 0)
            state.SkipWithError("vorn-convert failed");
    state.SetBytesProcessed(state.iterations() * fileSize(input));
}

// Six benchmarks per input: loading and saving in each form, and a converter run in each
// direction; the binary save writes the tree read from the text file.
void registerInput(const std::string& label, const Input& in)
{
    benchmark::RegisterBenchmark(("text_load/" + label).c_str(), load, loadText, in.text)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("text_save/" + label).c_str(), save<cppParser>, in.text, false)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(("bin_load/" + label).c_str(), load, loadBin, in.bin)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("bin_save/" + label).c_str(), save<binParser>, in.text, false)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(("convert_to_bin/" + label).c_str(), convert, in.text,
                                 (workDir() / "conv.bin").string())->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark(("convert_to_text/" + label).c_str(), convert, in.bin,
                                 (workDir() / "conv.cpp").string())->Unit(benchmark::kMillisecond)->UseRealTime();
}

} // namespace

int main(int argc, char** argv)
{
    using bench::Shape;
    // Twelve generated inputs, four shapes at 1, 8 and 64 MB; mb << 20 turns megabytes into bytes,
    // so 8 gives 8388608.
    for (Shape shape : {Shape::Mission, Shape::Config, Shape::Wide, Shape::Deep})
        for (std::size_t mb : {1, 8, 64}) {
            const std::string name = std::string(bench::shapeName(shape)) + "_" + std::to_string(mb) + "MB";
            const std::string path = (workDir() / (name + ".cpp")).string();
            writeFile(path, bench::generate(shape, mb << 20));
            registerInput(name, prepare(name, path));
        }
    // Corpus documents are added only where they exist, so the generated set runs without them.
    const fs::path corpus = VORN_CORPUS_DIR;
    for (const char* name : {"text/A3A_sara.mission.sqm", "text/RightGames.mission.sqm"}) {
        const fs::path p = corpus / name;
        if (fs::exists(p))
            registerInput(p.filename().string(), prepare(p.filename().string(), p.string()));
    }
    // Binary corpus files have no text twin, so each gets binary loading, a binary save of its own
    // tree and conversion to text.
    for (const char* name : {"binary/zeusSqm_mission_16385o.sqm", "binary/DAM_config.bin"}) {
        const fs::path p = corpus / name;
        if (!fs::exists(p))
            continue;
        const std::string label = p.filename().string();
        benchmark::RegisterBenchmark(("bin_load/" + label).c_str(), load, loadBin, p.string())->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("bin_save/" + label).c_str(), save<binParser>, p.string(), true)->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark(("convert_to_text/" + label).c_str(), convert, p.string(),
                                     (workDir() / "conv.cpp").string())->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    // Everything is registered first, so command-line filters can choose among all of it.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(workDir());
    return 0;
}
