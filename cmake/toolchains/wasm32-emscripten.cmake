# WebAssembly with Debian's emscripten, run by node. The build needs
# NODE_PATH=/usr/share/nodejs for emscripten's own JavaScript tools.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# The solver reports faults as exceptions, so they must be catchable. One
# .js file per program, the module inside: node then never fetches a .wasm.
# A failing test's exit status reaches CTest, and tests read the source
# tree's files through node. No debug information in the linked programs: it
# makes each start of a test a few times slower.
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-fexceptions -sSINGLE_FILE=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1 -sNODERAWFS=1 -g0")
