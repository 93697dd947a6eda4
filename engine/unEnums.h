// The enum table of a document: named 32-bit constants in the order they were added.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorn {

struct unEnum {
    std::string Name;
    std::int32_t Value = 0;
    unEnum* Next = nullptr;  // older neighbour
    unEnum* Prev = nullptr;  // newer neighbour
};

class unEnums {
public:
    unEnum* Head = nullptr;  // newest pair
    std::uint32_t Count = 0;

    unEnums() = default;
    unEnums(const unEnums&) = delete;
    unEnums& operator=(const unEnums&) = delete;
    ~unEnums() { Clear(); }

    // Adds a pair (name, 0) as the newest and returns it.
    unEnum* Add(std::string_view name);
    void AddPair(std::string_view name, std::int32_t value) { Add(name)->Value = value; }
    std::uint32_t GetCount() const { return Count; }
    // Pair i counted from the oldest; none when i >= Count.
    unEnum* GetItem(std::uint32_t i) const;
    // The oldest pair, then each newer one through Prev.
    unEnum* First() const { return m_items.empty() ? nullptr : m_items.front().get(); }
    void Clear();
    // Case-sensitive look-up, newest first; an empty name is never found. value is written only on success.
    bool Find(std::string_view name, std::int32_t& value) const;

private:
    // Oldest first, so that pair i is found at once; the pairs stay where they are as the list grows.
    std::vector<std::unique_ptr<unEnum>> m_items;
};

} // namespace vorn
