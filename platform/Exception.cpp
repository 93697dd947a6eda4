/*
 * Stores the message returned by both Message() and what().
 */
#include "platform/Exception.h"

#include <utility>

namespace vorn {

Exception::Exception(std::string message) : m_message(std::move(message)) {}

} // namespace vorn
