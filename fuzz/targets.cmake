# The fuzz targets and the libraries each one exercises, as NAME:LIBRARIES (libraries
# separated by commas). fuzz/CMakeLists.txt builds them as libFuzzer programs (fuzz build),
# tests/fuzz/CMakeLists.txt as replay programs over the inputs kept in tests/fuzz/NAME/
# (every build). A target whose libraries a build leaves out (the player's, without widgets)
# is left out of that build too.
set(QUILLET_FUZZ_TARGETS
  decode_gif:parcelon_core
  gifcodec_read:gifcodec
  palette_file:quillet_palette
  settings_store:settings
  package_reader:parcelon_format
  optimize_lossless:quillet_optimize
  lzw_roundtrip:gifcodec
  player_package:parcelon_player
  emf_renderer:parcelon_show
  midi_synth:parcelon_show)
