// The layer's exception kind: what the application object shows in its error box.
#pragma once

#include <exception>
#include <string>

namespace vorn {

// An error with a user-readable message; the application object shows Message() when it escapes a handler.
class Exception : public std::exception {
public:
    explicit Exception(std::string message);
    // The text shown to the user.
    const std::string& Message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

} // namespace vorn
