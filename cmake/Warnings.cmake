# Warning flags for every target of the project: on and treated as clean.
add_compile_options(-Wall -Wextra -Wno-unused-parameter)
