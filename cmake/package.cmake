# `cpack -G DEB` (./build.sh package) makes tembrix_VERSION_ARCH.deb from what
# `cmake --install` puts in place. Depends is computed by dpkg-shlibdeps from the
# libraries the programs link, never written by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tembrix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Tembrix maintainers <maintainers@users.noreply.c-seed-af48cc7d.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor for the spoken voices of Garmin navigation devices")
# CPack puts the summary above these lines.
set(CPACK_PACKAGE_DESCRIPTION [=[Tembrix takes a Garmin VPM voice file apart into a work folder of WAV
samples, plays every sample and sentence, replaces samples with your own
recordings in the voice's own format and loudness, checks them, puts the
voice file back together and sets its language byte. The command-line tool
tembrix-vpm does the same without a window.]=])
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# wxWidgets' own texts (the stock buttons and dialogs) in the user's language.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS wx3.2-i18n)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_INSTALL_PREFIX /usr)
# Installed under DESTDIR, so that the install step leaves the build machine's MIME
# and desktop caches alone; the package's users get them from their triggers.
set(CPACK_SET_DESTDIR ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR}/package)
include(CPack)
