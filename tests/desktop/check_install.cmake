# Installs the build into a new prefix and checks the tree a desktop expects: the programs
# and their program folders, the help pages, launchers, metainfo, icons and the man page;
# the launchers and the metainfo pass their validators, and the installed quillet-cli finds
# the installed manual.
#   cmake -DBUILD=<build folder> -DPREFIX=<new folder> -P check_install.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${err}")
endif()

set(failures "")
macro(expect_file path)
  if(NOT EXISTS "${PREFIX}/${path}" OR IS_DIRECTORY "${PREFIX}/${path}")
    list(APPEND failures "missing ${path}")
  endif()
endmacro()

# bin/ links into the program folders, where each program finds what ships beside it.
file(GLOB libdir RELATIVE "${PREFIX}" "${PREFIX}/lib*/quillet")
get_filename_component(libdir "${libdir}" DIRECTORY)
foreach(program quillet quillet-cli parcelon)
  if(NOT IS_SYMLINK "${PREFIX}/bin/${program}")
    list(APPEND failures "bin/${program} is not a link")
  endif()
endforeach()
foreach(path quillet/quillet quillet/quillet-cli quillet/Quillet.html parcelon/parcelon parcelon/exe.qxe
        parcelon/logo.gif parcelon/Parcelon.html parcelon/msgfiles/blue_window.gif parcelon/msgfiles/scroll.emf
        parcelon/msgfiles/cloud.emf)
  expect_file("${libdir}/${path}")
endforeach()
foreach(program quillet quillet-cli parcelon exe.qxe)
  file(GLOB target "${PREFIX}/${libdir}/*/${program}")
  if(target AND NOT IS_SYMLINK "${target}")
    execute_process(COMMAND test -x "${target}" RESULT_VARIABLE executable)
    if(NOT executable EQUAL 0)
      list(APPEND failures "${target} is not executable")
    endif()
  endif()
endforeach()

set(apps share/applications)
set(meta share/metainfo)
foreach(path ${apps}/org.quillet.Quillet.desktop ${apps}/org.quillet.Parcelon.desktop
        ${meta}/org.quillet.Quillet.metainfo.xml ${meta}/org.quillet.Parcelon.metainfo.xml
        share/man/man1/quillet-cli.1)
  expect_file("${path}")
endforeach()
foreach(size 16 22 24 32 48 64 128 256)
  foreach(id org.quillet.Quillet org.quillet.Parcelon)
    expect_file("share/icons/hicolor/${size}x${size}/apps/${id}.png")
  endforeach()
endforeach()
file(READ "${PREFIX}/${apps}/org.quillet.Quillet.desktop" launcher)
if(NOT launcher MATCHES "MimeType=image/gif;")
  list(APPEND failures "Quillet's launcher is not registered for image/gif")
endif()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)
file(GLOB launchers "${PREFIX}/${apps}/*.desktop")
file(GLOB metainfos "${PREFIX}/${meta}/*.xml")
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${launchers} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR out)
  list(APPEND failures "desktop-file-validate: ${out}")
endif()
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${metainfos} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  list(APPEND failures "appstreamcli validate: ${out}")
endif()

# Started through its link, quillet-cli finds the manual in its own program folder.
execute_process(COMMAND "${PREFIX}/bin/quillet-cli" help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "${libdir}/quillet/Quillet.html")
  list(APPEND failures "installed quillet-cli help: ${rc} ${out}${err}")
endif()

file(REMOVE_RECURSE "${PREFIX}")
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "install tree:\n  ${text}")
endif()
message(STATUS "install tree holds what a desktop expects")
