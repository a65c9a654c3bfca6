# Project-wide warning set; warnings are fixed, not silenced.
add_compile_options(-Wall -Wextra -Wpedantic)
