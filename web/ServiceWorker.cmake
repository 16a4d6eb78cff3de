# Writes the service worker: the site's files (FILES, relative to SITE), each
# with the SHA-256 of its contents ('./' is index.html), and a digest of them
# all. cmake -DSITE=... -DFILES=a;b -DTEMPLATE=... -P
file(SHA256 "${SITE}/index.html" hash)
set(list "  './': '${hash}',")
set(contents "")
foreach(file IN LISTS FILES)
  file(SHA256 "${SITE}/${file}" hash)
  string(APPEND list "\n  '${file}': '${hash}',")
  string(APPEND contents "${file} ${hash}\n")
endforeach()
string(SHA256 digest "${contents}")
string(SUBSTRING "${digest}" 0 16 DIGEST)
set(FILES "${list}")
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
