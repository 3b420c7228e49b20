# The browser build: the game as WebAssembly with its data and font preloaded, the save kept in the browser's
# storage. tools/web.sh configures it with the libraries it built and MIRELUNDE_WEB_FILES, a folder whose
# contents become the root of the game's file system (data/, font/).
set(MIRELUNDE_WEB_FILES "" CACHE PATH "Folder preloaded as the root of the browser build's file system")
if(NOT MIRELUNDE_WEB_FILES)
    message(FATAL_ERROR "the browser build needs MIRELUNDE_WEB_FILES (bash tools/web.sh sets it)")
endif()
set_target_properties(mirelunde PROPERTIES SUFFIX ".js")
target_link_options(mirelunde PRIVATE
    -sUSE_SDL=0  # SDL2 built from source, not emscripten's own SDL
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    -sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency']
    # What the page calls (platform/page.cpp, platform/storage.cpp): named here, or the linker drops them.
    -sEXPORTED_FUNCTIONS=['_main','_mirelunde_toggle_mute','_mirelunde_muted','_mirelunde_show_touch_marks','_mirelunde_press_escape','_mirelunde_keep_files_now']
    # SDL's audio resumes the browser's audio context after the first click and calls back through dynCall
    # (listed in a file: the names begin with a dollar sign).
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_CURRENT_SOURCE_DIR}/web/library_functions.json
    --pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js
    --preload-file ${MIRELUNDE_WEB_FILES}@/)
set_property(TARGET mirelunde APPEND PROPERTY LINK_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/pre.js)

# The Shift_JIS conversion as the browser build does it, run under node by the browser tests.
add_executable(sjis_check tests/web/sjis_check.cpp base/sjis.cpp)
target_include_directories(sjis_check PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_options(sjis_check PRIVATE -sENVIRONMENT=node -sNODERAWFS=1)
