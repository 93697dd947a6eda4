#include "engine/Unbinpars.h"
#include "engine/Unparstypes.h"

#include "engine/Unfile.h"
#include "engine/unEnums.h"
#include "engine/unRecord.h"

#include <cassert>
#include <cstring>

namespace vorn {

namespace {

constexpr std::size_t kWindow = 64 * 1024;

void littleEndian(std::uint32_t value, unsigned char* out)
{
    out[0] = static_cast<unsigned char>(value);
    out[1] = static_cast<unsigned char>(value >> 8);
    out[2] = static_cast<unsigned char>(value >> 16);
    out[3] = static_cast<unsigned char>(value >> 24);
}

bool hasBody(const unRecord* node)
{
    return node->Type == rtClass && !static_cast<const unClass*>(node)->IsVirtual;
}

// The form ends a string at its first zero byte; one written inside would break every field after it.
std::string_view storedText(std::string_view s)
{
    return BeforeZero(s);
}

std::int64_t stringSize(std::string_view s)
{
    return static_cast<std::int64_t>(storedText(s).size()) + 1;
}

std::int64_t compressedSize(std::uint32_t value)
{
    std::int64_t n = 1;
    while (value >>= 7)
        ++n;
    return n;
}

std::int64_t arraySize(const unArray* arr)
{
    std::int64_t size = compressedSize(arr->Count);
    for (const unItem item : arr->Items()) {
        switch (item.Type()) {
        case rtArray:
            size += 1 + arraySize(item.Array());
            break;
        case rtInt:
        case rtFloat:
            size += 5;
            break;
        case rtString:
            size += 1 + stringSize(item.Text());
            break;
        default:
            size += 2;
            break;
        }
    }
    return size;
}

std::int64_t entrySize(const unRecord* child)
{
    const std::int64_t name = stringSize(child->Name);
    switch (child->Type) {
    case rtClass:
        return 1 + name + (hasBody(child) ? 4 : 0);
    case rtString:
        return 2 + name + stringSize(static_cast<const unStr*>(child)->Value);
    case rtInt:
    case rtFloat:
        return 2 + name + 4;
    default: // rtArray
        return 1 + name + arraySize(static_cast<const unArray*>(child));
    }
}

} // namespace

std::int32_t binParser::Save(std::string_view fileName, unClass* root, unEnums* enums)
{
    if (!File->Open(fileName, unFile::kCreate))
        return 0;
    WriteCount = 1;
    LastBodyEnd = 0;
    m_window.assign(kWindow, 0);
    m_fill = 0;
    m_written = 0;
    m_runs.clear();
    m_nextRun = 0;
    if (OnProgress)
        OnProgress(0);

    unClass empty(nullptr);
    if (root)
        root->Inherits.clear();
    else
        root = &empty;
    std::int64_t rootBody;
    // The enum table follows the root's body and the runs of its child classes; the enum count stands
    // where the root's end word would be.
    const std::int64_t enumOffset = 16 + measure(root, rootBody) + rootBody;

    static constexpr unsigned char kHeader[12] = {0x00, 0x72, 0x61, 0x50, 0, 0, 0, 0, 8, 0, 0, 0};
    put(kHeader, sizeof kHeader);
    putWord(static_cast<std::uint32_t>(enumOffset));
    WriteClass(root, true, rootBody);
    assert(position() == enumOffset);
    WriteEnums(enums);
    flushWindow();
    std::vector<char>().swap(m_window);
    m_fill = 0;
    std::vector<RunSize>().swap(m_runs);
    return File->Close() ? 1 : 0;
}

std::int64_t binParser::measure(const unClass* cls, std::int64_t& body)
{
    // An explicit stack, so that any depth of classes can be saved.
    struct Frame {
        const unClass* cls;
        const unRecord* next;  // the next child to look at
        std::size_t slot;      // where the next child body's size goes
        std::int64_t body;
        std::int64_t runs;     // the runs of the child bodies measured so far
    };
    std::vector<Frame> stack;
    auto open = [&](const unClass* c) {
        std::int64_t size = stringSize(c->Inherits) + compressedSize(c->Count);
        std::size_t withBody = 0;
        for (const unRecord* child = c->First(); child; child = child->Prev) {
            size += entrySize(child);
            withBody += hasBody(child);
        }
        // A class's block comes before those of its descendants, the order in which WriteClass takes them.
        stack.push_back({c, c->First(), m_runs.size(), size, 0});
        m_runs.resize(m_runs.size() + withBody);
    };
    open(cls);
    for (;;) {
        Frame& f = stack.back();
        while (f.next && !hasBody(f.next))
            f.next = f.next->Prev;
        if (f.next) {
            const auto* child = static_cast<const unClass*>(f.next);
            f.next = f.next->Prev;
            open(child);
            continue;
        }
        const Frame done = f;
        stack.pop_back();
        if (stack.empty()) {
            body = done.body;
            return done.runs;
        }
        // SubtreeEnd, body, then the runs of its child classes or else its BodyTrailer.
        const std::int64_t run = 4 + done.body + (done.runs ? done.runs : 4);
        Frame& parent = stack.back();
        m_runs[parent.slot++] = {run, done.body};
        parent.runs += run;
    }
}

void binParser::WriteClass(const unClass* cls, bool isRoot, std::int64_t bodySize)
{
    struct Frame {
        const unClass* cls;
        const unRecord* next;  // the next child to look at
        std::size_t slot;      // the size of the next child body
    };
    std::vector<Frame> stack;
    stack.push_back({cls, cls->First(), writeBody(cls, bodySize)});
    while (!stack.empty()) {
        Frame& f = stack.back();
        while (f.next && !hasBody(f.next))
            f.next = f.next->Prev;
        if (f.next) {
            const auto* child = static_cast<const unClass*>(f.next);
            f.next = f.next->Prev;
            const RunSize size = m_runs[f.slot++];
            putWord(static_cast<std::uint32_t>(position() + size.run)); // SubtreeEnd
            stack.push_back({child, child->First(), writeBody(child, size.body)});
            continue;
        }
        stack.pop_back();
        if (stack.empty() && isRoot)
            return; // its end word is the enum count that Save writes next
        // Only a class without child bodies ends past the last completed run: it gets its BodyTrailer.
        const std::int64_t end = position();
        if (end != LastBodyEnd)
            putWord(static_cast<std::uint32_t>(end + 4));
        LastBodyEnd = position();
    }
}

std::size_t binParser::writeBody(const unClass* cls, std::int64_t bodySize)
{
    const std::int64_t start = position();
    ++WriteCount;
    if (WriteCount % 4 == 0)
        Progress(WriteCount, WriteTotal);
    WriteString(cls->Inherits);
    WriteCompressedInt(cls->Count);

    const std::size_t block = m_nextRun;
    std::size_t k = block;
    // Child bodies follow this body in child order, each 4 bytes past its SubtreeEnd word.
    std::int64_t nextRun = start + bodySize;
    for (const unRecord* child = cls->First(); child; child = child->Prev) {
        switch (child->Type) {
        case rtClass:
            putByte(hasBody(child) ? beClass : beExtern);
            WriteString(child->Name);
            if (hasBody(child)) {
                putWord(static_cast<std::uint32_t>(nextRun + 4));
                nextRun += m_runs[k++].run;
            }
            break;
        case rtString:
            putByte(beValue);
            putByte(bvString);
            WriteString(child->Name);
            WriteString(static_cast<const unStr*>(child)->Value);
            break;
        case rtInt:
            putByte(beValue);
            putByte(bvInt);
            WriteString(child->Name);
            putWord(static_cast<std::uint32_t>(static_cast<const unInt*>(child)->Value));
            break;
        case rtFloat: {
            putByte(beValue);
            putByte(bvFloat);
            WriteString(child->Name);
            std::uint32_t bits;
            std::memcpy(&bits, &static_cast<const unFloat*>(child)->Value, 4);
            putWord(bits);
            break;
        }
        default: // rtArray
            putByte(beArray);
            WriteString(child->Name);
            WriteArray(static_cast<const unArray*>(child));
            break;
        }
    }
    assert(position() == start + bodySize);
    m_nextRun = k;
    return block;
}

void binParser::WriteArray(const unArray* arr)
{
    WriteCompressedInt(arr->Count);
    for (const unItem item : arr->Items()) {
        switch (item.Type()) {
        case rtArray:
            putByte(bvArray);
            WriteArray(item.Array());
            break;
        case rtInt:
            putByte(bvInt);
            putWord(static_cast<std::uint32_t>(item.Int()));
            break;
        case rtFloat: {
            putByte(bvFloat);
            const float value = item.Float();
            std::uint32_t bits;
            std::memcpy(&bits, &value, 4);
            putWord(bits);
            break;
        }
        case rtString:
            putByte(bvString);
            WriteString(item.Text());
            break;
        default:
            // A class has no element form; an empty string keeps the count true and the file readable.
            putByte(bvString);
            putByte(0);
            break;
        }
    }
}

void binParser::WriteCompressedInt(std::uint32_t value)
{
    unsigned char bytes[5];
    std::size_t n = 0;
    do {
        bytes[n] = static_cast<unsigned char>(value & 0x7F);
        value >>= 7;
        if (value)
            bytes[n] |= 0x80;
        ++n;
    } while (value);
    put(bytes, n);
}

void binParser::WriteString(std::string_view s)
{
    s = storedText(s);
    put(s.data(), s.size());
    putByte(0);
}

void binParser::WriteEnums(const unEnums* enums)
{
    putWord(enums ? enums->GetCount() : 0);
    if (!enums)
        return;
    for (const unEnum* e = enums->First(); e; e = e->Prev) {
        WriteString(e->Name);
        putWord(static_cast<std::uint32_t>(e->Value));
    }
}

// The window is sized once and filled by copies: growing a vector piece by piece cost more than the
// bytes themselves. Only a piece longer than the window grows it.
void binParser::put(const void* bytes, std::size_t n)
{
    if (m_fill + n > kWindow)
        flushWindow();
    if (m_fill + n > m_window.size())
        m_window.resize(m_fill + n);
    std::memcpy(m_window.data() + m_fill, bytes, n);
    m_fill += n;
}

void binParser::putByte(std::uint8_t value)
{
    if (m_fill >= m_window.size())
        m_window.resize(m_fill + 1);
    m_window[m_fill++] = static_cast<char>(value);
    if (m_fill >= kWindow)
        flushWindow();
}

void binParser::putWord(std::uint32_t value)
{
    unsigned char b[4];
    littleEndian(value, b);
    put(b, 4);
}

void binParser::flushWindow()
{
    // A failed write is remembered by File and makes Close, and so the save, fail.
    if (m_fill > 0)
        File->Write(m_window.data(), static_cast<std::uint32_t>(m_fill));
    m_written += static_cast<std::int64_t>(m_fill);
    m_fill = 0;
}

} // namespace vorn
