// What the class clipboard holds: a class of the document by reference, or a detached copy of its own.
#pragma once

#include <memory>

namespace vorn {

class unClass;

class HeldClass {
public:
    HeldClass();
    ~HeldClass();
    HeldClass(const HeldClass&) = delete;
    HeldClass& operator=(const HeldClass&) = delete;

    // Holds cls, which stays where it is; a later paste copies it as it is then.
    void Refer(unClass* cls);
    // Holds the copy; it is deleted when the clipboard lets it go.
    void Own(std::unique_ptr<unClass> copy);
    // Holds nothing; an owned copy is deleted.
    void Clear();

    // The class held, or none.
    unClass* Get() const { return m_class; }
    bool Empty() const { return m_class == nullptr; }
    bool Owns() const { return m_owned != nullptr; }
    // Whether cls is the class held by reference; an owned copy is never in the document.
    bool Refers(const void* cls) const { return cls && !m_owned && cls == m_class; }

private:
    unClass* m_class = nullptr;
    std::unique_ptr<unClass> m_owned;  // m_class itself, when the copy is owned
};

} // namespace vorn
