# exe-qt.qxe: the Qt player, the template packages started with before the self-contained
# player (parcelon/linux_player) took its place; kept for its tests and for the side-by-side
# benchmark (bench/parcelon/run.sh). It links Qt 6 and FluidSynth of this Debian release.
add_executable(exe_qt_qxe ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(exe_qt_qxe PRIVATE parcelon_player_ui)
set_target_properties(exe_qt_qxe PROPERTIES OUTPUT_NAME exe-qt SUFFIX .qxe RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
