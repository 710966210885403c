# Finishes the built page once every other file is in the site's folder:
#   - loader.js from its source, with the size and SHA-256 of kikaku.wasm and the SHA-256 of
#     kikaku.js, so that the page shows how much of the wasm has arrived and takes only this
#     build's program;
#   - the service worker from its template: the site's files with the SHA-256 of each, and a
#     cache name that is a hash of them all and of the template, so that every build with
#     other files or another worker gets a cache of its own and the worker keeps only files
#     of its own build;
#   - beside each file, a .gz copy (gzip -9n) and, where Debian's brotli is there, a .br
#     copy, for hosts that serve them; a copy that is no smaller is left out.
#   cmake -DSITE_DIR=... -DFILES="a;b" -DLOADER=loader.js -DTEMPLATE=sw.js.in
#         -DOUTPUT=.../sw.js -P make_worker.cmake
file(SIZE ${SITE_DIR}/kikaku.wasm KIKAKU_WASM_BYTES)
file(SHA256 ${SITE_DIR}/kikaku.wasm KIKAKU_WASM_SHA256)
file(SHA256 ${SITE_DIR}/kikaku.js KIKAKU_PROGRAM_SHA256)
configure_file(${LOADER} ${SITE_DIR}/loader.js @ONLY)

set(hashes "")
set(listed "")
foreach(file ${FILES})
  file(SHA256 ${SITE_DIR}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  list(APPEND listed "['${file}', '${hash}']")
endforeach()
# The worker's own template counts too: a new worker never shares a cache with an old one.
file(SHA256 ${TEMPLATE} template_hash)
string(APPEND hashes "${template_hash}\n")
string(SHA256 KIKAKU_SITE_HASH "${hashes}")
string(SUBSTRING ${KIKAKU_SITE_HASH} 0 16 KIKAKU_SITE_HASH)
list(JOIN listed ",\n  " KIKAKU_SITE_FILES)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)

find_program(GZIP gzip)
find_program(BROTLI brotli)
get_filename_component(worker ${OUTPUT} NAME)
foreach(file ${FILES} ${worker})
  set(path ${SITE_DIR}/${file})
  file(SIZE ${path} size)
  set(copies)
  if(GZIP)
    execute_process(COMMAND ${GZIP} -9nkf ${path} COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND copies ${path}.gz)
  endif()
  if(BROTLI)
    execute_process(COMMAND ${BROTLI} -kf -q 11 ${path} COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND copies ${path}.br)
  endif()
  foreach(copy ${copies})
    file(SIZE ${copy} copy_size)
    if(NOT copy_size LESS size)
      file(REMOVE ${copy})
    endif()
  endforeach()
endforeach()
