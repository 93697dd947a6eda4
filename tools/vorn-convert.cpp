// Command-line converter between the text form and the binary form.
#include "engine/FormChoice.h"
#include "engine/LoadResult.h"
#include "engine/TextReadback.h"
#include "engine/Unfile.h"
#include "engine/unEnums.h"
#include "engine/unRecord.h"
#include "engine/unkParser.h"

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
    "  --partial   write OUTPUT from what was read even when the input was not read whole\n"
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

// A report of the reader, each line of it ended.
void putLines(std::string_view text)
{
    put(stderr, text);
    if (!text.empty() && text.back() != '\n')
        put(stderr, "\n");
}

vorn::LoadResult load(const Options& opt)
{
    vorn::LoadResult doc = vorn::MakeParser(vorn::FormOfFile(opt.input))->LoadDocument(opt.input);
    putLines(doc.Errors);
    if (opt.warnings)
        putLines(doc.Warnings);
    return doc;
}

// Writes OUTPUT in the form its name gives; error is the file's error number, 0 for none.
bool write(const Options& opt, const vorn::LoadResult& doc, vorn::FileForm form, int& error)
{
    const std::unique_ptr<vorn::unkParser> writer = vorn::MakeParser(form);
    writer->WriteTotal = doc.Root ? doc.Root->Size : 0;
    const bool ok = writer->Save(opt.output, doc.Root.get(), doc.Enums.get()) != 0;
    error = writer->File->Error();
    return ok;
}

int save(const Options& opt, const vorn::LoadResult& doc)
{
    const vorn::FileForm form = vorn::FormOfTarget(opt.output);
    int error = 0;
    if (!write(opt, doc, form, error)) {
        std::string line = "Error on saving " + opt.output;
        if (error != 0)
            line += std::string(": ") + std::strerror(error);
        put(stderr, line + "\n");
        return 2;
    }
    // Written all the same: other tools may read what the text reader does not.
    if (form == vorn::FileForm::Text)
        if (const vorn::TextLoss loss = vorn::FindTextLoss(doc.Root.get(), doc.Enums.get()); loss.Count != 0)
            put(stderr, loss.Message() + "\n");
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
    vorn::LoadResult doc = load(opt);
    int status;
    if (!doc.Complete()) {
        if (opt.partial && doc.Root)
            save(opt, doc);
        status = 1;
    } else {
        status = save(opt, doc);
    }
    // Freeing a large tree node by node only delays the exit; the system takes the memory back at once.
    (void)doc.Root.release();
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
