/*
 * Chooses between the text and binary forms: a file being read is judged by whether its first
 * bytes match kBinarySignature, and a target being written by its extension checked against one
 * list of text extensions, the same list that builds the dialogs' text patterns. MakeParser then
 * gives the reader and writer for the chosen form.
 */
#include "engine/FormChoice.h"

#include "engine/Unbinpars.h"
#include "engine/Uncpppars.h"
#include "engine/Unfile.h"
#include "engine/unRecord.h"

#include <cstring>

namespace vorn {

namespace {

// In the order the dialog lists their patterns.
constexpr std::string_view kTextExtensions[] = {"cpp", "hpp", "ext", "fsm", "sqm"};

} // namespace

FileForm FormOfFile(std::string_view fileName)
{
    unFile file;
    if (!unFile::Exists(fileName) || !file.Open(fileName, unFile::kRead))
        return FileForm::Text;
    unsigned char head[sizeof kBinarySignature];
    // A file shorter than the signature returns fewer bytes and counts as text.
    if (file.Read(head, sizeof head) != static_cast<std::int32_t>(sizeof head))
        return FileForm::Text;
    return std::memcmp(head, kBinarySignature, sizeof head) == 0 ? FileForm::Binary : FileForm::Text;
}

FileForm FormOfTarget(std::string_view fileName)
{
    const auto folder = fileName.find_last_of("/\\");
    const auto dot = fileName.find_last_of('.');
    // A dot before the last slash or backslash belongs to a folder, so dir.v2/mission has no
    // extension and counts as binary.
    if (dot == std::string_view::npos || (folder != std::string_view::npos && dot < folder))
        return FileForm::Binary;
    const std::string ext = LowerName(fileName.substr(dot + 1));
    for (std::string_view text : kTextExtensions)
        if (ext == text)
            return FileForm::Text;
    return FileForm::Binary;
}

std::unique_ptr<unkParser> MakeParser(FileForm form)
{
    if (form == FileForm::Binary)
        return std::make_unique<binParser>();
    return std::make_unique<cppParser>();
}

std::string DialogFilter()
{
    std::string patterns;
    // Joins the list in its own order into *.cpp;*.hpp;*.ext;*.fsm;*.sqm.
    for (std::string_view ext : kTextExtensions)
        patterns.append(patterns.empty() ? "*." : ";*.").append(ext);
    return "Readable (cpp,hpp,ext,sqm,fsm)|" + patterns +
           "|Binary (bin,rvmat,bisurf,sqc,sav,ArmASave)|*.bin;*.rvmat;*.bisurf;*.sqc;*.sav;*.ArmASave"
           "|All|*.*";
}

} // namespace vorn
