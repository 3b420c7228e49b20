# Install rules and the Debian package: the executable, its data, the desktop entry, icons, AppStream
# metainfo, the manual page and the licence files.

set(MIRELUNDE_APPSTREAM_ID "io.github.mirelunde.mirelunde" CACHE STRING "AppStream component id")
set(MIRELUNDE_HOMEPAGE "https://github.com/mirelunde/mirelunde" CACHE STRING "The game's home page")
set(MIRELUNDE_BUGTRACKER "${MIRELUNDE_HOMEPAGE}/issues" CACHE STRING "Where players report bugs")
set(MIRELUNDE_SCREENSHOT_URL "${MIRELUNDE_HOMEPAGE}/raw/main/docs/screenshots" CACHE STRING
    "Where the screenshots named in the metainfo are published")

# Two packages as Debian games are split: the game (component "game") and its pictures, music and sounds in
# an architecture-independent package (component "data"), which is most of the size.
set(CMAKE_INSTALL_DEFAULT_COMPONENT_NAME game)

set(packaging_dir ${CMAKE_CURRENT_LIST_DIR})
set(packaging_out ${PROJECT_BINARY_DIR}/packaging)
set(icon_source ${PROJECT_SOURCE_DIR}/assets/image/system/icon.svg)

# Icons for the desktop, drawn from the same picture as the window icon.
find_program(MIRELUNDE_RSVG_CONVERT rsvg-convert)
set(icon_outputs)
if(MIRELUNDE_RSVG_CONVERT)
    foreach(size 48 128 256)
        set(out ${packaging_out}/icons/${size}x${size}/mirelunde.png)
        add_custom_command(OUTPUT ${out}
            COMMAND ${CMAKE_COMMAND} -E make_directory ${packaging_out}/icons/${size}x${size}
            COMMAND ${MIRELUNDE_RSVG_CONVERT} --width=${size} --height=${size} --format=png --output=${out}
                ${icon_source}
            DEPENDS ${icon_source}
            COMMENT "Rendering the ${size} px icon"
            VERBATIM)
        list(APPEND icon_outputs ${out})
        install(FILES ${out} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
    endforeach()
else()
    message(WARNING "rsvg-convert not found: the PNG icons are not built or installed")
endif()

# The manual page and the changelog, compressed as Debian expects (no time stamp, so builds repeat).
set(MIRELUNDE_DATA_FOLDER "${CMAKE_INSTALL_PREFIX}/${MIRELUNDE_INSTALL_DATADIR}")
configure_file(${packaging_dir}/mirelunde.6.in ${packaging_out}/mirelunde.6 @ONLY)
configure_file(${packaging_dir}/mirelunde.metainfo.xml.in
    ${packaging_out}/${MIRELUNDE_APPSTREAM_ID}.metainfo.xml @ONLY)
find_program(MIRELUNDE_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${packaging_out}/mirelunde.6.gz
    COMMAND ${MIRELUNDE_GZIP} -9nfk ${packaging_out}/mirelunde.6
    DEPENDS ${packaging_out}/mirelunde.6
    VERBATIM)
configure_file(${packaging_dir}/changelog.Debian.in ${packaging_out}/changelog @ONLY)
configure_file(${packaging_dir}/copyright.in ${packaging_out}/copyright @ONLY)
add_custom_command(OUTPUT ${packaging_out}/changelog.gz
    COMMAND ${MIRELUNDE_GZIP} -9nfk ${packaging_out}/changelog
    DEPENDS ${packaging_out}/changelog
    VERBATIM)
add_custom_target(packaging_files ALL DEPENDS ${icon_outputs} ${packaging_out}/mirelunde.6.gz
    ${packaging_out}/changelog.gz)

install(TARGETS mirelunde RUNTIME DESTINATION ${MIRELUNDE_INSTALL_BINDIR})
# A stripped install (cpack, cmake --install --strip) also drops the compilers' version notes, as Debian's
# own packaging does.
install(CODE "if(CMAKE_INSTALL_DO_STRIP)
        execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${MIRELUNDE_INSTALL_BINDIR}/mirelunde\"
            RESULT_VARIABLE result)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR \"strip failed: \${result}\")
        endif()
    endif()")
# The pictures and sounds as built (named one by one, so that data/ may also be a link to a prebuilt copy).
install(DIRECTORY ${PROJECT_BINARY_DIR}/data/image ${PROJECT_BINARY_DIR}/data/BGM ${PROJECT_BINARY_DIR}/data/SE
    DESTINATION ${MIRELUNDE_INSTALL_DATADIR}
    COMPONENT data
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
    DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
        WORLD_READ WORLD_EXECUTE
    PATTERN "*.rendered" EXCLUDE)
install(FILES ${icon_source} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
    RENAME mirelunde.svg)
install(FILES ${packaging_out}/${MIRELUNDE_APPSTREAM_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${packaging_out}/mirelunde.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# Each package carries the licences in Debian's machine-readable form and the changelog.
install(FILES ${packaging_out}/copyright ${packaging_out}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${packaging_out}/copyright ${packaging_out}/changelog.gz
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/mirelunde-data COMPONENT data)
# The desktop entry names the executable by its absolute path under the prefix used at install time, so that
# it starts the game from any folder, whatever PATH holds.
install(CODE "set(MIRELUNDE_DESKTOP_IN \"${packaging_dir}/mirelunde.desktop.in\")
    set(MIRELUNDE_DESKTOP_OUT \"${packaging_out}/install/mirelunde.desktop\")
    set(MIRELUNDE_BINDIR \"${MIRELUNDE_INSTALL_BINDIR}\")
    set(MIRELUNDE_APPLICATIONS \"${CMAKE_INSTALL_DATADIR}/applications\")")
install(SCRIPT ${packaging_dir}/install_desktop.cmake)

# The Debian packages: cpack -G DEB in the build folder makes mirelunde_<version>_<arch>.deb and
# mirelunde-data_<version>_all.deb.
set(CPACK_PACKAGE_NAME mirelunde)
set(CPACK_PACKAGE_VENDOR "The Mirelunde developers")
set(CPACK_PACKAGE_CONTACT "The Mirelunde developers <mirelunde@users.noreply.github.com>")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small Japanese point-and-click adventure")
set(mirelunde_description
    "On the way home from work, Kenichi finds a park where his house should be,\n\
and a child's voice asks him to come and find it. Ten scenes in a park at\n\
dusk, an empty school and a shopping street at night, played with the mouse:\n\
objects to look at and pick up, puzzles, a ghost child who leads the way.\n\
The texts are in Japanese, or in English (mirelunde --lang en).")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
if(NOT CMAKE_INSTALL_PREFIX STREQUAL "/usr")
    message(STATUS "For a Debian package configure with -DCMAKE_INSTALL_PREFIX=/usr, so that the manual page "
        "and the compiled-in data folder name /usr")
endif()
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL game data)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${MIRELUNDE_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_GAME_PACKAGE_NAME mirelunde)
# Each package's description starts with its own summary line (see cpack_checks.cmake).
set(CPACK_DEBIAN_GAME_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION_SUMMARY}\n${mirelunde_description}")
# Libraries from dpkg-shlibdeps; the data of the same version, and the Mincho face the texts are drawn in.
set(CPACK_DEBIAN_GAME_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_GAME_PACKAGE_DEPENDS "mirelunde-data (= ${PROJECT_VERSION}), fonts-ipafont-mincho")

set(CPACK_DEBIAN_DATA_PACKAGE_NAME mirelunde-data)
set(CPACK_DEBIAN_DATA_PACKAGE_ARCHITECTURE all)
set(CPACK_DEBIAN_DATA_PACKAGE_SHLIBDEPS OFF)
# The pictures and sounds are of use to the game alone (and are needed in the same version).
set(CPACK_DEBIAN_DATA_PACKAGE_DEPENDS "mirelunde (= ${PROJECT_VERSION})")
set(CPACK_DEBIAN_DATA_DESCRIPTION "pictures, music and sounds for the game mirelunde\n${mirelunde_description}\n\
\n\
This package holds the game's pictures, music and sounds.")

# Without dpkg-shlibdeps (dpkg-dev) and file, CPack would only warn and make a package without its library
# dependencies: packaging stops instead, saying what to install.
set(CPACK_PROJECT_CONFIG_FILE ${packaging_dir}/cpack_checks.cmake)
include(CPack)

# Screenshots for the metainfo, from the built game with its data (cmake --build build --target screenshots);
# published copies live in docs/screenshots/.
file(MAKE_DIRECTORY ${PROJECT_BINARY_DIR}/screenshots)
add_custom_target(screenshots
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${PROJECT_BINARY_DIR}/screenshots/xdg
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
        XDG_DATA_HOME=${PROJECT_BINARY_DIR}/screenshots/xdg
        $<TARGET_FILE:mirelunde> --test-script ${packaging_dir}/screenshots.script
    WORKING_DIRECTORY ${PROJECT_BINARY_DIR}/screenshots
    DEPENDS mirelunde
    COMMENT "Taking the screenshots"
    VERBATIM)
