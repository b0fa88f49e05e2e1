# The reference documentation of the public headers: the docs target runs
# Doxygen (./run.sh docs installs it) into build/docs/html, with a Qt help
# file build/docs/pagora.qch when qhelpgenerator is there. Both are
# installed when they were built.
find_package(Doxygen QUIET)
set(DOCS_OUTPUT ${PROJECT_BINARY_DIR}/docs)
find_program(DOCS_QHG qhelpgenerator PATHS /usr/lib/qt6/libexec ${QT6_INSTALL_PREFIX}/libexec)
if(DOCS_QHG)
  set(DOCS_QHP YES)
else()
  set(DOCS_QHP NO)
  set(DOCS_QHG "")
endif()
configure_file(${PROJECT_SOURCE_DIR}/docs/Doxyfile.in ${DOCS_OUTPUT}/Doxyfile @ONLY)
if(DOXYGEN_FOUND)
  add_custom_target(docs
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DOCS_OUTPUT}
    COMMAND Doxygen::doxygen ${DOCS_OUTPUT}/Doxyfile
    WORKING_DIRECTORY ${DOCS_OUTPUT}
    COMMENT "The reference documentation in ${DOCS_OUTPUT}/html"
    VERBATIM)
else()
  add_custom_target(docs
    COMMAND ${CMAKE_COMMAND} -E echo "doxygen is not installed: ./run.sh docs installs it"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
endif()
install(DIRECTORY ${DOCS_OUTPUT}/html DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)
install(FILES ${DOCS_OUTPUT}/pagora.qch DESTINATION ${CMAKE_INSTALL_DOCDIR} OPTIONAL)
install(FILES ${PROJECT_SOURCE_DIR}/CHANGELOG.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
