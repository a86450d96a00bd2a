# `make package`: a Debian package of the two programs with the desktop integration
# installed system-wide. The program finds these entries through XDG_DATA_DIRS and then
# writes no per-user copies of them.
include(GNUInstallDirs)

if(TARGET korvane)
  install(TARGETS korvane RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
install(TARGETS korvane-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The print and export module in the program's private library folder, where korvane
# looks for it (src/ui/CMakeLists.txt); a module is not run, so it is not executable.
if(TARGET korvane-services)
  install(TARGETS korvane-services LIBRARY DESTINATION ${KORVANE_SERVICES_MODULE_DIR}
    PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endif()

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

# The manual pages and the changelog as Debian ships them: compressed with gzip -9n (no
# name, no time stamp), made when the tree is configured.
set(package_docs ${PROJECT_BINARY_DIR}/package)
file(MAKE_DIRECTORY ${package_docs})
set(compressed)
foreach(source man/korvane.1 man/korvane-cli.1 debian/changelog)
  get_filename_component(name ${source} NAME)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${linux_resources}/${source})
  execute_process(COMMAND gzip -9nc INPUT_FILE ${linux_resources}/${source}
    OUTPUT_FILE ${package_docs}/${name}.gz RESULT_VARIABLE gzip_result)
  if(NOT gzip_result EQUAL 0)
    message(FATAL_ERROR "gzip ${source}: ${gzip_result}")
  endif()
endforeach()
install(FILES ${package_docs}/korvane.1.gz ${package_docs}/korvane-cli.1.gz
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${package_docs}/changelog.gz ${linux_resources}/debian/copyright
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/korvane)

# Stripped as Debian strips (dh_strip): also the compiler's notes in .comment and .note,
# which say nothing to a user.
if(CMAKE_OBJCOPY)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      foreach(program ${CMAKE_INSTALL_BINDIR}/korvane ${CMAKE_INSTALL_BINDIR}/korvane-cli
                      ${KORVANE_SERVICES_MODULE_DIR}/korvane-services.so)
        set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\")
        if(EXISTS \"\${file}\")
          execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
            --remove-section=.note \"\${file}\" RESULT_VARIABLE result)
          if(NOT result EQUAL 0)
            message(FATAL_ERROR \"objcopy \${file}: \${result}\")
          endif()
        endif()
      endforeach()
    endif()")
endif()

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
# Debian shows the extended description as written: lines of at most 80 characters.
set(CPACK_PACKAGE_DESCRIPTION [=[
Korvane runs a district shooting association's yearly youth-course
competition: one competition per .krv file with its sections (clubs),
groups and shooters and their results; section, group and individual
results by the association's rules; six rankings; printed and PDF ranking
lists, section sheets and statistics; exports as workbook, CSV and web page;
the federation's master data; an update check. The user interface is German.
.
korvane-cli offers the same engine on the command line.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's help engine reads the guide through Qt's SQLite driver, a plugin that no library
# names, so the libraries' dependencies do not bring it; the print font is loaded from
# fonts-liberation2's files.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite, fonts-liberation2")
# The standard buttons in German.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# The system caches of MIME types, desktop entries and icons follow the installed
# files; the packages that own those caches do the work.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${linux_resources}/debian/triggers)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
