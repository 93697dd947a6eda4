// Typed values and edited text: fragments read into an existing class.
#include "engine/Uncpppars.h"

#include "engine/UncppparsScan.h"
#include "engine/unBuff.h"
#include "engine/unRecord.h"

namespace vorn {

unClass* cppParser::ParseText(const char* text, std::int32_t length, unClass* target, std::int32_t levelsAbove)
{
    Token.Clear();
    ErrorLine = 0;
    if (!target)
        return nullptr;
    unBuff fragment;
    fragment.Attach(text, length);
    const unClass* enumRoot = m_enumRoot;
    const std::int32_t depth = m_depth;
    // A fragment holds no enum block, and its nesting counts from where its target stands.
    m_enumRoot = nullptr;
    m_depth = levelsAbove >= 0 ? levelsAbove : NestingDepth(target);
    const std::int32_t before = target->Size;
    ParseBody(target, &fragment);
    // The reader counted what it added in target alone.
    if (target->Parent)
        target->Parent->AddSize(target->Size - before);
    m_enumRoot = enumRoot;
    m_depth = depth;
    return target;
}

std::unique_ptr<unRecord> cppParser::MakeSimpleRecord(const char* text, std::int32_t length)
{
    return makeSimpleRecord(text, length, nullptr);
}

unRecord* cppParser::MakeSimpleRecord(const char* text, std::int32_t length, unClass* target)
{
    std::unique_ptr<unRecord> record = makeSimpleRecord(text, length, target);
    unRecord* made = record.get();
    target->AddChild(record.release());
    return made;
}

// Made with its parent, so that the parent's sizes count it.
std::unique_ptr<unRecord> cppParser::makeSimpleRecord(const char* text, std::int32_t length, unClass* parent)
{
    Token.Clear();
    ErrorLine = 0;
    const std::int32_t size = length < 0 ? 0 : length;
    NextToken(text, size, Token);
    // Only whether the text holds exactly one token matters.
    bool single = false;
    if (!Token.IsEnd()) {
        unToken probe = Token;
        NextToken(text, size, probe);
        single = probe.IsEnd();
    }
    if (single && isNumberKind(Token.Kind))
        return makeNumber(Token, text, parent);
    auto str = std::make_unique<unStr>(parent);
    if (size > 0)
        str->Value.assign(text, static_cast<std::size_t>(size));
    return str;
}

} // namespace vorn
