// Command-line converter between the text form and the binary form.
#include "engine/FormChoice.h"
#include "engine/Unbinpars.h"
#include "engine/Uncpppars.h"
#include "engine/Unfile.h"
#include "engine/unEnums.h"
#include "engine/unRecord.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kUsage =
    "usage: vorn-convert convert [--warnings] [--partial] INPUT OUTPUT\n"
    "       vorn-convert --help\n"
    "\n"
    "Reads INPUT in the binary form when it starts with the binary signature, else in the text form,\n"
    "and writes OUTPUT in the text form when its extension is .cpp, .ext, .hpp, .fsm or .sqm,\n"
    "else in the binary form.\n"
    "  --warnings  also print the text reader's warnings on standard error\n"
    "  --partial   write OUTPUT from what was read even when the text reader stopped at an error\n"
    "Exit status: 0 written, 1 input not read, 2 output not written or bad usage.\n";

void put(std::FILE* stream, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stream);
}

struct Options {
    bool warnings = false;
    bool partial = false;
    std::string input;
    std::string output;
};

// The loaded document: its root, the enum list the load produced, and whether it may be written.
struct Loaded {
    std::unique_ptr<vorn::unClass> root;
    std::unique_ptr<vorn::unEnums> enums;
    bool failed = false;
};

Loaded loadBinary(const std::string& input)
{
    Loaded doc;
    vorn::binParser reader;
    doc.root.reset(reader.Load(input));
    doc.enums.reset(reader.Enums);
    reader.Enums = nullptr;
    if (!doc.root) {
        put(stderr, "Maybe wrong format(binary)\n");
        doc.failed = true;
    }
    return doc;
}

Loaded loadText(const Options& opt)
{
    Loaded doc;
    vorn::cppParser reader;
    doc.root.reset(reader.Load(opt.input));
    doc.enums.reset(reader.Enums);
    reader.Enums = nullptr;
    if (reader.ErrorLine != 0) {
        put(stderr, reader.ErrorLog);
        doc.failed = true;
    }
    if (opt.warnings)
        put(stderr, reader.WarningLog);
    return doc;
}

int save(const Options& opt, const Loaded& doc)
{
    const std::int32_t total = doc.root ? doc.root->Size : 0;
    std::int32_t ok;
    int error;
    if (vorn::IsTextFormName(opt.output)) {
        vorn::cppParser writer;
        writer.WriteTotal = static_cast<decltype(writer.WriteTotal)>(total);
        ok = writer.Save(opt.output, doc.root.get(), doc.enums.get());
        error = writer.File->Error();
    } else {
        vorn::binParser writer;
        writer.WriteTotal = static_cast<decltype(writer.WriteTotal)>(total);
        ok = writer.Save(opt.output, doc.root.get(), doc.enums.get());
        error = writer.File->Error();
    }
    if (!ok) {
        std::string line = "Error on saving " + opt.output;
        if (error != 0)
            line += std::string(": ") + std::strerror(error);
        put(stderr, line + "\n");
        return 2;
    }
    return 0;
}

bool parseArgs(int argc, char** argv, Options& opt)
{
    if (argc < 2 || std::string_view(argv[1]) != "convert")
        return false;
    int i = 2;
    for (; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--warnings")
            opt.warnings = true;
        else if (a == "--partial")
            opt.partial = true;
        else
            break;
    }
    if (argc - i != 2)
        return false;
    opt.input = argv[i];
    opt.output = argv[i + 1];
    return true;
}

} // namespace

static int convertMain(int argc, char** argv)
{
    if (argc == 2 && std::string_view(argv[1]) == "--help") {
        put(stdout, kUsage);
        return 0;
    }
    Options opt;
    if (!parseArgs(argc, argv, opt)) {
        put(stderr, kUsage);
        return 2;
    }
    const bool binary = vorn::HasBinarySignature(opt.input);
    Loaded doc = binary ? loadBinary(opt.input) : loadText(opt);
    int status;
    if (doc.failed) {
        if (!binary && opt.partial && doc.root)
            save(opt, doc);
        status = 1;
    } else {
        status = save(opt, doc);
    }
    // Freeing a large tree node by node only delays the exit; the system takes the memory back at once.
    doc.root.release();
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

int main(int argc, char** argv)
{
    // A write past a file-size limit then fails like a full disk instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    try {
        return convertMain(argc, argv);
    } catch (const std::bad_alloc&) {
        // Unwinding has dropped the writer, and with it any unfinished output.
        put(stderr, "Out of memory\n");
        std::fflush(stderr);
        std::_Exit(1);
    }
}
