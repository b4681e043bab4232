# SPDX-License-Identifier: GPL-3.0-or-later
# `cpack -G DEB` in the build directory packs everything that `cmake --install` puts in place.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vorbel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# One version built for two Debian releases is numbered as Debian numbers the stable updates of a
# package of its own, after the release it was built on: 1.09+deb12u1 on Debian 12, 1.09+deb13u1
# on 13, so that the two packages differ and a machine upgraded from 12 to 13 takes the one built
# for 13. Elsewhere it is the version alone.
cmake_host_system_information(RESULT built_on QUERY DISTRIB_ID DISTRIB_VERSION_ID)
list(GET built_on 0 distribution)
list(GET built_on 1 distribution_release)
set(VORBEL_DEBIAN_VERSION ${PROJECT_VERSION})
if(distribution STREQUAL "debian" AND distribution_release MATCHES "^[0-9]+$")
    string(APPEND VORBEL_DEBIAN_VERSION "+deb${distribution_release}u1")
endif()
set(CPACK_DEBIAN_PACKAGE_VERSION ${VORBEL_DEBIAN_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
# Line breaks keep the control file's long description within Debian's usual width.
set(CPACK_PACKAGE_DESCRIPTION [[
Vorbel changes the character and the inventory in one save slot's save.dat
of the game Ashvane: it swaps items for better ones, sets the number of bottle
caps and StimPaks, renames the character and changes its seven attributes.
Every command writes to the save file at once, with no undo and no backup.]])
set(CPACK_PACKAGE_CONTACT "Vorbel developers <developers@vorbel.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# A tool for a game rather than a game, it lives in /usr/bin: the section games is for programs
# in /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${VORBEL_WEBSITE_URL})
# dpkg-shlibdeps adds to these the libraries the binary links; the Qt platform plugin for X11
# comes with libqt6gui6. The fonts are the ones the captions were laid out in.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-dejavu-extra")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's platform plugin for Wayland sessions, where it would otherwise need an X server under them.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

include(CPack)
