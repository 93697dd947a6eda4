#include "engine/unEnums.h"

namespace vorn {

unEnum* unEnums::Add(std::string_view name)
{
    auto* e = new unEnum{std::string(name), 0, Head, nullptr};
    if (Head)
        Head->Prev = e;
    else
        m_tail = e;
    Head = e;
    ++Count;
    return e;
}

unEnum* unEnums::GetItem(std::uint32_t i) const
{
    if (i >= Count)
        return nullptr;
    unEnum* e = m_tail;
    for (std::uint32_t k = 0; e && k < i; ++k)
        e = e->Prev;
    return e;
}

void unEnums::Clear()
{
    for (unEnum* e = Head; e;) {
        unEnum* older = e->Next;
        delete e;
        e = older;
    }
    Head = m_tail = nullptr;
    Count = 0;
}

bool unEnums::Find(std::string_view name, std::int32_t& value) const
{
    if (name.empty())
        return false;
    for (const unEnum* e = Head; e; e = e->Next)
        if (e->Name == name) {
            value = e->Value;
            return true;
        }
    return false;
}

} // namespace vorn
