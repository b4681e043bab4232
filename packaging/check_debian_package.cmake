# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of the build in BUILD_DIR into OUT, as `cpack -G DEB` does there, and
# checks its VERSION, what it holds, what it depends on, how its binary is hardened, and that
# LINTIAN finds no error and no warning in it.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND cpack -G DEB --config ${BUILD_DIR}/CPackConfig.cmake -B ${OUT}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(GLOB packages ${OUT}/*.deb)
list(LENGTH packages count)
get_filename_component(package_file "${packages}" NAME)
string(FIND "${package_file}" "vorbel_${VERSION}_" at)
if(NOT count EQUAL 1 OR NOT at EQUAL 0)
    message(FATAL_ERROR "expected one package in ${OUT}, vorbel_${VERSION}, found: ${packages}")
endif()

# Fails unless the text holds each of the further arguments.
function(require what text)
    foreach(wanted IN LISTS ARGN)
        string(FIND "${text}" "${wanted}" at)
        if(at EQUAL -1)
            message(FATAL_ERROR "${what} lack ${wanted}:\n${text}")
        endif()
    endforeach()
endfunction()

execute_process(COMMAND dpkg-deb --contents ${packages} OUTPUT_VARIABLE contents
    COMMAND_ERROR_IS_FATAL ANY)
require("the package's files" "${contents}"
    " ./usr/bin/vorbel\n"
    " ./usr/share/applications/${APP_ID}.desktop\n"
    " ./usr/share/metainfo/${APP_ID}.metainfo.xml\n"
    " ./usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg\n"
    " ./usr/share/man/man1/vorbel.1.gz\n"
    " ./usr/share/doc/vorbel/copyright\n"
    " ./usr/share/doc/vorbel/changelog.gz\n")

execute_process(COMMAND dpkg-deb --field ${packages} Version Depends Recommends Section Maintainer
    OUTPUT_VARIABLE fields COMMAND_ERROR_IS_FATAL ANY)
require("the package's control fields" "${fields}" "Version: ${VERSION}\n"
    "libqt6widgets6" "libqt6gui6" "libqt6core6" "fonts-dejavu-core" "fonts-dejavu-extra"
    "Recommends: qt6-wayland\n"
    "Section: utils\n" "Maintainer: Vorbel developers <developers@vorbel.example>\n")

# The binary as installed: position-independent, its relocations bound at start-up and then made
# read-only, built with the stack protector, and with no RUNPATH of its own.
set(root ${OUT}/root)
execute_process(COMMAND dpkg-deb --extract ${packages} ${root} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${READELF} --wide --dynamic --program-headers --dyn-syms
                        ${root}/usr/bin/vorbel
    OUTPUT_VARIABLE elf COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "\\(FLAGS_1\\)[^\n]*" flags "${elf}")
require("the binary's FLAGS_1" "${flags} " " NOW " " PIE ")
require("the binary's headers and symbols" "${elf}" " GNU_RELRO " " __stack_chk_fail@")
if(elf MATCHES "\\((RUNPATH|RPATH)\\)[^\n]*")
    message(FATAL_ERROR "the installed binary has a search path of its own:\n${CMAKE_MATCH_0}")
endif()

# Informational tags do not fail the package; docs/packaging.md says which ones it carries.
execute_process(COMMAND ${LINTIAN} --fail-on error,warning ${packages}
    RESULT_VARIABLE lintian_result OUTPUT_VARIABLE lintian_output ERROR_VARIABLE lintian_output)
if(NOT lintian_result EQUAL 0)
    message(FATAL_ERROR "lintian rejects the package:\n${lintian_output}")
endif()
