# Initial cache (cmake -C) of the Windows build, next to the toolchain file:
# what linking the cross-built dependencies statically asks for.
#
# ZIP_STATIC and U_STATIC_IMPLEMENTATION tell libzip's and ICU's headers that
# no DLL is imported. ICU names its static archives with an "s"; its stub data
# library stands in for the data archive (the program reads no ICU data file,
# see build-deps.sh). The static archives' own needs come last on every link:
# zlib (libzip, libxlsxwriter) and advapi32 (libzip's random source).
set(CMAKE_C_FLAGS "-DZIP_STATIC -DU_STATIC_IMPLEMENTATION" CACHE STRING "")
set(CMAKE_CXX_FLAGS "-DZIP_STATIC -DU_STATIC_IMPLEMENTATION" CACHE STRING "")

foreach(prefix IN LISTS TVDISPO_WINDOWS_PREFIXES)
    if(EXISTS "${prefix}/lib/libsicuuc.a")
        set(ICU_ROOT "${prefix}" CACHE PATH "")
        set(ICU_INCLUDE_DIR "${prefix}/include" CACHE PATH "")
        set(ICU_UC_LIBRARY_RELEASE "${prefix}/lib/libsicuuc.a" CACHE FILEPATH "")
        set(ICU_I18N_LIBRARY_RELEASE "${prefix}/lib/libsicuin.a" CACHE FILEPATH "")
        set(icu_data_library "${prefix}/lib/libsicudt.a")
    endif()
endforeach()

set(windows_libraries "${icu_data_library} /usr/x86_64-w64-mingw32/lib/libz.a -ladvapi32")
set(CMAKE_C_STANDARD_LIBRARIES "${windows_libraries}" CACHE STRING "")
set(CMAKE_CXX_STANDARD_LIBRARIES "${windows_libraries}" CACHE STRING "")
