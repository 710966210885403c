# Writes the page's service worker from its template: the list of the site's files, and a
# cache name that is a hash of their contents, so that every build with other files gets a
# cache of its own.
#   cmake -DSITE_DIR=... -DFILES="a;b" -DTEMPLATE=sw.js.in -DOUTPUT=.../sw.js -P make_worker.cmake
set(hashes "")
set(quoted "")
foreach(file ${FILES})
  file(SHA256 ${SITE_DIR}/${file} hash)
  string(APPEND hashes "${file} ${hash}\n")
  list(APPEND quoted "'${file}'")
endforeach()
string(SHA256 KIKAKU_SITE_HASH "${hashes}")
string(SUBSTRING ${KIKAKU_SITE_HASH} 0 16 KIKAKU_SITE_HASH)
list(JOIN quoted ", " KIKAKU_SITE_FILES)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
