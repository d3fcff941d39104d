# exe.qxe: the player template the packager copies into every package. The C++ and GCC
# run-time libraries are linked in, unused sections dropped and symbols stripped; the C
# library's functions are bound to their oldest versions (old_glibc.cpp), so the player needs
# glibc 2.17 rather than the build machine's.
set(_old_glibc pthread_create pthread_join pthread_once __pthread_key_create dlopen dlsym dlclose exp pow
    stat fstat fstat64 __libc_start_main)
list(TRANSFORM _old_glibc PREPEND "-Wl,--wrap=")
add_executable(exe_qxe ${CMAKE_CURRENT_LIST_DIR}/main.cpp ${CMAKE_CURRENT_LIST_DIR}/unwind_lookup.cpp
               ${CMAKE_CURRENT_LIST_DIR}/old_glibc.cpp)
# Threads and dlopen live in libpthread.so.0 and libdl.so.2 before glibc 2.34 (empty stubs
# since, whose development links are gone: named by file).
target_link_libraries(exe_qxe PRIVATE parcelon_linux_player -Wl,--push-state,--no-as-needed -l:libpthread.so.0 -l:libdl.so.2 -Wl,--pop-state)
target_link_options(exe_qxe PRIVATE -static-libstdc++ -static-libgcc -Wl,--as-needed -Wl,--gc-sections -s ${_old_glibc})
target_compile_options(exe_qxe PRIVATE -ffunction-sections -fdata-sections)
set_target_properties(exe_qxe PROPERTIES OUTPUT_NAME exe SUFFIX .qxe RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
