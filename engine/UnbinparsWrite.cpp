#include "engine/Unbinpars.h"
#include "engine/FormChoice.h"
#include "engine/Unparstypes.h"

#include "engine/Unfile.h"
#include "engine/unEnums.h"
#include "engine/unRecord.h"

#include <cstring>

namespace vorn {

namespace {

bool hasBody(const unRecord* node)
{
    return node->Type == rtClass && !static_cast<const unClass*>(node)->IsVirtual;
}

// The form ends a string at its first zero byte; one written inside would break every field after it.
std::string_view storedText(std::string_view s)
{
    return BeforeZero(s);
}

} // namespace

std::int32_t binParser::Save(std::string_view fileName, unClass* root, unEnums* enums)
{
    if (!File->Open(fileName, unFile::kCreate))
        return 0;
    WriteCount = 1;
    LastBodyEnd = 0;
    m_out.Clear();
    m_slots.clear();
    if (OnProgress)
        OnProgress(0);

    unClass empty(nullptr);
    if (root)
        root->Inherits.clear();
    else
        root = &empty;

    m_out.Put(kBinarySignature, sizeof kBinarySignature);
    // The enum table follows the root's body and the runs of its child classes; the enum count stands
    // where the root's end word would be.
    const std::int64_t enumOffset = m_out.Position();
    m_out.PutWord(0);
    WriteClass(root);
    m_out.PatchWord(enumOffset, static_cast<std::uint32_t>(m_out.Position()));
    WriteEnums(enums);
    m_out.WriteTo(*File);
    std::vector<std::int64_t>().swap(m_slots);
    return File->Close() ? 1 : 0;
}

void binParser::WriteClass(const unClass* root)
{
    struct Frame {
        const unRecord* next;   // the next child to look at
        std::size_t slot;       // in m_slots, where the next child body's offset word is
        std::size_t slots;      // where this class's offset words start in m_slots
        std::int64_t endWord;   // where this class's SubtreeEnd word is; -1 for the root
    };
    // An explicit stack, so that any depth of classes can be saved.
    std::vector<Frame> stack;
    std::size_t first = writeBody(root);
    stack.push_back({root->First(), first, first, -1});
    for (;;) {
        Frame& f = stack.back();
        while (f.next && !hasBody(f.next))
            f.next = f.next->Prev;
        if (f.next) {
            // A child's run: SubtreeEnd, its body (where the parent's entry points), then the runs of its
            // child classes or else its BodyTrailer.
            const auto* child = static_cast<const unClass*>(f.next);
            f.next = f.next->Prev;
            const std::int64_t endWord = m_out.Position();
            m_out.PutWord(0);
            m_out.PatchWord(m_slots[f.slot++], static_cast<std::uint32_t>(m_out.Position()));
            first = writeBody(child);
            stack.push_back({child->First(), first, first, endWord});
            continue;
        }
        const Frame done = f;
        stack.pop_back();
        m_slots.resize(done.slots);
        if (stack.empty())
            return; // the root's end word is the enum count that Save writes next
        // Only a class without child bodies ends past the last completed run: it gets its BodyTrailer.
        const std::int64_t end = m_out.Position();
        if (end != LastBodyEnd)
            m_out.PutWord(static_cast<std::uint32_t>(end + 4));
        LastBodyEnd = m_out.Position();
        m_out.PatchWord(done.endWord, static_cast<std::uint32_t>(LastBodyEnd));
    }
}

std::size_t binParser::writeBody(const unClass* cls)
{
    ++WriteCount;
    if (WriteCount % 4 == 0)
        Progress(WriteCount, WriteTotal);
    WriteString(cls->Inherits);
    WriteCompressedInt(cls->Count);

    const std::size_t slots = m_slots.size();
    for (const unRecord* child = cls->First(); child; child = child->Prev) {
        switch (child->Type) {
        case rtClass:
            m_out.PutByte(hasBody(child) ? beClass : beExtern);
            WriteString(child->Name);
            if (hasBody(child)) {
                // Where the child's body will be is known once its run begins.
                m_slots.push_back(m_out.Position());
                m_out.PutWord(0);
            }
            break;
        case rtString:
            m_out.PutByte(beValue);
            m_out.PutByte(bvString);
            WriteString(child->Name);
            WriteString(static_cast<const unStr*>(child)->Value);
            break;
        case rtInt:
            m_out.PutByte(beValue);
            m_out.PutByte(bvInt);
            WriteString(child->Name);
            m_out.PutWord(static_cast<std::uint32_t>(static_cast<const unInt*>(child)->Value));
            break;
        case rtFloat: {
            m_out.PutByte(beValue);
            m_out.PutByte(bvFloat);
            WriteString(child->Name);
            std::uint32_t bits;
            std::memcpy(&bits, &static_cast<const unFloat*>(child)->Value, 4);
            m_out.PutWord(bits);
            break;
        }
        case rtArray:
            m_out.PutByte(beArray);
            WriteString(child->Name);
            WriteArray(static_cast<const unArray*>(child));
            break;
        }
    }
    return slots;
}

void binParser::WriteArray(const unArray* arr)
{
    WriteCompressedInt(arr->Count);
    for (const unItem item : arr->Items()) {
        switch (item.Type()) {
        case rtArray:
            m_out.PutByte(bvArray);
            WriteArray(item.Array());
            break;
        case rtInt:
            m_out.PutByte(bvInt);
            m_out.PutWord(static_cast<std::uint32_t>(item.Int()));
            break;
        case rtFloat: {
            m_out.PutByte(bvFloat);
            const float value = item.Float();
            std::uint32_t bits;
            std::memcpy(&bits, &value, 4);
            m_out.PutWord(bits);
            break;
        }
        case rtString:
            m_out.PutByte(bvString);
            WriteString(item.Text());
            break;
        case rtClass:
            // A class has no element form; an empty string keeps the count true and the file readable.
            m_out.PutByte(bvString);
            m_out.PutByte(0);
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
    m_out.Put(bytes, n);
}

void binParser::WriteString(std::string_view s)
{
    s = storedText(s);
    m_out.Put(s.data(), s.size());
    m_out.PutByte(0);
}

void binParser::WriteEnums(const unEnums* enums)
{
    m_out.PutWord(enums ? enums->GetCount() : 0);
    if (!enums)
        return;
    for (const unEnum* e = enums->First(); e; e = e->Prev) {
        WriteString(e->Name);
        m_out.PutWord(static_cast<std::uint32_t>(e->Value));
    }
}

} // namespace vorn
