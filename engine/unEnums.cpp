/*
 * Keeps enum pairs twice: a vector of owners, oldest first, for indexed access, and a list linked
 * from the newest Head for look-up.
 */
#include "engine/unEnums.h"

namespace vorn {

unEnum* unEnums::Add(std::string_view name)
{
    m_items.push_back(std::make_unique<unEnum>(unEnum{std::string(name), 0, Head, nullptr}));
    unEnum* e = m_items.back().get();
    if (Head)
        Head->Prev = e;
    Head = e;
    ++Count;
    return e;
}

unEnum* unEnums::GetItem(std::uint32_t i) const
{
    return i < m_items.size() ? m_items[i].get() : nullptr;
}

void unEnums::Clear()
{
    m_items.clear();
    Head = nullptr;
    Count = 0;
}

// Newest first, so a repeated name resolves to its latest value.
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
