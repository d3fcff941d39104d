# The parcelon program and its program folder in bin/: exe.qxe (the player, built in
# player/), logo.gif and msgfiles/ (drawn by our own generator at build time).
add_executable(parcelon ${CMAKE_CURRENT_LIST_DIR}/main.cpp)
target_link_libraries(parcelon PRIVATE parcelon_ui)

add_executable(parcelon_make_files ${CMAKE_CURRENT_LIST_DIR}/make_program_files.cpp)
target_link_libraries(parcelon_make_files PRIVATE parcelon_tools)
set_target_properties(parcelon_make_files PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/parcelon-tools)

set(_folder ${CMAKE_BINARY_DIR}/bin)
set(_pictures ${_folder}/logo.gif ${_folder}/msgfiles/blue_window.gif ${_folder}/msgfiles/scroll.emf
              ${_folder}/msgfiles/cloud.emf)
add_custom_command(OUTPUT ${_pictures}
  COMMAND parcelon_make_files ${_folder}
  DEPENDS parcelon_make_files
  COMMENT "Drawing Parcelon's logo and message-box styles")
add_custom_target(parcelon_program_files ALL DEPENDS ${_pictures})
add_dependencies(parcelon parcelon_program_files exe_qxe)

# Developer tool for the README screenshot (not part of the program folder).
add_executable(parcelon_grab ${CMAKE_CURRENT_LIST_DIR}/grab_packager.cpp)
target_link_libraries(parcelon_grab PRIVATE parcelon_ui)
set_target_properties(parcelon_grab PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/parcelon-tools)
add_dependencies(parcelon_grab parcelon_program_files)
