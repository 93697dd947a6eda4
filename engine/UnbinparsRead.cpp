#include "engine/Unbinpars.h"

#include "engine/FormChoice.h"
#include "engine/LoadResult.h"
#include "engine/Unfile.h"
#include "engine/unBuff.h"
#include "engine/unEnums.h"
#include "engine/unRecord.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace vorn {

namespace {

// Bodies named by several offsets are read again each time, so a damaged file could repeat long strings
// and counts without end; a sound file takes in each of those bytes once.
constexpr std::int64_t kBytesPerFileByte = 64;

std::uint32_t littleEndian(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// No file holds 2^31 items or more, so such a count is damage, not an empty list.
bool itemCount(std::uint64_t stored, std::int32_t& count)
{
    if (stored > 0x7FFFFFFF)
        return false;
    count = static_cast<std::int32_t>(stored);
    return true;
}

} // namespace

binParser::binParser() : Buffer(std::make_unique<unBuff>()) {}

binParser::~binParser()
{
    binParser::Reset();
}

void binParser::Reset()
{
    File->Discard(); // a save cut short publishes nothing
    Buffer->Clear();
    m_openBodies.clear();
    m_bodyOffsets.clear();
    m_zeroEnds.clear();
    m_out.Clear();
}

unClass* binParser::Load(std::string_view fileName)
{
    Enums = nullptr; // an earlier list belongs to whoever took it
    Outcome = LoadStatus::Failed;
    if (!unFile::Exists(fileName))
        return nullptr;
    if (OnProgress)
        OnProgress(0);
    if (!File->Open(fileName, unFile::kRead)) {
        Reset();
        return nullptr;
    }
    const std::int64_t size = File->Size();
    if (size < 0 || size > 0x7FFFFFFF) {
        Reset();
        return nullptr;
    }
    char* bytes = Buffer->Allocate(static_cast<std::int32_t>(size));
    if (!bytes || File->Read(bytes, static_cast<std::uint32_t>(size)) != size) {
        Reset();
        return nullptr;
    }
    File->Close();

    const auto* data = reinterpret_cast<const unsigned char*>(Buffer->Data);
    if (size < 16 || std::memcmp(data, kBinarySignature, sizeof kBinarySignature) != 0) {
        Reset();
        return nullptr;
    }

    auto root = std::make_unique<unClass>(nullptr);
    root->Name = BaseName(fileName);
    const std::uint32_t enumOffset = littleEndian(data + 12);
    const std::int32_t classesBefore = ClassCount;
    std::uint32_t end = 0;
    bool whole;
    {
        // A binary file makes well over two bytes of tree per byte of it.
        const ExpectedNodeBytes expected(static_cast<std::size_t>(size) * 2);
        m_refusedZeroEnd = kNoWord;
        whole = readRoot(root.get(), end);
        // Whether a 0 end word stands at a body is known only once every offset is read. Where one
        // does not, the file is read again and that word fails its body; sound files are read once.
        m_refusedZeroEnd = refusedZeroEnd(enumOffset);
        if (m_refusedZeroEnd != kNoWord) {
            const ProgressFn progress = std::exchange(OnProgress, nullptr);
            root->Clear();
            ClassCount = classesBefore;
            whole = readRoot(root.get(), end);
            OnProgress = progress;
        }
    }
    if (OnProgress)
        OnProgress(0);
    // The root's end word is the enum count when no class body follows it: 0 says there is no table.
    if (whole && end != 0)
        whole = ReadEnums(enumOffset);
    Outcome = whole ? LoadStatus::Complete : LoadStatus::Partial;
    Reset();
    return root.release();
}

bool binParser::readRoot(unClass* root, std::uint32_t& end)
{
    const auto size = static_cast<std::int64_t>(Buffer->Size);
    m_nodesLeft = size - 1; // the root is the first node made
    m_bytesLeft = size * kBytesPerFileByte;
    m_zeroEnds.clear();
    m_bodyOffsets.clear();
    m_openBodies.assign(1, 16);
    Buffer->Position = 16;
    return ReadClass(root, 0, end);
}

// Tools that write no trailer words leave the next bytes of the file as a body's end word: 0 where the
// enum table or an empty class's body follows. Any other 0 is what a cut-short write leaves.
std::uint32_t binParser::refusedZeroEnd(std::uint32_t enumOffset)
{
    if (m_zeroEnds.empty())
        return kNoWord;
    std::sort(m_bodyOffsets.begin(), m_bodyOffsets.end());
    for (const std::uint32_t at : m_zeroEnds)
        if (at != enumOffset && !std::binary_search(m_bodyOffsets.begin(), m_bodyOffsets.end(), at))
            return at;
    return kNoWord;
}

bool binParser::admitNode()
{
    if (m_nodesLeft <= 0)
        return false;
    --m_nodesLeft;
    return true;
}

bool binParser::enterBody(std::uint32_t offset) const
{
    if (offset >= static_cast<std::uint32_t>(Buffer->Size))
        return false;
    return std::find(m_openBodies.begin(), m_openBodies.end(), offset) == m_openBodies.end();
}

// Kinds, types and words are most of the reads of a load, so they are read in place, not by a call.
bool binParser::readByte(std::uint8_t& value)
{
    if (Buffer->Left() < 1)
        return false;
    value = static_cast<std::uint8_t>(Buffer->Data[Buffer->Position++]);
    return true;
}

bool binParser::readWord(std::uint32_t& value)
{
    if (Buffer->Left() < 4)
        return false;
    value = littleEndian(reinterpret_cast<const unsigned char*>(Buffer->Data) + Buffer->Position);
    Buffer->Position += 4;
    return true;
}

bool binParser::ReadCompressedInt(std::uint64_t& value)
{
    value = 0;
    const std::int64_t left = Buffer->Left();
    if (left == 0)
        return false;
    const auto* p = reinterpret_cast<const unsigned char*>(Buffer->Data) + Buffer->Position;
    for (std::int64_t i = 0; i < left; ++i) {
        const unsigned char b = p[i];
        // Every group counts; a value past 64 bits stays at the largest, which no count may be.
        const std::uint64_t group = b & 0x7F;
        if (group != 0) {
            const std::int64_t shift = 7 * i;
            if (shift >= 64 || group > (~std::uint64_t{0} >> shift))
                value = ~std::uint64_t{0};
            else
                value |= group << shift;
        }
        if (!(b & 0x80)) {
            m_bytesLeft -= i + 1;
            if (m_bytesLeft < 0)
                return false;
            Buffer->Position += static_cast<std::int32_t>(i + 1);
            return true;
        }
    }
    return false;
}

bool binParser::ReadStringView(std::string_view& out)
{
    const std::int64_t left = Buffer->Left();
    if (left == 0)
        return false;
    const char* p = Buffer->Data + Buffer->Position;
    // Most strings are short names; a call to memchr would cost more than the first bytes' loop.
    const auto limit = static_cast<std::size_t>(left);
    std::size_t length = 0;
    while (length < limit && length < 16 && p[length] != '\0')
        ++length;
    if (length == 16) {
        const void* zero = std::memchr(p + 16, 0, limit - 16);
        if (!zero)
            return false;
        length = static_cast<std::size_t>(static_cast<const char*>(zero) - p);
    } else if (length == limit) {
        return false;
    }
    m_bytesLeft -= static_cast<std::int64_t>(length) + 1;
    if (m_bytesLeft < 0)
        return false;
    out = std::string_view(p, length);
    Buffer->Position += static_cast<std::int32_t>(length + 1);
    return true;
}

bool binParser::ReadClass(unClass* cls, int depth, std::uint32_t& endWord)
{
    ++ClassCount;
    Progress(Buffer->Position, Buffer->Size);
    if (!ReadString(cls->Inherits))
        return false;
    std::uint64_t stored;
    std::int32_t n;
    if (!ReadCompressedInt(stored) || !itemCount(stored, n))
        return false;
    for (std::int32_t i = 0; i < n; ++i) {
        std::uint8_t kind;
        if (!readByte(kind))
            return false;
        switch (kind) {
        case beClass: {
            if (!admitNode())
                return false;
            auto child = std::make_unique<unClass>(nullptr);
            std::uint32_t offset;
            if (!ReadString(child->Name) || !readWord(offset))
                return false;
            m_bodyOffsets.push_back(offset);
            // A body past the nesting limit would not read back, so its class is not made.
            if (depth + 1 > kMaxNesting)
                return false;
            const std::int32_t resume = Buffer->Position;
            unClass* body = child.get();
            {
                // In the tree before its body is read, so a failing body keeps what was read of it.
                const OpenContainer open(cls, child.release());
                if (!enterBody(offset))
                    return false;
                Buffer->Position = static_cast<std::int32_t>(offset);
                m_openBodies.push_back(offset);
                std::uint32_t childEnd = 0;
                const bool read = ReadClass(body, depth + 1, childEnd);
                m_openBodies.pop_back();
                if (!read)
                    return false;
            }
            Buffer->Position = resume;
            break;
        }
        case beValue: {
            std::uint8_t type;
            if (!readByte(type))
                return false;
            if (type == bvString || type == bvStringAlt) {
                if (!admitNode())
                    return false;
                auto node = std::make_unique<unStr>(nullptr);
                if (!ReadString(node->Name) || !ReadString(node->Value))
                    return false;
                AdoptFinished(cls, node.release());
            } else if (type == bvFloat || type == bvInt) {
                if (!admitNode())
                    return false;
                std::unique_ptr<unRecord> node;
                std::uint32_t bits;
                if (type == bvFloat)
                    node = std::make_unique<unFloat>(nullptr);
                else
                    node = std::make_unique<unInt>(nullptr);
                if (!ReadString(node->Name) || !readWord(bits))
                    return false;
                if (type == bvFloat)
                    std::memcpy(&static_cast<unFloat*>(node.get())->Value, &bits, 4);
                else
                    static_cast<unInt*>(node.get())->Value = static_cast<std::int32_t>(bits);
                AdoptFinished(cls, node.release());
            } else {
                return false;
            }
            break;
        }
        case beArray: {
            if (!admitNode())
                return false;
            auto arr = std::make_unique<unArray>(nullptr);
            if (!ReadString(arr->Name) || !ReadArray(arr.get(), depth + 1))
                return false;
            AdoptFinished(cls, arr.release());
            break;
        }
        case beExtern:
        case beExternAlt: {
            if (!admitNode())
                return false;
            auto child = std::make_unique<unClass>(nullptr);
            if (!ReadString(child->Name))
                return false;
            child->IsVirtual = true;
            AdoptFinished(cls, child.release());
            break;
        }
        default:
            return false;
        }
    }
    const auto at = static_cast<std::uint32_t>(Buffer->Position);
    if (!readWord(endWord))
        return false;
    if (endWord == 0) {
        if (at == m_refusedZeroEnd)
            return false;
        m_zeroEnds.push_back(at);
    }
    return true;
}

bool binParser::ReadArray(unArray* arr, int depth)
{
    if (depth > kMaxNesting)
        return false;
    std::uint64_t stored;
    std::int32_t n;
    if (!ReadCompressedInt(stored) || !itemCount(stored, n))
        return false;
    // Every element takes at least two bytes, so a forged count reserves no more than the file holds.
    if (n > 0)
        arr->Reserve(static_cast<std::uint32_t>(std::min<std::int64_t>(n, Buffer->Left() / 2)));
    for (std::int32_t i = 0; i < n; ++i) {
        std::uint8_t type;
        if (!readByte(type))
            return false;
        if (type > bvStringAlt)
            return false;
        if (!admitNode())
            return false;
        switch (type) {
        case bvString:
        case bvStringAlt: {
            std::string_view value;
            if (!ReadStringView(value))
                return false;
            arr->AppendString(value);
            break;
        }
        case bvFloat: {
            std::uint32_t bits;
            if (!readWord(bits))
                return false;
            float value;
            std::memcpy(&value, &bits, 4);
            arr->AppendFloat(value);
            break;
        }
        case bvInt: {
            std::uint32_t bits;
            if (!readWord(bits))
                return false;
            arr->AppendInt(static_cast<std::int32_t>(bits));
            break;
        }
        default: { // bvArray
            auto nested = std::make_unique<unArray>(nullptr);
            if (!ReadArray(nested.get(), depth + 1))
                return false;
            AdoptFinished(arr, nested.release());
            break;
        }
        }
    }
    arr->FitStorage();
    return true;
}

bool binParser::ReadEnums(std::uint32_t offset)
{
    if (offset > static_cast<std::uint32_t>(Buffer->Size))
        return false;
    Buffer->Position = static_cast<std::int32_t>(offset);
    std::uint32_t stored;
    std::int32_t n;
    if (!readWord(stored) || !itemCount(stored, n))
        return false;
    auto list = std::make_unique<unEnums>();
    for (std::int32_t i = 0; i < n; ++i) {
        std::string name;
        std::uint32_t value;
        if (!ReadString(name) || !readWord(value))
            return false; // the load keeps its tree, without a list
        list->AddPair(name, static_cast<std::int32_t>(value));
    }
    Enums = list.release();
    return true;
}

void binParser::describeLoad(LoadResult& result) const
{
    if (result.Partial())
        result.Errors = "Maybe wrong format(binary): only part of the file was read";
    else if (!result.Complete())
        result.Errors = "Maybe wrong format(binary)";
}

} // namespace vorn
