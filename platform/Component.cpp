/*
 * Keeps each component in its owner's list so that SetName can compare sibling names. The
 * constructor adds the component to that list. The destructor removes it and clears the owner link
 * of the components it owned, which it does not delete.
 */
#include "platform/Component.h"

#include "platform/Exception.h"
#include "platform/SysUtils.h"

#include <algorithm>

namespace vorn {

namespace {

// False for "" and for a leading digit, as in "1st"; "_a1" passes.
bool isIdentifier(const std::string& name)
{
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

} // namespace

TComponent::TComponent(TComponent* owner) : m_owner(owner)
{
    if (m_owner)
        m_owner->m_owned.push_back(this);
}

TComponent::~TComponent()
{
    for (TComponent* owned : m_owned)
        owned->m_owner = nullptr;
    if (m_owner)
        std::erase(m_owner->m_owned, this);
}

void TComponent::SetName(const std::string& name)
{
    if (name == m_name)
        return;
    // "" is accepted and never compared below, so many siblings may stay unnamed.
    if (!name.empty() && !isIdentifier(name))
        throw Exception("'" + name + "' is not a valid component name");
    if (!name.empty() && m_owner) {
        // Case is ignored, so "edit1" clashes with a sibling "Edit1". Renaming this one from
        // "Edit1" to "EDIT1" still passes, because it skips itself.
        const std::string lower = LowerCase(name);
        for (const TComponent* other : m_owner->m_owned)
            if (other != this && LowerCase(other->m_name) == lower)
                throw Exception("A component named " + name + " already exists");
    }
    m_name = name;
}

} // namespace vorn
