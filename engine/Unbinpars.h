// Reader and writer of the binary form: class bodies linked by absolute offsets, enum table at the end.
#pragma once

#include "engine/PatchableOutput.h"
#include "engine/unkParser.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

class unArray;
class unBuff;

// Entry kinds: the first byte of every entry of a class body.
enum : std::uint8_t { beClass = 0, beValue = 1, beArray = 2, beExtern = 3, beExternAlt = 4 };
// Value types after beValue, and element types inside arrays.
enum : std::uint8_t { bvString = 0, bvFloat = 1, bvInt = 2, bvArray = 3, bvStringAlt = 4 };

class binParser : public unkParser {
public:
    std::unique_ptr<unBuff> Buffer;  // the whole file while a load parses it

    binParser();
    ~binParser() override;

    // 1 when the whole file was written; 0 when it could not be created or a write failed (the old file stays).
    std::int32_t Save(std::string_view fileName, unClass* root, unEnums* enums) override;
    // Closes the file and releases the buffer; Enums, OnProgress and ClassCount stay.
    void Reset() override;

protected:
    // The root named after the file without its folder, or none when the file is missing, unreadable or has
    // no valid header. A body that fails part-way still gives the root with what was read; Enums is then none.
    // Outcome is Partial when the root's body or the enum table failed.
    unClass* Load(std::string_view fileName) override;
    // A message for a load that gave no root or only part of the file.
    void describeLoad(LoadResult& result) const override;

private:
    // Reader: each reads Buffer at its position and returns false when the data fails.
    // ReadClass gives the word after the body's entries in endWord.
    [[nodiscard]] bool ReadClass(unClass* cls, int depth, std::uint32_t& endWord);
    // The root's body from offset 16, with fresh limits.
    [[nodiscard]] bool readRoot(unClass* root, std::uint32_t& end);
    // The first 0 end word met that stands neither at the enum table nor at a class body; kNoWord when none.
    std::uint32_t refusedZeroEnd(std::uint32_t enumOffset);
    [[nodiscard]] bool ReadArray(unArray* arr, int depth);
    [[nodiscard]] bool ReadCompressedInt(std::uint64_t& value);
    // Into a std::string or a node's text.
    template <class Text>
    [[nodiscard]] bool ReadString(Text& out)
    {
        std::string_view text;
        if (!ReadStringView(text))
            return false;
        out.assign(text);
        return true;
    }
    [[nodiscard]] bool ReadStringView(std::string_view& out);
    // False when the table cannot be read whole; Enums is then none.
    bool ReadEnums(std::uint32_t offset);
    [[nodiscard]] bool readByte(std::uint8_t& value);
    [[nodiscard]] bool readWord(std::uint32_t& value);
    [[nodiscard]] bool admitNode();
    [[nodiscard]] bool enterBody(std::uint32_t offset) const;

    // Writer, in one pass over the tree: the output stays in memory until complete, and each offset word is
    // filled in once what it points at is reached.
    // Writes the root's body and the runs of all its descendants, in file order.
    void WriteClass(const unClass* root);
    // One body; returns where the positions of its child-body offset words start in m_slots.
    std::size_t writeBody(const unClass* cls);
    void WriteArray(const unArray* arr);
    void WriteCompressedInt(std::uint32_t value);
    void WriteString(std::string_view s);
    void WriteEnums(const unEnums* enums);

    std::int64_t m_nodesLeft = 0;            // nodes a load may still make
    std::int64_t m_bytesLeft = 0;            // string and count bytes a load may still take in
    std::vector<std::uint32_t> m_openBodies; // offsets of the bodies on the way down from the root
    static constexpr std::uint32_t kNoWord = 0xFFFFFFFF; // no position of a file we read
    std::vector<std::uint32_t> m_bodyOffsets; // every beClass offset met
    std::vector<std::uint32_t> m_zeroEnds;    // positions of the 0 end words met, in reading order
    std::uint32_t m_refusedZeroEnd = kNoWord; // the 0 end word that fails its body

    std::int64_t LastBodyEnd = 0;            // end of the most recent subtree run of a non-root class
    std::vector<std::int64_t> m_slots;       // offset words of child bodies not yet reached, innermost last
    PatchableOutput m_out;
};

} // namespace vorn
