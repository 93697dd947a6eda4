# Warnings and sanitizers as INTERFACE targets, so no global flags leak into other targets.
add_library(vorn_warnings INTERFACE)
add_library(vorn::warnings ALIAS vorn_warnings)
target_compile_options(vorn_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wno-unused-parameter -Werror=switch)

add_library(vorn_sanitize INTERFACE)
add_library(vorn::sanitize ALIAS vorn_sanitize)
if(VORN_SANITIZE)
  target_compile_options(vorn_sanitize INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(vorn_sanitize INTERFACE -fsanitize=address,undefined)
  # Nodes come from the system allocator, so the sanitizer sees each one.
  target_compile_definitions(vorn_sanitize INTERFACE VORN_NO_NODE_POOL)
endif()
