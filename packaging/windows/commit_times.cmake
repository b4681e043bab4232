# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack once it has put the files to pack in place: every file and folder gets the time
# SOURCE_DATE_EPOCH gives (scripts/windows sets it to the commit's), so that the times of the
# zip's entries are the same in every build of one commit.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
    return()
endif()
execute_process(
    COMMAND find ${CPACK_TEMPORARY_DIRECTORY} -exec touch -h -d @$ENV{SOURCE_DATE_EPOCH} {} +
    COMMAND_ERROR_IS_FATAL ANY)
