# The warning set every target of the project is built with. Warnings are errors:
# a warning that is worth reading is worth fixing before it lands.
add_library(kikaku_warnings INTERFACE)
target_compile_options(kikaku_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  -Wshadow -Wconversion -Wsign-conversion -Wdouble-promotion
  -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
  -Wnull-dereference -Wimplicit-fallthrough -Wcast-qual -Wformat=2)
# g++ 12 reports a false -Wrestrict on string concatenation at -O3 (GCC bug 105651).
target_compile_options(kikaku_warnings INTERFACE
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
