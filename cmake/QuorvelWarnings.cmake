# Warnings and sanitizers for the project's own targets only; Qt's headers
# come in as system headers, so their warnings are not ours.
add_library(quorvel_flags INTERFACE)
target_compile_options(quorvel_flags INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
target_compile_definitions(quorvel_flags INTERFACE QT_NO_NARROWING_CONVERSIONS_IN_CONNECT)
if(QUORVEL_WERROR)
    target_compile_options(quorvel_flags INTERFACE -Werror)
endif()
if(QUORVEL_SANITIZE)
    target_compile_options(quorvel_flags INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    target_link_options(quorvel_flags INTERFACE -fsanitize=address,undefined)
endif()
