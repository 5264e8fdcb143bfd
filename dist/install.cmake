# What an install holds besides the program and its data: the desktop entry,
# the AppStream metainfo, the icons, the manual page and the copyright. The
# Debian package is built from debian/ (see dist/make_deb.sh), which brings
# its own changelog and copyright.

install(FILES ${CMAKE_SOURCE_DIR}/dist/${BH_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${CMAKE_SOURCE_DIR}/dist/${BH_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${BH_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/${BH_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# assetgen draws the icon at every size beside the data files.
foreach(size 16 32 48 64 128 256)
  install(FILES ${CMAKE_BINARY_DIR}/barrelhaven-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME ${BH_APP_ID}.png)
endforeach()

# The manual page (a package's tools compress it themselves).
set(BH_MAN_DATADIR ${CMAKE_INSTALL_PREFIX}/${BARRELHAVEN_INSTALL_DATADIR})
configure_file(${CMAKE_SOURCE_DIR}/dist/barrelhaven.6.in ${CMAKE_BINARY_DIR}/barrelhaven.6 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/barrelhaven.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/barrelhaven)
