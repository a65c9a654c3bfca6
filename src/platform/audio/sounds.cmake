# The game's sounds are made at build time from the recipes in assets/sounds by our synthesiser.
# The synthesiser is a library of its own (no engine, no SDL) shared by the generator and by
# br_audio, which checks the recipes for --validate; its folders are taken out of br_audio.
set(BLADERAIL_SOUNDS_DIR "${CMAKE_BINARY_DIR}/sounds")

file(GLOB synth_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/platform/audio/synth/*.cpp)
get_target_property(audio_sources br_audio SOURCES)
list(FILTER audio_sources EXCLUDE REGEX "/platform/audio/(synth|soundgen)/")
set_property(TARGET br_audio PROPERTY SOURCES ${audio_sources})

add_library(br_synth STATIC ${synth_sources})
target_include_directories(br_synth PUBLIC ${BLADERAIL_PLATFORM_ROOT})
target_link_libraries(br_synth PUBLIC nlohmann_json::nlohmann_json)
# Rendering a minute of music in a debug build would slow every build down.
target_compile_options(br_synth PRIVATE -O2)

add_executable(soundgen ${CMAKE_CURRENT_SOURCE_DIR}/platform/audio/soundgen/main.cpp)
target_link_libraries(soundgen PRIVATE br_synth)

file(GLOB sound_recipes CONFIGURE_DEPENDS ${BLADERAIL_ASSETS_DIR}/sounds/recipes/*.json)
add_custom_command(
  OUTPUT ${BLADERAIL_SOUNDS_DIR}/.made
  COMMAND soundgen ${BLADERAIL_ASSETS_DIR}/sounds ${BLADERAIL_SOUNDS_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${BLADERAIL_SOUNDS_DIR}/.made
  DEPENDS soundgen ${sound_recipes} ${BLADERAIL_ASSETS_DIR}/sounds/phonemes.json
  COMMENT "Synthesising the game's sounds"
  VERBATIM)
add_custom_target(bladerail_sounds ALL DEPENDS ${BLADERAIL_SOUNDS_DIR}/.made)

if(NOT TARGET PkgConfig::STB)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
endif()
target_link_libraries(br_audio PUBLIC br_synth PRIVATE PkgConfig::STB)
target_compile_definitions(br_audio PUBLIC BLADERAIL_SOUNDS_DIR="${BLADERAIL_SOUNDS_DIR}")
