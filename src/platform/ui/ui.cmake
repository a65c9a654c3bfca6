# The interface layer's libraries beyond the engine: stb_truetype for labels.
if(NOT TARGET PkgConfig::STB)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
endif()
target_link_libraries(br_ui PRIVATE PkgConfig::STB)
