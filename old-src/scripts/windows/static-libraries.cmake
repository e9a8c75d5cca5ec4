# Read after CMake's Windows platform files (CMAKE_USER_MAKE_RULES_OVERRIDE of
# the toolchain file): libraries are found as static archives alone.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
