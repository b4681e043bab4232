# SPDX-License-Identifier: GPL-3.0-or-later
# vorbel.exe with everything it needs on a Windows machine with nothing installed: Qt's libraries,
# the Windows platform and style plugins, the MinGW runtime and the design font, with the licences
# of all of them. `cpack -G ZIP` zips that folder; `cpack -G NSIS` makes an installer of it with a
# licence page, a Start-menu entry and an uninstaller.
install(TARGETS vorbel RUNTIME DESTINATION .)
install(IMPORTED_RUNTIME_ARTIFACTS Qt6::Core Qt6::Gui Qt6::Widgets RUNTIME DESTINATION .)
# Debian's Qt defines no plugin targets of itself: each plugin's package is read by name. The
# style is Qt's modern Windows style, which is Windows 11's where the system is 11.
foreach(plugin Gui:QWindowsIntegrationPlugin:platforms Widgets:QModernWindowsStylePlugin:styles)
    string(REPLACE ":" ";" plugin ${plugin})
    list(GET plugin 0 module)
    list(GET plugin 1 target)
    list(GET plugin 2 folder)
    include(${Qt6${module}_DIR}/Qt6${target}Config.cmake)
    install(IMPORTED_RUNTIME_ARTIFACTS Qt6::${target} LIBRARY DESTINATION ${folder})
endforeach()

# The compiler's own runtime, which the program and Qt link, and its stack protector's library. Debian ships it with its debugging
# symbols, which a stripped install leaves out as it does the program's.
set(runtime libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll libssp-0.dll)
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

install(FILES ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/fonts/DejaVuSansCondensed.ttf DESTINATION fonts)

# Windows opens a .txt with a double click; the installer's licence page shows it too. Before
# Vorbel's licence, it says where the corresponding source and the other licences are. Each
# paragraph is one line, which the licence page and Notepad wrap to their width.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE VORBEL_GPL)
configure_file(${CMAKE_CURRENT_LIST_DIR}/LICENSE.txt.in ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.in.txt
    @ONLY)
file(READ ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.in.txt licence)
string(REGEX REPLACE "([^\n])\n[ \t]*([^\n \t])" "\\1 \\2" licence "${licence}")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt "${licence}")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/LICENSE.txt DESTINATION .)

# The full text of every licence a shipped file is under, and the notices of what was built from
# Debian's packages: Qt's from the source package it was built from (scripts/windows keeps them
# beside the built Qt), GCC's and MinGW-w64's runtime from this machine's packages, and the font's.
set(qt_doc ${QT6_INSTALL_PREFIX}/share/doc/qt6-base)
file(READ /usr/share/doc/gcc-mingw-w64-base/copyright gcc_notice)
string(REGEX MATCH "GCC RUNTIME LIBRARY EXCEPTION.*requirements of the license of GCC\\.\n"
    exception "${gcc_notice}")
if(NOT exception)
    message(FATAL_ERROR "No GCC runtime library exception in gcc-mingw-w64-base's copyright")
endif()
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/licences/GCC-runtime-library-exception.txt "${exception}")
foreach(licence
        GPL-3:${PROJECT_SOURCE_DIR}/LICENSE
        LGPL-3:${qt_doc}/LICENSES/LGPL-3.0-only.txt
        GCC-runtime-library-exception:${CMAKE_CURRENT_BINARY_DIR}/licences/GCC-runtime-library-exception.txt
        Qt:${qt_doc}/copyright
        GCC:/usr/share/doc/gcc-mingw-w64-base/copyright
        MinGW-w64:/usr/share/doc/mingw-w64-common/copyright
        DejaVu-fonts:${VORBEL_DESIGN_FONT_LICENCE})
    string(REPLACE ":" ";" licence ${licence})
    list(GET licence 0 name)
    list(GET licence 1 text)
    install(FILES ${text} DESTINATION licences RENAME ${name}.txt)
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
# No program or library packed holds a time stamp, and every file in the zip bears the commit's
# time, not the build's; the zip's entries and the installer's files come in one order.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/no_time_stamps.cmake
    ${CMAKE_CURRENT_LIST_DIR}/commit_times.cmake ${CMAKE_CURRENT_LIST_DIR}/sorted_entries.cmake)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/sorted_zip.cmake)
# The values reach CPack as they stand here, backslashes and quotes included.
set(CPACK_VERBATIM_VARIABLES ON)
include(CPack)
