# Installation: the two component libraries, the internal platform library
# they share (no headers: it is no public interface), the public headers, the
# pagora command, a CMake package (find_package(Pagora) gives Pagora::Pagora
# and Pagora::Fitora) and pkg-config files.
include(CMakePackageConfigHelpers)

set(PAGORA_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Pagora)

# The platform library is in the export set only because the linker needs its
# file to link a program against a component; it has no usage requirements.
install(TARGETS ENPagora5 TailorixZoom5v platform
        EXPORT PagoraTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET pagora)
  install(TARGETS pagora RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/pagora
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        FILES_MATCHING PATTERN "*.h")
install(FILES ${PROJECT_BINARY_DIR}/generated/pagora/version.h
        DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/pagora)

install(EXPORT PagoraTargets NAMESPACE Pagora:: DESTINATION ${PAGORA_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/PagoraConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/PagoraConfig.cmake
                              INSTALL_DESTINATION ${PAGORA_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/PagoraConfigVersion.cmake
                                 VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/PagoraConfig.cmake
              ${PROJECT_BINARY_DIR}/PagoraConfigVersion.cmake
        DESTINATION ${PAGORA_CMAKE_DIR})

foreach(pc pagora fitora)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/${pc}.pc.in ${PROJECT_BINARY_DIR}/${pc}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
