# WebAssembly for the browser with Debian's emscripten (the web page). The
# build needs NODE_PATH=/usr/share/nodejs for emscripten's own JavaScript
# tools.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# The solver reports faults as exceptions: WebAssembly's own exception
# handling catches them without the glue and the call wrappers of the
# JavaScript scheme, and its libraries are in Debian's prebuilt cache. No
# debug information in what a browser loads.
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions -g0")
