# Installing and packaging on Linux.
#
#   cmake --install BUILD [--prefix DIR] [--strip]
#       the driver into LIBDIR/odbc, the tools into bin, the documentation into
#       share/doc/corvant-odbc, the odbcinst.ini template and a data source example into
#       share/corvant-odbc
#   make package   (cpack -G DEB in a Release tree configured for /usr)
#       corvant-odbc_VERSION_ARCH.deb, stripped, whose maintainer scripts register the
#       driver with odbcinst when it is installed and remove the entry when it is removed
include(GNUInstallDirs)

set(CORVANT_PACKAGE_NAME corvant-odbc)
set(CORVANT_DRIVER_DIR ${CMAKE_INSTALL_LIBDIR}/odbc)
set(CORVANT_SHARE_DIR ${CMAKE_INSTALL_DATADIR}/${CORVANT_PACKAGE_NAME})
set(CORVANT_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${CORVANT_PACKAGE_NAME})
set(CORVANT_DRIVER_FILE libcorvantodbc.so.${PROJECT_VERSION_MAJOR})

install(TARGETS corvantodbc LIBRARY DESTINATION ${CORVANT_DRIVER_DIR})
set(corvant_tools corvant-catalog corvant-mkcompany)
foreach(tool IN ITEMS corvant-check corvant-export)
  if(TARGET ${tool})
    list(APPEND corvant_tools ${tool})
  endif()
endforeach()
install(TARGETS ${corvant_tools} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CORVANT_DOC_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${CORVANT_DOC_DIR}/docs)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/package/odbc.ini.example DESTINATION ${CORVANT_SHARE_DIR})

# The template names the library by its full installed path, which is known only when
# installing (--prefix may change it).
install(CODE "
  set(CORVANT_DRIVER_PATH \"\${CMAKE_INSTALL_PREFIX}/${CORVANT_DRIVER_DIR}/${CORVANT_DRIVER_FILE}\")
  set(template \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CORVANT_SHARE_DIR}/odbcinst.ini\")
  message(STATUS \"Installing: \${template}\")
  configure_file(\"${CMAKE_CURRENT_LIST_DIR}/package/odbcinst.ini.in\" \"\${template}\" @ONLY)
")

# The Debian package. Its prefix is /usr whatever the tree was configured for.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${CORVANT_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "corvant-odbc developers")
set(CPACK_PACKAGE_CONTACT "corvant-odbc developers <corvant-odbc@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "ODBC driver for read-only SQL access to Corvant company files")
set(CPACK_PACKAGE_DESCRIPTION
    "The driver opens one company directory of the Corvant accounting application and presents
its fixed-record files as about a hundred read-only tables to any ODBC client (isql, pyodbc,
pandas, report writers). The package registers it with unixODBC under the name Corvant and
brings the corvant-* tools.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION database)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
option(CORVANT_PACKAGE_STRIP "Strip debug information from the packaged programs" ON)
set(CPACK_STRIP_FILES ${CORVANT_PACKAGE_STRIP})
# odbcinst runs in the maintainer scripts; the libraries' packages come from dpkg-shlibdeps
# where it is installed (dpkg-dev), else from this list.
find_program(CORVANT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(CORVANT_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "odbcinst")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "odbcinst, libodbcinst2, libssl3, libstdc++6, libgcc-s1, libc6")
endif()
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "unixodbc, python3-pyodbc")

set(CORVANT_DRIVER_PATH ${CPACK_PACKAGING_INSTALL_PREFIX}/${CORVANT_DRIVER_DIR}/${CORVANT_DRIVER_FILE})
set(CORVANT_TEMPLATE_PATH ${CPACK_PACKAGING_INSTALL_PREFIX}/${CORVANT_SHARE_DIR}/odbcinst.ini)
set(corvant_scripts ${CMAKE_BINARY_DIR}/package)
foreach(script IN ITEMS postinst prerm)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/package/${script}.in ${corvant_scripts}/${script} @ONLY
                 FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${corvant_scripts}/postinst ${corvant_scripts}/prerm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
