# `make package`: a Debian package of the two programs with the desktop integration
# installed system-wide. The program finds these entries through XDG_DATA_DIRS and then
# writes no per-user copies of them.
include(GNUInstallDirs)

if(TARGET korvane)
  install(TARGETS korvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS korvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(linux_resources ${PROJECT_SOURCE_DIR}/resources/linux)
# The system entry starts the program by name: the package may live under any prefix.
set(KORVANE_EXEC korvane)
configure_file(${linux_resources}/korvane.desktop.in ${PROJECT_BINARY_DIR}/package/korvane.desktop
  @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/korvane.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${linux_resources}/korvane-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME korvane.xml)
foreach(size 16 32 48 64 128)
  install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/korvane-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME korvane.png)
endforeach()

# cpack installs without building everything first: `make package` builds the two
# programs alone.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME korvane)
set(CPACK_PACKAGE_VENDOR "Dornhal Software Engineering")
set(CPACK_PACKAGE_CONTACT "Dornhal Software Engineering <korvane@korvane.invalid>")
# The one version: the release and its build number, as the about box shows them.
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}.${KORVANE_BUILD_NUMBER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "youth-course competition of a district shooting association")
set(CPACK_PACKAGE_DESCRIPTION
  "Korvane runs a district shooting association's yearly youth-course competition: sections, groups and shooters, results, rankings, printed lists and statistics. korvane-cli offers the same engine on the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The standard buttons in German.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n, fonts-liberation2")
# The system caches of MIME types, desktop entries and icons follow the installed
# files; the packages that own those caches do the work.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${linux_resources}/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
