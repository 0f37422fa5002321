# `cpack -G DEB` (the Makefile's `make deb`): a package for Debian 12 and its derivatives.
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
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libsecret-1-0, tesseract-ocr-eng")
# A Secret Service keeps the API key; any desktop's will do.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | libkf5wallet-bin")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "tesseract-ocr-all")

include(CPack)
