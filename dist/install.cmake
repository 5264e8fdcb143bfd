# What an install and the Debian package hold besides the program and its data:
# the desktop entry, the AppStream metainfo, the icons, the manual page and the
# package's documents. `cpack -G DEB` in a build folder makes the package; see
# dist/make_deb.sh for the folders a Debian package wants.
set(BH_APP_ID io.github.barrelhaven.Barrelhaven)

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

# The manual page and the changelog go in gzipped, as Debian wants them
# (-n: no name or time stamp inside, so the bytes do not change build to build).
configure_file(${CMAKE_SOURCE_DIR}/dist/barrelhaven.6.in ${CMAKE_BINARY_DIR}/barrelhaven.6 @ONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/changelog ${CMAKE_BINARY_DIR}/changelog.Debian @ONLY)
find_program(BH_GZIP gzip)
if(BH_GZIP)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/barrelhaven.6.gz ${CMAKE_BINARY_DIR}/changelog.Debian.gz
    COMMAND ${BH_GZIP} -9nc ${CMAKE_BINARY_DIR}/barrelhaven.6 > ${CMAKE_BINARY_DIR}/barrelhaven.6.gz
    COMMAND ${BH_GZIP} -9nc ${CMAKE_BINARY_DIR}/changelog.Debian > ${CMAKE_BINARY_DIR}/changelog.Debian.gz
    DEPENDS ${CMAKE_BINARY_DIR}/barrelhaven.6 ${CMAKE_BINARY_DIR}/changelog.Debian)
  add_custom_target(manual ALL DEPENDS ${CMAKE_BINARY_DIR}/barrelhaven.6.gz)
  install(FILES ${CMAKE_BINARY_DIR}/barrelhaven.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
  install(FILES ${CMAKE_BINARY_DIR}/changelog.Debian.gz
          DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/barrelhaven)
else()
  install(FILES ${CMAKE_BINARY_DIR}/barrelhaven.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/barrelhaven)

# The Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME barrelhaven)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
# The package's own revision of that version (dist/changelog names it too).
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_PACKAGE_VENDOR "The Barrelhaven developers")
set(CPACK_PACKAGE_CONTACT "The Barrelhaven developers <developers@barrelhaven.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "simulation of an oil refinery")
set(CPACK_PACKAGE_DESCRIPTION "Barrelhaven is a simulation of an oil refinery. Crude oil comes in, the
crude unit splits it into cuts, conversion and treating units turn them
into gasoline, jet fuel, diesel and fuel oil, blenders mix them to recipes,
and tanks fill and drain on a simulated clock. The player steers the plant
through overlapping windows on a tiled picture of the refinery.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://barrelhaven.github.io/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
include(CPack)
