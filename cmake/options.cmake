# Language, warnings and output folders, for every target.

option(PUFFMERE_SANITIZE "Build with the address and undefined-behaviour sanitizers, and build the fuzzers" OFF)
option(PUFFMERE_CREATOR "Build for level designers: the level editor, its launcher and the debug windows" OFF)

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)

# The build tree is laid out like an installation, so programs find their content the same way in both. The content
# has a folder that no player's data folder can be: installed for one user, under ~/.local, share/puffmere is where
# that user's saves are kept.
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
set(PUFFMERE_CONTENT_DIR ${CMAKE_BINARY_DIR}/share/games/puffmere)

# Fused multiply-add would make the same seed play differently from one build to the next.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -ffp-contract=off)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")  # lets ccache reuse precompiled headers
    add_compile_options(-Wno-deprecated-declarations)  # clang 19 finds one inside the stable_sort of libstdc++ 12
endif()

# Otherwise each of the bot's forked games would look up every library function anew.
add_link_options(LINKER:-z,now)

if(PUFFMERE_SANITIZE)
    add_compile_options(-fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=address,undefined)
else()
    add_compile_definitions($<$<CONFIG:Debug>:_GLIBCXX_ASSERTIONS>)
endif()
