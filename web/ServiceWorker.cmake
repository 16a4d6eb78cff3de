# Writes the service worker: the site's files (FILES, relative to SITE) and
# a digest of their contents. cmake -DSITE=... -DFILES=a;b -DTEMPLATE=... -P
set(list "  './',")
set(contents "")
foreach(file IN LISTS FILES)
  string(APPEND list "\n  '${file}',")
  file(SHA256 "${SITE}/${file}" hash)
  string(APPEND contents "${file} ${hash}\n")
endforeach()
string(SHA256 digest "${contents}")
string(SUBSTRING "${digest}" 0 16 DIGEST)
set(FILES "${list}")
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
