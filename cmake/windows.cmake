# The Windows build: one GUI executable linked statically, with its icon, version information and manifest as
# resources, and the two Mincho faces it draws its texts in beside the pictures in data/font/.
enable_language(RC)

# SDL's pkg-config files give every user of SDL its WinMain (SDL2main) and the GUI subsystem: the libraries
# and the test programs take SDL alone, the game's executable those two as well.
foreach(sdl_target PkgConfig::SDL2 PkgConfig::SDL2_TTF)
    get_target_property(libraries ${sdl_target} INTERFACE_LINK_LIBRARIES)
    list(FILTER libraries EXCLUDE REGEX "(SDL2main|mingw32)(\\.a)?$")
    get_target_property(options ${sdl_target} INTERFACE_LINK_OPTIONS)
    if(options)
        list(FILTER options EXCLUDE REGEX "^-mwindows$")
    else()
        set(options)
    endif()
    set_target_properties(${sdl_target} PROPERTIES INTERFACE_LINK_LIBRARIES "${libraries}"
        INTERFACE_LINK_OPTIONS "${options}")
endforeach()
find_library(MIRELUNDE_SDL2MAIN SDL2main REQUIRED)
find_program(MIRELUNDE_RSVG_CONVERT rsvg-convert REQUIRED)
find_program(MIRELUNDE_ICOTOOL icotool REQUIRED)

set(windows_dir ${PROJECT_SOURCE_DIR}/packaging/windows)
set(windows_out ${PROJECT_BINARY_DIR}/windows)
file(MAKE_DIRECTORY ${windows_out})

# The icon in the sizes Windows shows it at, from the same picture as the window's icon.
set(icon_source ${PROJECT_SOURCE_DIR}/assets/image/system/icon.svg)
set(icon_pngs)
foreach(size 16 24 32 48 64 256)
    set(png ${windows_out}/icon-${size}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${MIRELUNDE_RSVG_CONVERT} --width=${size} --height=${size} --format=png --output=${png}
            ${icon_source}
        DEPENDS ${icon_source}
        VERBATIM)
    list(APPEND icon_pngs ${png})
endforeach()
# The largest size is kept as PNG inside the icon, as Windows expects it.
list(POP_BACK icon_pngs icon_large)
add_custom_command(OUTPUT ${windows_out}/mirelunde.ico
    COMMAND ${MIRELUNDE_ICOTOOL} --create --output=${windows_out}/mirelunde.ico ${icon_pngs}
        --raw=${icon_large}
    DEPENDS ${icon_pngs} ${icon_large}
    VERBATIM)

string(REPLACE "." "," MIRELUNDE_VERSION_COMMAS "${PROJECT_VERSION}.0")
configure_file(${windows_dir}/mirelunde.rc.in ${windows_out}/mirelunde.rc @ONLY)
configure_file(${windows_dir}/mirelunde.manifest ${windows_out}/mirelunde.manifest COPYONLY)
target_sources(mirelunde PRIVATE ${windows_out}/mirelunde.rc)
set_source_files_properties(${windows_out}/mirelunde.rc PROPERTIES
    OBJECT_DEPENDS "${windows_out}/mirelunde.ico;${windows_out}/mirelunde.manifest")
target_link_libraries(mirelunde PRIVATE mingw32 ${MIRELUNDE_SDL2MAIN} PkgConfig::SDL2)
target_link_options(mirelunde PRIVATE -mwindows)

# The faces the game's texts are drawn in, whole, beside the pictures.
set(MIRELUNDE_FONT_FOLDER /usr/share/fonts/opentype/ipafont-mincho CACHE PATH "Where ipam.ttf and ipamp.ttf are")
set(font_outputs ${PROJECT_BINARY_DIR}/data/font/mincho.ttf ${PROJECT_BINARY_DIR}/data/font/pmincho.ttf)
add_custom_command(OUTPUT ${font_outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/data/font
    COMMAND ${CMAKE_COMMAND} -E copy ${MIRELUNDE_FONT_FOLDER}/ipam.ttf ${PROJECT_BINARY_DIR}/data/font/mincho.ttf
    COMMAND ${CMAKE_COMMAND} -E copy ${MIRELUNDE_FONT_FOLDER}/ipamp.ttf ${PROJECT_BINARY_DIR}/data/font/pmincho.ttf
    DEPENDS ${MIRELUNDE_FONT_FOLDER}/ipam.ttf ${MIRELUNDE_FONT_FOLDER}/ipamp.ttf
    VERBATIM)
add_custom_target(fonts ALL DEPENDS ${font_outputs})

# The tests under Wine: each test program sees setenv and unsetenv; the sources below are left out, each for
# what Windows does not have.
set(MIRELUNDE_WINDOWS_TEST_HEADER ${CMAKE_CURRENT_LIST_DIR}/windows_test_env.h)
set(MIRELUNDE_WINDOWS_SKIPPED_TESTS
    # starts the game as a child process and waits for it with fork() and waitpid()
    /app/startup_test\\.cpp$
    # a second game process holding the save folder, made with fork()
    /stage/save_sharing_test\\.cpp$
    # a full disk made with setrlimit(RLIMIT_FSIZE)
    /stage/save_file_faults_test\\.cpp$ /stage/save_failure_test\\.cpp$
    # FIFOs, chown() and other owners' files
    /app/locations_test\\.cpp$ /platform/hostile_files_test\\.cpp$
    # sample rates declared as C longs, which are 32 bits on Windows
    /platform/damaged_media_test\\.cpp$)
list(JOIN MIRELUNDE_WINDOWS_SKIPPED_TESTS "|" MIRELUNDE_WINDOWS_SKIPPED_TESTS)
