# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the POSIX-threads compilers, for std::thread).
# MIRELUNDE_WINDOWS_LIBS names the prefix that tools/windows-libs.sh built the libraries into.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_triplet x86_64-w64-mingw32)

find_program(CMAKE_C_COMPILER ${mingw_triplet}-gcc-posix REQUIRED)
find_program(CMAKE_CXX_COMPILER ${mingw_triplet}-g++-posix REQUIRED)
find_program(CMAKE_RC_COMPILER ${mingw_triplet}-windres REQUIRED)
find_program(CMAKE_AR ${mingw_triplet}-gcc-ar-posix)
find_program(CMAKE_RANLIB ${mingw_triplet}-gcc-ranlib-posix)

# Try-compiles see the prefix too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MIRELUNDE_WINDOWS_LIBS)
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triplet})
if(MIRELUNDE_WINDOWS_LIBS)
    list(PREPEND CMAKE_FIND_ROOT_PATH ${MIRELUNDE_WINDOWS_LIBS})
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Static libraries only (never an import library of a DLL), and the compiler's own runtime linked in, so that
# the executable needs no DLL beside it.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# localtime_r and the other reentrant time functions of the C library.
set(CMAKE_C_FLAGS_INIT "-D_POSIX_THREAD_SAFE_FUNCTIONS")
set(CMAKE_CXX_FLAGS_INIT "-D_POSIX_THREAD_SAFE_FUNCTIONS")
