# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix thread model, whose
# C++ runtime has std::thread and std::mutex): cmake -DCMAKE_TOOLCHAIN_FILE=<this file>.
# Libraries the cross build links are looked for under DRILL_WINDOWS_PREFIX (where
# scripts/build-windows.sh installs those it builds), never among the host's.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(triple x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${triple}-g++-posix)
set(CMAKE_RC_COMPILER ${triple}-windres)
set(CMAKE_AR ${triple}-gcc-ar-posix CACHE FILEPATH "")
set(CMAKE_RANLIB ${triple}-gcc-ranlib-posix CACHE FILEPATH "")

# try_compile projects see the cache entry too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES DRILL_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/${triple} ${DRILL_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config answers from the libraries built for Windows alone.
if(DRILL_WINDOWS_PREFIX)
    set(ENV{PKG_CONFIG_LIBDIR} ${DRILL_WINDOWS_PREFIX}/lib/pkgconfig)
    set(ENV{PKG_CONFIG_PATH} "")
    set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

# One .exe with no DLL beside it: the C++ and GCC runtimes and winpthread are linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
