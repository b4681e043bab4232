# SPDX-License-Identifier: GPL-3.0-or-later
# vorbel.exe with everything it needs on a Windows machine with nothing installed: Qt's libraries,
# the Windows platform and style plugins, the MinGW runtime and the design font, with the licences
# of all of them. `cpack -G ZIP` zips that folder; `cpack -G NSIS` makes an installer of it with a
# licence page, a Start-menu entry and an uninstaller.
install(TARGETS vorbel RUNTIME DESTINATION .)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::Core Qt6::Gui Qt6::Widgets RUNTIME DESTINATION .)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsIntegrationPlugin LIBRARY DESTINATION platforms)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::QWindowsVistaStylePlugin LIBRARY DESTINATION styles)

# The compiler's own runtime, which the program and Qt link. Debian ships it with its debugging
# symbols, which a stripped install leaves out as it does the program's.
set(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
foreach(dll IN LISTS runtime)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT EXISTS "${path}")
        message(FATAL_ERROR "The MinGW runtime ${dll} is not where the compiler says: ${path}")
    endif()
    install(FILES ${path} DESTINATION .)
endforeach()
install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
        foreach(dll ${runtime})
            execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
                \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${dll}\" COMMAND_ERROR_IS_FATAL ANY)
        endforeach()
    endif()")

install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts/DejaVuSansCondensed.ttf
    ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts/LICENSE.txt DESTINATION fonts)

# Windows opens a .txt with a double click; the installer's licence page shows it too. Before
# the licence, it says where the corresponding source is.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE VORBEL_GPL)
configure_file(${CMAKE_CURRENT_LIST_DIR}/LICENSE.txt.in ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt
    @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt DESTINATION .)
# Debian's notices for what was built from its packages: Qt from qt6-base, the runtime from GCC
# and MinGW-w64.
foreach(notice Qt:libqt6core6 GCC:gcc-mingw-w64-base MinGW-w64:mingw-w64-common)
    string(REPLACE ":" ";" notice ${notice})
    list(GET notice 0 name)
    list(GET notice 1 package)
    configure_file(/usr/share/doc/${package}/copyright
        ${CMAKE_CURRENT_BINARY_DIR}/licences/${name}.txt COPYONLY)
    install(FILES ${CMAKE_CURRENT_BINARY_DIR}/licences/${name}.txt DESTINATION licences)
endforeach()

set(CPACK_PACKAGE_NAME Vorbel)
set(CPACK_PACKAGE_VENDOR "Vorbel developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_FILE_NAME vorbel-${PROJECT_VERSION}-windows-x64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Vorbel)
set(CPACK_PACKAGE_EXECUTABLES vorbel Vorbel)
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt)
set(CPACK_STRIP_FILES ON)
set(CPACK_NSIS_PACKAGE_NAME "Vorbel ${PROJECT_VERSION}")
set(CPACK_NSIS_DISPLAY_NAME Vorbel)
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
set(CPACK_NSIS_INSTALLED_ICON_NAME vorbel.exe)
set(CPACK_NSIS_MUI_ICON ${VORBEL_ICO})
set(CPACK_NSIS_MUI_UNIICON ${VORBEL_ICO})
include(${CMAKE_CURRENT_LIST_DIR}/installer_pictures.cmake)
set(CPACK_NSIS_MUI_WELCOMEFINISHPAGE_BITMAP ${VORBEL_INSTALLER_WIZARD})
set(CPACK_NSIS_MUI_HEADERIMAGE ${VORBEL_INSTALLER_HEADER})
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# A 64-bit installer for the 64-bit program, so that it goes into "Program Files", not into the
# folder Windows keeps for 32-bit programs. Its manifest names the Windows the program runs on,
# and its version details are the program's. The uninstaller removes the vendor's key once its
# last program's key is gone, which CPack's own script leaves behind. NSIS would store the time
# of every file it packs, and its own (its pictures, its page of options) bear the time they
# were made: it packs them all without one, and the installed files bear the time of the install.
set(CPACK_NSIS_DEFINES [[
Target amd64-unicode
SetDateSave off
ManifestSupportedOS Win10
VIProductVersion @VORBEL_VERSION_DOTS@
VIFileVersion @VORBEL_VERSION_DOTS@
VIAddVersionKey ProductName "Vorbel"
VIAddVersionKey ProductVersion "@PROJECT_VERSION@"
VIAddVersionKey FileVersion "@PROJECT_VERSION@"
VIAddVersionKey CompanyName "@CPACK_PACKAGE_VENDOR@"
VIAddVersionKey FileDescription "Vorbel @PROJECT_VERSION@ installer"
VIAddVersionKey LegalCopyright "GPL-3.0-or-later"
VIAddVersionKey OriginalFilename "@CPACK_PACKAGE_FILE_NAME@.exe"
Function un.onUninstSuccess
  DeleteRegKey /ifempty SHCTX "Software\@CPACK_PACKAGE_VENDOR@"
FunctionEnd]])
string(CONFIGURE "${CPACK_NSIS_DEFINES}" CPACK_NSIS_DEFINES @ONLY)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
# Every file in the zip bears the commit's time, not the build's.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/commit_times.cmake)
# The values reach CPack as they stand here, backslashes and quotes included.
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
