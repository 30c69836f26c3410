# `cpack -G DEB` in the build folder makes a Debian package of the installed tree.
set(CPACK_PACKAGE_NAME zuva-reader)
set(CPACK_PACKAGE_VENDOR "ZUVA")
set(CPACK_PACKAGE_CONTACT "ZUVA developers <dev@zuva.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "reader of ZUVA document files (.zvd)")
set(CPACK_PACKAGE_DESCRIPTION
    "Shows a ZUVA document file: a library of documents filed in folders, each an outline of sections with rich-text or Word bodies and attachments. Includes zvd, the command-line tool over document files.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY zuva)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION text)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.zuva.example")
# The libraries the programs link come from dpkg-shlibdeps; these are what they load or run.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-wqy-microhei, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, qt6-wayland")

include(CPack)
