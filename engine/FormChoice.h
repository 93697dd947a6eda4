// Which form a file is in and what serves it: by its first bytes when reading, by its name when writing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vorn {

class unkParser;

enum class FileForm : std::uint8_t {
    Text,
    Binary,
};

// The first 12 bytes of every file in the binary form: 00 72 61 50, then the u32 0 and the u32 8.
inline constexpr unsigned char kBinarySignature[12] = {0x00, 0x72, 0x61, 0x50, 0, 0, 0, 0, 8, 0, 0, 0};

// Binary when the file starts with kBinarySignature; text otherwise, a missing or short file included.
FileForm FormOfFile(std::string_view fileName);

// Text when the target name's lower-cased extension is .cpp, .ext, .hpp, .fsm or .sqm; binary otherwise.
FileForm FormOfTarget(std::string_view fileName);

// A new reader and writer of the form.
std::unique_ptr<unkParser> MakeParser(FileForm form);

// The file dialogs' filter: description and patterns of each form, the text form first, then all files.
std::string DialogFilter();

} // namespace vorn
