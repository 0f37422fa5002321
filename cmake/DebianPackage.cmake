# `cpack -G DEB` (the Makefile's `make deb`): a package for Debian 12 and its derivatives.
# cpack also runs this file over the staged files, as its pre-build script.
if(DEFINED CPACK_TEMPORARY_DIRECTORY)
    # The libraries that the staged binaries link, as dpkg-shlibdeps puts them in Depends.
    file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
    set(binaries)
    foreach(file IN LISTS staged)
        file(READ "${file}" magic LIMIT 4 HEX)
        if(magic STREQUAL "7f454c46")
            list(APPEND binaries "${file}")
        endif()
    endforeach()
    # dpkg-shlibdeps wants a debian/control where it runs, and a DEBIAN folder at the root of
    # the package that the binaries are in. Neither may stay in the package.
    set(scratch "${CPACK_TOPLEVEL_DIRECTORY}/dpkg-shlibdeps")
    file(WRITE "${scratch}/debian/control" "")
    file(MAKE_DIRECTORY "${CPACK_TEMPORARY_DIRECTORY}/DEBIAN")
    find_program(DPKG_SHLIBDEPS dpkg-shlibdeps REQUIRED)
    execute_process(COMMAND ${DPKG_SHLIBDEPS} --ignore-missing-info -O ${binaries}
        WORKING_DIRECTORY "${scratch}" OUTPUT_VARIABLE substvars COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE "${CPACK_TEMPORARY_DIRECTORY}/DEBIAN")
    if(NOT substvars MATCHES "shlibs:Depends=([^\n]+)")
        message(FATAL_ERROR "dpkg-shlibdeps found no libraries in: ${binaries}")
    endif()
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", ${CMAKE_MATCH_1}")
    return()
endif()

set(BRIMLARK_PACKAGE_MAINTAINER "The Brimlark developers <developers@brimlark.org>" CACHE STRING
    "Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME brimlark)
set(CPACK_PACKAGE_VENDOR "The Brimlark developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "explain or transform selected text with a language model")
set(CPACK_PACKAGE_DESCRIPTION
    "Brimlark lives in the system tray of an X11 desktop. Highlight text in any\n"
    "application and press a hotkey: the text fills the prompt of the action bound\n"
    "to it, goes to an OpenAI-compatible chat-completions service (OpenAI, or a\n"
    "local server such as llama.cpp), and the answer streams into a small popup\n"
    "beside the pointer. Screen actions read the text of a screen region with\n"
    "Tesseract.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${BRIMLARK_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${BRIMLARK_HOMEPAGE_URL}")
# Libraries linked at build time are found by dpkg-shlibdeps; these are only loaded at run time:
# Qt's X11 platform plugin, libsecret for QtKeychain, and the English recognition model.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libsecret-1-0, tesseract-ocr-eng")
# CPack's own dpkg-shlibdeps run (CPACK_DEBIAN_PACKAGE_SHLIBDEPS) comes with a postinst and a
# postrm that call ldconfig whenever a shared object lies in /usr/lib or a folder of it. Our
# modules there are private, loaded by path and linked by nobody, so the package needs no
# maintainer script at all: dpkg-shlibdeps runs from this file's pre-build part instead.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)
set(CPACK_PRE_BUILD_SCRIPTS "${CMAKE_CURRENT_LIST_FILE}")
# A Secret Service keeps the API key; any desktop's will do. Qt's own catalogues translate its
# dialog buttons and context menus where the program has the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | libkf5wallet-bin, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "tesseract-ocr-all")

include(CPack)
