# The player template the packager copies into every package.
add_executable(exe_linux_qxe ${CMAKE_CURRENT_LIST_DIR}/main.cpp ${CMAKE_CURRENT_LIST_DIR}/unwind_lookup.cpp)
target_link_libraries(exe_linux_qxe PRIVATE parcelon_linux_player)
target_link_options(exe_linux_qxe PRIVATE -static-libstdc++ -static-libgcc -Wl,--as-needed -Wl,--gc-sections -s)
target_compile_options(exe_linux_qxe PRIVATE -ffunction-sections -fdata-sections)
set_target_properties(exe_linux_qxe PROPERTIES OUTPUT_NAME exe-linux SUFFIX .qxe RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
