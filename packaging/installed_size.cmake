# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack once it has made the Debian package. CPack's Installed-Size adds up the sizes the
# file system gives the staged files and folders, a folder's 4 KiB on ext4 and a few bytes on a
# tmpfs, and its folders take the builder's umask. The package is made again by dpkg-deb from
# its own contents with every folder's mode 755 and Installed-Size as dpkg-gencontrol counts it:
# each file's size in KiB, rounded up, and 1 for each folder; dpkg-deb sorts the entries and
# takes its times from SOURCE_DATE_EPOCH.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()
set(unpacked ${CPACK_TOPLEVEL_DIRECTORY}/installed_size)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    file(REMOVE_RECURSE ${unpacked})
    execute_process(COMMAND dpkg-deb --raw-extract ${package} ${unpacked} COMMAND_ERROR_IS_FATAL ANY)
    file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${unpacked} ${unpacked}/*)
    set(size 0)
    foreach(entry IN LISTS entries)
        if(entry MATCHES "^DEBIAN(/|$)")
            continue()
        elseif(IS_DIRECTORY ${unpacked}/${entry})
            file(CHMOD ${unpacked}/${entry} DIRECTORY_PERMISSIONS
                OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
            math(EXPR size "${size} + 1")
        else()
            file(SIZE ${unpacked}/${entry} bytes)
            math(EXPR size "${size} + (${bytes} + 1023) / 1024")
        endif()
    endforeach()
    file(READ ${unpacked}/DEBIAN/control control)
    string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${size}\n" control
        "${control}")
    file(WRITE ${unpacked}/DEBIAN/control "${control}")
    execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build ${unpacked} ${package}
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${unpacked})
endforeach()
