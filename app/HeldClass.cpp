/*
 * Each change of what is held drops any owned copy before pointing at the new class.
 */
#include "app/HeldClass.h"

#include "engine/unRecord.h"

namespace vorn {

HeldClass::HeldClass() = default;

HeldClass::~HeldClass() = default;

void HeldClass::Refer(unClass* cls)
{
    m_owned.reset();
    m_class = cls;
}

void HeldClass::Own(std::unique_ptr<unClass> copy)
{
    m_owned = std::move(copy);
    m_class = m_owned.get();
}

void HeldClass::Clear() { Refer(nullptr); }

} // namespace vorn
