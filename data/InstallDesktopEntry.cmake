# Runs at install time: writes the launcher entry with the program's installed path as Exec.
# Expects BRIMLARK_DESKTOP_TEMPLATE, BRIMLARK_DESKTOP_PROGRAM and BRIMLARK_DESKTOP_DIRECTORY.

if(BRIMLARK_DESKTOP_PROGRAM MATCHES "[\n\r]")
    message(FATAL_ERROR "The install path ${BRIMLARK_DESKTOP_PROGRAM} has a line break; "
                        "a launcher entry cannot name it.")
endif()

# Quoted as an Exec argument: inside double quotes ", `, $ and \ take a backslash; then, as in
# every string value, each backslash is doubled and a literal % is written %%.
set(exec "${BRIMLARK_DESKTOP_PROGRAM}")
if(exec MATCHES "[ \t\"'\\><~|&;$*?#()`]")
    string(REGEX REPLACE "([\"`$\\])" "\\\\\\1" exec "${exec}")
    set(exec "\"${exec}\"")
endif()
string(REPLACE "\\" "\\\\" exec "${exec}")
string(REPLACE "%" "%%" exec "${exec}")

file(READ "${BRIMLARK_DESKTOP_TEMPLATE}" entry)
string(REPLACE "@BRIMLARK_EXEC@" "${exec}" entry "${entry}")

set(destination "$ENV{DESTDIR}${BRIMLARK_DESKTOP_DIRECTORY}/org.brimlark.Brimlark.desktop")
message(STATUS "Installing: ${destination}")
file(WRITE "${destination}" "${entry}")
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${destination}")
