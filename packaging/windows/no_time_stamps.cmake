# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack once it has put the files to pack in place, after every strip (CPack strips them
# again as it does): no program or library it packs holds a time stamp.
file(GLOB_RECURSE binaries ${CPACK_TEMPORARY_DIRECTORY}/*.exe ${CPACK_TEMPORARY_DIRECTORY}/*.dll)
execute_process(COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/pe_time_stamps.py ${binaries}
    COMMAND_ERROR_IS_FATAL ANY)
