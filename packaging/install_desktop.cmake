# Writes the desktop entry with the executable's absolute path under the install-time prefix and installs it.
set(MIRELUNDE_EXEC "${CMAKE_INSTALL_PREFIX}/${MIRELUNDE_BINDIR}/mirelunde")
configure_file("${MIRELUNDE_DESKTOP_IN}" "${MIRELUNDE_DESKTOP_OUT}" @ONLY)
file(INSTALL "${MIRELUNDE_DESKTOP_OUT}" DESTINATION "${CMAKE_INSTALL_PREFIX}/${MIRELUNDE_APPLICATIONS}"
    FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
