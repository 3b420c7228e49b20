# Read by cpack before it packages: the tools a Debian package with correct dependencies needs.
if(CPACK_GENERATOR STREQUAL "DEB")
    foreach(tool dpkg-shlibdeps file)
        find_program(mirelunde_tool_${tool} ${tool})
        if(NOT mirelunde_tool_${tool})
            message(FATAL_ERROR "${tool} is not installed: the package would lack its library dependencies. "
                "Install what packaging needs with: bash tools/install-deps.sh --package")
        endif()
    endforeach()
endif()

# CPack puts the common summary before each package's description; the descriptions here carry their own
# summary line (the data package's differs from the game's), so that prefix is left out.
if(DEFINED CPACK_DEFAULT_PACKAGE_DESCRIPTION_SUMMARY)
    set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${CPACK_DEFAULT_PACKAGE_DESCRIPTION_SUMMARY}")
endif()
