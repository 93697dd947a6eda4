/*
 * Reads and writes single keys of an INI file on disk, opening the file again on each call. Each
 * call reads the whole file into memory and splits it into lines, keeping each line's own ending
 * and any UTF-8 byte order mark. locate then finds the first section with the wanted name, that
 * section's first matching key, and where the section's content ends. ReadString only decodes the
 * value it finds. WriteString edits or inserts one line, joins every line back with its original
 * ending, and replaces the file only when the stored value differs from the new one.
 */
#include "platform/IniFiles.h"

#include "platform/Exception.h"
#include "platform/FileReplace.h"
#include "platform/SysUtils.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vorn {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// One physical line. The ending ("\n", "\r\n" or empty for a final line with no newline) is kept
// apart from the text so the file can be written back with its endings unchanged.
struct Line {
    std::string text;
    std::string eol;
};

struct Document {
    std::string bom;
    std::vector<Line> lines;
};

// Strips only spaces and tabs from both ends. An all-blank view gives an empty view.
std::string_view trim(std::string_view s)
{
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

std::optional<std::string> readFile(const std::string& path)
{
    // Returns nullopt only when the file cannot be opened. A read error simply ends the loop with
    // whatever was read so far.
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file)
        return std::nullopt;
    std::string data;
    char buffer[8192];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
        data.append(buffer, n);
    return data;
}

// Splits on '\n' and moves a trailing '\r' into the line ending. For example, "a\r\nb" gives {"a",
// "\r\n"} and {"b", ""}. Empty data gives no lines at all.
Document parse(std::string data)
{
    Document doc;
    std::string_view rest(data);
    if (rest.substr(0, kBom.size()) == kBom) {
        doc.bom = kBom;
        rest.remove_prefix(kBom.size());
    }
    while (!rest.empty()) {
        const std::size_t nl = rest.find('\n');
        Line line;
        if (nl == std::string_view::npos) {
            line.text = rest;
            rest = {};
        } else {
            line.text = rest.substr(0, nl);
            line.eol = "\n";
            rest.remove_prefix(nl + 1);
        }
        if (!line.text.empty() && line.text.back() == '\r') {
            line.text.pop_back();
            line.eol.insert(0, "\r");
        }
        doc.lines.push_back(std::move(line));
    }
    return doc;
}

// The lower-cased section name of a "[name]" line.
std::optional<std::string> sectionOf(const std::string& text)
{
    const std::string_view t = trim(text);
    if (t.empty() || t.front() != '[')
        return std::nullopt;
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos)
        return std::nullopt;
    return LowerCase(trim(t.substr(1, close - 1)));
}

// The lower-cased key of a "key=value" line.
std::optional<std::string> keyOf(const std::string& text)
{
    // Blank lines and ';' comment lines are never keys. The '=' is looked up in the untrimmed
    // text, so the key is everything before the first '='.
    const std::string_view t = trim(text);
    if (t.empty() || t.front() == ';')
        return std::nullopt;
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos)
        return std::nullopt;
    return LowerCase(trim(std::string_view(text).substr(0, eq)));
}

// Called only on lines that keyOf accepted, so an '=' is present. One matching pair of single or
// double quotes around the trimmed value is removed.
std::string valueOf(const std::string& text)
{
    std::string_view v = trim(std::string_view(text).substr(text.find('=') + 1));
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return std::string(v);
}

// Quotes a value whose edges a read would otherwise trim or unquote, so it reads back unchanged.
std::string encodeValue(const std::string& value)
{
    if (value.empty())
        return value;
    const char first = value.front();
    const char last = value.back();
    const bool blankEdge = first == ' ' || first == '\t' || last == ' ' || last == '\t';
    const bool quoted = value.size() >= 2 && (first == '"' || first == '\'') && last == first;
    // For example, the value "a" with its quotes is written as ""a"", and valueOf strips only the
    // outer pair to give back "a".
    return blankEdge || quoted ? '"' + value + '"' : value;
}

struct Position {
    std::optional<std::size_t> section; // index of the "[section]" line
    std::optional<std::size_t> key;     // index of the key's line
    // Stays 0 when the section is absent. Trailing blank lines are left outside, so a key inserted
    // here goes before the blank lines that separate sections.
    std::size_t sectionEnd = 0;         // one past the section's last non-blank line
};

Position locate(const Document& doc, const std::string& section, const std::string& key)
{
    const std::string wantSection = LowerCase(section);
    const std::string wantKey = LowerCase(key);
    Position pos;
    bool inside = false;
    // Lines before the first section header never count, because inside starts false.
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        const std::string& text = doc.lines[i].text;
        if (const auto name = sectionOf(text)) {
            if (inside)
                break; // only the first section of that name counts
            inside = *name == wantSection;
            if (inside) {
                pos.section = i;
                pos.sectionEnd = i + 1;
            }
            continue;
        }
        if (!inside)
            continue;
        if (!trim(text).empty())
            pos.sectionEnd = i + 1;
        if (!pos.key && keyOf(text) == wantKey)
            pos.key = i;
    }
    return pos;
}

// New lines copy the first ending found in the file. An empty file, or one with only an
// unterminated line, gets "\r\n".
std::string lineEnd(const Document& doc)
{
    for (const Line& line : doc.lines)
        if (!line.eol.empty())
            return line.eol;
    return "\r\n";
}

} // namespace

TIniFile::TIniFile(std::string fileName) : m_fileName(std::move(fileName)) {}

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const
{
    auto data = readFile(m_fileName);
    if (!data)
        return def;
    const Document doc = parse(std::move(*data));
    const Position pos = locate(doc, section, key);
    return pos.key ? valueOf(doc.lines[*pos.key].text) : def;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    // A missing or unreadable file acts as an empty one, so the write creates it.
    Document doc = parse(readFile(m_fileName).value_or(std::string()));
    const std::string eol = lineEnd(doc);
    const Position pos = locate(doc, section, key);
    // Rewriting a value that stands already would only risk the file, or fail on a read-only one.
    if (pos.key && valueOf(doc.lines[*pos.key].text) == value)
        return;
    const std::string encoded = encodeValue(value);
    if (pos.key) {
        std::string& text = doc.lines[*pos.key].text;
        // Keeps the key exactly as written, with its case and the spaces before '=', and replaces
        // only the value.
        text = text.substr(0, text.find('=') + 1) + encoded;
    } else {
        // Ends an unterminated last line first, so an appended line does not run on from it.
        if (!doc.lines.empty() && doc.lines.back().eol.empty())
            doc.lines.back().eol = eol;
        std::size_t at = doc.lines.size();
        if (pos.section) {
            at = pos.sectionEnd;
        } else {
            // An absent section is appended at the end of the file with the name as the caller
            // gave it, and the key goes right after it.
            doc.lines.push_back({'[' + section + ']', eol});
            at = doc.lines.size();
        }
        doc.lines.insert(doc.lines.begin() + static_cast<std::ptrdiff_t>(at), Line{key + '=' + encoded, eol});
    }

    std::string out = doc.bom;
    for (const Line& line : doc.lines)
        out += line.text + line.eol;
    if (!ReplaceFile(m_fileName, out))
        throw Exception("Unable to write to " + m_fileName);
}

} // namespace vorn
