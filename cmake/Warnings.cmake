# Project-wide warning set; warnings are fixed, not silenced.
add_compile_options(-Wall -Wextra -Wpedantic)

# The test script builds with warnings as errors, so a new warning fails it.
option(BLADERAIL_WERROR "Treat compiler warnings as errors" OFF)
if(BLADERAIL_WERROR)
  add_compile_options(-Werror)
endif()

# The one exception: GCC 12 at -O2 warns inside std::string's operator+ when it inlines the
# copy of a short string into a longer one (`s.substr(0, 37) + "..."`,
# `std::string(dir) + "/scenes"`). Its bounds are those of the string's 16-byte small buffer,
# which the code never indexes: a known false positive of that compiler's inliner, gone in
# GCC 13. It shows as -Warray-bounds, or, with that check off, as -Wstringop-overflow or
# -Wstringop-overread, so the three go together. Unoptimised builds (the sanitizer build) keep
# all three, where they do not misfire.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options($<$<CONFIG:Release>:-Wno-array-bounds> $<$<CONFIG:Release>:-Wno-stringop-overflow>
    $<$<CONFIG:Release>:-Wno-stringop-overread>)
endif()
