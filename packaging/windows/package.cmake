# The Windows packages, from the same install rules as everywhere: a portable zip,
# orvelan-<version>-windows-x64.zip, whose folder runs where it is unpacked, and an installer,
# orvelan-<version>-windows-x64-setup.exe, made with NSIS.

# The licences of what the programs carry inside them. Qt is linked statically (LGPL-3, which
# builds on GPL-3), and with it the third-party code Qt bundles (FreeType, HarfBuzz, libpng, zlib,
# PCRE2, …), all listed in Debian's copyright file of the Qt source; MinGW-w64's start-up code
# and winpthreads are linked in too. Other parts of the project add theirs the same way.
set(licence_dir licenses)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/NOTICE.txt DESTINATION ${licence_dir})
install(FILES /usr/share/common-licenses/LGPL-3 DESTINATION ${licence_dir}/Qt RENAME LGPL-3.txt)
install(FILES /usr/share/common-licenses/GPL-3 DESTINATION ${licence_dir}/Qt RENAME GPL-3.txt)
install(FILES /usr/share/doc/libqt6core6/copyright DESTINATION ${licence_dir}/Qt
    RENAME copyright.txt)
install(FILES /usr/share/doc/qt6-translations-l10n/copyright DESTINATION ${licence_dir}/Qt
    RENAME translations-copyright.txt)
install(FILES /usr/share/doc/mingw-w64-x86-64-dev/copyright DESTINATION ${licence_dir}/MinGW-w64
    RENAME copyright.txt)

# Relinking with another Qt, which the LGPL lets users do, needs the program's own source: the
# packages carry it, as the commit they were built from.
find_package(Git REQUIRED)
set(source_archive ${PROJECT_BINARY_DIR}/orvelan-${PROJECT_VERSION}-source.tar.gz)
add_custom_target(orvelan_source_archive ALL
    COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} archive --format=tar.gz
        --prefix=orvelan-${PROJECT_VERSION}/ -o ${source_archive} HEAD
    BYPRODUCTS ${source_archive}
    COMMENT "The program's source, for the packages")
install(FILES ${source_archive} DESTINATION ${licence_dir}/source)

set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_VERBATIM_VARIABLES ON) # NSIS commands below carry quotes and backslashes
set(CPACK_PACKAGE_FILE_NAME orvelan-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Orvelan)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Orvelan)
set(CPACK_PACKAGE_EXECUTABLES orvelan Orvelan) # the Start-menu shortcut: program, then its name
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_LIST_DIR}/NOTICE.txt)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/per_generator.cmake)
# The portable zip alone carries orvelan.ini beside orvelan.exe: where the program finds it, it
# keeps its settings there and writes nothing elsewhere (window_sheet/catalogue_settings.h).
set(CPACK_ORVELAN_PORTABLE_FILES ${CMAKE_CURRENT_LIST_DIR}/portable)

# A 64-bit installer (Debian's nsis has the amd64-unicode stubs), which also runs under wine64
# alone, per machine, under Program Files.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_PACKAGE_NAME Orvelan)
set(CPACK_NSIS_DISPLAY_NAME Orvelan)
set(CPACK_NSIS_MUI_ICON ${ORVELAN_ICON_FILE})
set(CPACK_NSIS_MUI_UNIICON ${ORVELAN_ICON_FILE})
set(CPACK_NSIS_INSTALLED_ICON_NAME orvelan.exe)
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MODIFY_PATH OFF)
# CPack's uninstaller removes Software\<vendor>\<product> and would leave the vendor's key empty.
set(vendor_key "Software\\${CPACK_PACKAGE_VENDOR}")
set(CPACK_NSIS_EXTRA_UNINSTALL_COMMANDS
    "DeleteRegKey SHCTX \"${vendor_key}\\${CPACK_PACKAGE_INSTALL_REGISTRY_KEY}\"
  DeleteRegKey /ifempty SHCTX \"${vendor_key}\"")
