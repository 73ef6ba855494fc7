# The Debian package (scripts/package.sh): what `cmake --install` puts under /usr, stripped.
# Shared-library dependencies come from dpkg-shlibdeps; the rest are what the program needs at
# run time without linking it: the xcb platform plugin, the CJK fonts, the speech data and the
# General MIDI sound font. The desktop, MIME and icon caches are not packaged: dpkg's triggers
# rebuild them on installation.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lirra)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Listening tool for Chinese-speaking learners of English")
set(CPACK_PACKAGE_DESCRIPTION "Lirra plays recorded English sentences again and again: a repeater that cuts
 media files into sentences with lesson texts, and a learner that plays prepared courses sentence
 by sentence on a day-by-day review plan. Comes with a demo course.")
set(CPACK_PACKAGE_CONTACT "Lirra project <lirra@lirra.invalid>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Lirra project <lirra@lirra.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-noto-cjk, espeak-ng-data, timgm6mb-soundfont")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "pavucontrol, qt6-translations-l10n, npm")
# gzip packs a stripped build in a moment; the package stays small all the same.
set(CPACK_DEBIAN_COMPRESSION_TYPE gzip)
include(CPack)
