// INI files read and written key by key: "[section]" lines followed by "key=value" lines.
#pragma once

#include <string>

namespace vorn {

// An INI file on disk, opened for each read or write and closed at once; section and key names match without regard to case.
class TIniFile {
public:
    explicit TIniFile(std::string fileName);
    // The path given at construction.
    const std::string& FileName() const { return m_fileName; }
    // The value of key in section; def when the file, the section or the key is missing. Never fails.
    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // Replaces (or adds) one key and keeps every other line; the file is written only when the value changes, and
    // then replaced whole. Throws Exception "Unable to write to <path>" on failure (the file stays as it was).
    void WriteString(const std::string& section, const std::string& key, const std::string& value);

private:
    std::string m_fileName;
};

} // namespace vorn
