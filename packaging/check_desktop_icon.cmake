# SPDX-License-Identifier: GPL-3.0-or-later
# Fails unless the icon that the installed desktop file DESKTOP_FILE names is installed in the
# scalable folder ICON_DIR of the hicolor theme.
file(STRINGS ${DESKTOP_FILE} icon_line REGEX "^Icon=")
string(REGEX REPLACE "^Icon=" "" icon "${icon_line}")
if(NOT icon)
    message(FATAL_ERROR "${DESKTOP_FILE} names no icon")
endif()
if(NOT EXISTS ${ICON_DIR}/${icon}.svg)
    message(FATAL_ERROR "${DESKTOP_FILE} names the icon ${icon}, which is not in ${ICON_DIR}")
endif()
