// Writes one generated benchmark document to a file, for measurements from the shell.
#include "Generate.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kUsage = "usage: vorn-generate mission|config|wide|deep MB OUTPUT\n";

// Compares the name with each shape's shapeName; with no match it returns false and leaves shape
// unchanged.
bool shapeFromName(std::string_view name, vorn::bench::Shape& shape)
{
    using vorn::bench::Shape;
    for (const Shape s : {Shape::Mission, Shape::Config, Shape::Wide, Shape::Deep})
        if (name == vorn::bench::shapeName(s)) {
            shape = s;
            return true;
        }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    vorn::bench::Shape shape{};
    char* end = nullptr;
    // strtol runs only with four arguments; otherwise end stays null, and the short-circuit below
    // never reads it.
    const long mb = argc == 4 ? std::strtol(argv[2], &end, 10) : 0;
    // Rejects an unknown shape, a size with no digits or with trailing text such as 8MB, and a
    // size of zero or less; usage errors exit with 2, file errors with 1.
    if (argc != 4 || !shapeFromName(argv[1], shape) || end == argv[2] || *end != '\0' || mb <= 0) {
        std::fputs(kUsage.data(), stderr);
        return 2;
    }
    const std::string text = vorn::bench::generate(shape, static_cast<std::size_t>(mb) * 1024 * 1024);
    std::FILE* out = std::fopen(argv[3], "wb");
    if (!out) {
        std::perror(argv[3]);
        return 1;
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
    if (std::fclose(out) != 0 || !written) {
        std::perror(argv[3]);
        return 1;
    }
    return 0;
}
