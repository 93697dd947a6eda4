// Generated text-form documents of realistic shapes for the benchmarks.
#pragma once

#include <cstddef>
#include <string>

namespace vorn::bench {

enum class Shape { Mission, Config, Wide, Deep };

const char* shapeName(Shape shape);

// A text-form document of about targetBytes bytes (CR LF line ends, TAB indentation).
std::string generate(Shape shape, std::size_t targetBytes);

} // namespace vorn::bench
