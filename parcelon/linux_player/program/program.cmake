# exe.qxe: the player template the packager copies into every package. The C++ and GCC
# run-time libraries are linked in, unused sections dropped and symbols stripped.
add_executable(exe_qxe ${CMAKE_CURRENT_LIST_DIR}/main.cpp ${CMAKE_CURRENT_LIST_DIR}/unwind_lookup.cpp)
target_link_libraries(exe_qxe PRIVATE parcelon_linux_player)
target_link_options(exe_qxe PRIVATE -static-libstdc++ -static-libgcc -Wl,--as-needed -Wl,--gc-sections -s)
target_compile_options(exe_qxe PRIVATE -ffunction-sections -fdata-sections)
set_target_properties(exe_qxe PROPERTIES OUTPUT_NAME exe SUFFIX .qxe RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
