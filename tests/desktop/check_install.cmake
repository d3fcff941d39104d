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
foreach(path ${apps}/org.quillet.quillet.desktop ${apps}/org.quillet.parcelon.desktop
        ${meta}/org.quillet.quillet.metainfo.xml ${meta}/org.quillet.parcelon.metainfo.xml
        share/man/man1/quillet-cli.1 share/man/man1/quillet.1 share/man/man1/parcelon.1)
  expect_file("${path}")
endforeach()
foreach(size 16 22 24 32 48 64 128 256)
  foreach(id org.quillet.quillet org.quillet.parcelon)
    expect_file("share/icons/hicolor/${size}x${size}/apps/${id}.png")
  endforeach()
endforeach()
foreach(program quillet parcelon)
  file(READ "${PREFIX}/${apps}/org.quillet.${program}.desktop" launcher)
  if(NOT launcher MATCHES "MimeType=image/gif;" OR NOT launcher MATCHES "Exec=${program} %f\n")
    list(APPEND failures "${program}'s launcher does not take a GIF file (%f, image/gif)")
  endif()
endforeach()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)
file(GLOB launchers "${PREFIX}/${apps}/*.desktop")
file(GLOB metainfos "${PREFIX}/${meta}/*.xml")
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${launchers} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR out)
  list(APPEND failures "desktop-file-validate: ${out}")
endif()
# Pedantic: lower-case component ids and the rest of what stores and software centres look at.
execute_process(COMMAND ${APPSTREAMCLI} validate --pedantic --no-net ${metainfos} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR out MATCHES "\n *[EWIP]: ")
  list(APPEND failures "appstreamcli validate: ${out}")
endif()

# Started through its link, quillet-cli finds the manual in its own program folder.
execute_process(COMMAND "${PREFIX}/bin/quillet-cli" help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "${libdir}/quillet/Quillet.html")
  list(APPEND failures "installed quillet-cli help: ${rc} ${out}${err}")
endif()

# The installed packager answers --help on its standard output, with no display needed.
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=QT_QPA_PLATFORM "${PREFIX}/bin/parcelon" --help
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "parcelon \\[")
  list(APPEND failures "installed parcelon --help: ${rc} ${out}${err}")
endif()

file(REMOVE_RECURSE "${PREFIX}")
if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "install tree:\n  ${text}")
endif()
message(STATUS "install tree holds what a desktop expects")
