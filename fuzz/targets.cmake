# The fuzz targets and the libraries each one exercises, as NAME:LIBRARIES (libraries
# separated by commas). fuzz/CMakeLists.txt builds them as libFuzzer programs (fuzz build),
# tests/fuzz/CMakeLists.txt as replay programs over the kept findings (every build).
set(QUILLET_FUZZ_TARGETS
  decode_gif:parcelon_core
  gifcodec_read:gifcodec
  palette_file:quillet_palette
  settings_store:platform
  package_reader:parcelon_format
  optimise_lossless:quillet_optimise)
