# The warning set every target of the project is built with. The presets make warnings
# errors (CMAKE_COMPILE_WARNING_AS_ERROR): a warning that is worth reading is worth fixing
# before it lands, yet a plain configure with a newer compiler must still build.
add_library(kikaku_warnings INTERFACE)
target_compile_options(kikaku_warnings INTERFACE
  -Wall -Wextra -Wpedantic
  -Wshadow -Wconversion -Wsign-conversion -Wdouble-promotion
  -Wold-style-cast -Wnon-virtual-dtor -Woverloaded-virtual
  -Wnull-dereference -Wimplicit-fallthrough -Wcast-qual -Wformat=2)
# g++ 12 reports a false -Wrestrict on string concatenation at -O3 (GCC bug 105651).
target_compile_options(kikaku_warnings INTERFACE
  $<$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>:-Wno-restrict>)
