# exe.qxe: the player template that the packager copies into every package.
add_executable(exe_qxe ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(exe_qxe PRIVATE parcelon_player_ui)
set_target_properties(exe_qxe PROPERTIES OUTPUT_NAME exe SUFFIX .qxe RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
