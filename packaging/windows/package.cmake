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

# Windows opens a .txt with a double click; the installer's licence page shows it too.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt COPYONLY)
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
set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
# A 64-bit installer for the 64-bit program, so that it goes into "Program Files", not into the
# folder Windows keeps for 32-bit programs.
set(CPACK_NSIS_DEFINES "Target amd64-unicode")
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
include(CPack)
