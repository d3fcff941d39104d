# Every dependency is a Debian package; a missing one stops the build with its package name.
find_package(PkgConfig QUIET)

macro(quillet_require found package)
  if(NOT ${found})
    message(FATAL_ERROR "Missing dependency: install the Debian package '${package}' "
                        "(apt-get install ${package}), or run ./run.sh or ./test.sh, which install it.")
  endif()
endmacro()

if(QUILLET_GUI)
  find_package(Qt6 QUIET COMPONENTS Core Gui Widgets Test)
else()
  find_package(Qt6 QUIET COMPONENTS Core Gui Test)
endif()
quillet_require(Qt6_FOUND qt6-base-dev)

if(QUILLET_GUI)
  # Parcelon's player: sound through Qt Multimedia, MIDI through FluidSynth.
  find_package(Qt6 QUIET COMPONENTS Multimedia)
  quillet_require(Qt6Multimedia_FOUND qt6-multimedia-dev)
  if(PkgConfig_FOUND)
    pkg_check_modules(FLUIDSYNTH QUIET IMPORTED_TARGET GLOBAL fluidsynth)
  endif()
  quillet_require(FLUIDSYNTH_FOUND libfluidsynth-dev)
endif()

find_package(GIF QUIET)
quillet_require(GIF_FOUND libgif-dev)

if(PkgConfig_FOUND)
  pkg_check_modules(IMAGEQUANT QUIET IMPORTED_TARGET imagequant)
endif()
quillet_require(IMAGEQUANT_FOUND libimagequant-dev)

# Frames held compressed between the optimiser's stages.
if(PkgConfig_FOUND)
  pkg_check_modules(LZ4 QUIET IMPORTED_TARGET GLOBAL liblz4)
endif()
quillet_require(LZ4_FOUND liblz4-dev)

find_package(GTest QUIET)
quillet_require(GTest_FOUND libgtest-dev)

if(QUILLET_BENCH)
  find_package(benchmark QUIET)
  quillet_require(benchmark_FOUND libbenchmark-dev)
endif()
