# Read by cpack for each package it makes: the installer's name says what it is.
if(CPACK_GENERATOR STREQUAL "NSIS")
    set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()
# The zip is the portable program: its folder carries the settings file that says so. The
# installer's program keeps its settings with each user instead.
if(CPACK_GENERATOR STREQUAL "ZIP")
    set(CPACK_INSTALLED_DIRECTORIES "${CPACK_ORVELAN_PORTABLE_FILES};.")
endif()
