// Named components with an owner, the base of forms, controls and menu items.
#pragma once

#include "platform/Types.h"

#include <string>
#include <vector>

namespace vorn {

// A component with a name that is unique among the components of its owner.
class TComponent : public TObject {
public:
    // The owner does not delete the component; it only keeps the names unique.
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    // The owner given at construction, or none.
    TComponent* Owner() const { return m_owner; }
    // The component name ("" until set).
    const std::string& Name() const { return m_name; }
    // ASCII letters, digits and "_", not a digit first, differing without regard to case from the owner's other components; throws Exception otherwise.
    void SetName(const std::string& name);

private:
    TComponent* m_owner;
    std::vector<TComponent*> m_owned;
    std::string m_name;
};

} // namespace vorn
