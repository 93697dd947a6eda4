// Resident memory of the editor around a document's life: before an open, with the document loaded and after
// New, over several rounds, on the offscreen platform. A freed document should give its memory back.
// Usage: memory_rounds [megabytes=52] [rounds=5] [file]
#include "app/EditTextForm.h"
#include "app/MainWindowView.h"
#include "app/Untreebuilder.h"
#include "Generate.h"
#include "platform/Forms.h"
#include "platform/PageControl.h"
#include "platform/ScriptedDialogs.h"
#include "platform/TreeView.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using namespace vorn;

namespace {

long residentKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

double mib(long kib) { return static_cast<double>(kib) / 1024.0; }

} // namespace

int main(int argc, char** argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 52;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    std::string file = argc > 3 ? argv[3] : "";
    fs::path made;
    if (file.empty()) {
        made = fs::temp_directory_path() / ("vorn-memory-" + std::to_string(::getpid()) + ".sqm");
        {
            const std::string text = bench::generate(bench::Shape::Mission, megabytes << 20);
            std::ofstream(made, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
        }
        file = made.string();
    }
    const std::string untitled = (fs::temp_directory_path() / "vorn-memory-new.sqm").string();

    TApplication application(argc, argv);
    ScriptedDialogs dialogs;
    auto form = makeMainWindow();
    auto text = std::make_unique<TTextForm>();
    TextForm = text.get();
    form->Pages->SetActivePage(form->TabSheet1.get());
    form->Show();
    // The editor has painted its window before anyone opens a file.
    Application->ProcessMessages();

    std::printf("file %s, %.1f MB\n", file.c_str(), static_cast<double>(fs::file_size(file)) / 1e6);
    std::printf("round  before MiB  loaded MiB  after New MiB  after/before\n");
    for (int round = 1; round <= rounds; ++round) {
        const long before = residentKiB();
        form->Builder->Open(file);
        const long loaded = residentKiB();
        // What New does once its dialog has answered with a file that does not exist.
        form->Builder->NewFile(untitled);
        const long after = residentKiB();
        std::printf("%5d  %10.1f  %10.1f  %13.1f  %12.3f\n", round, mib(before), mib(loaded), mib(after),
                    static_cast<double>(after) / static_cast<double>(before));
    }
    // The window goes before the application object.
    text.reset();
    form.reset();
    if (!made.empty())
        fs::remove(made);
    return 0;
}
