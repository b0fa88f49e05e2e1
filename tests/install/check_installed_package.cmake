# Installs the build into a fresh prefix, builds the example program of
# examples/qt_orders against the installed package as an outside project
# would, and prints its form to a PDF. Run with -DBUILD_DIR, -DSOURCE_DIR and
# -DWORK_DIR; OUTSIDE_CXX_FLAGS and OUTSIDE_LINKER_FLAGS build the outside
# project as the libraries were built (a sanitizer build needs them in the
# program too).
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "failed (${status}): ${ARGN}\n${out}\n${err}")
  endif()
  set(run_output "${out}${err}" PARENT_SCOPE)
endfunction()

run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(f bin/pagora include/pagora/form_printer.h include/pagora/form_resizer.h include/pagora/version.h
          lib/cmake/Pagora/PagoraConfig.cmake lib/cmake/Pagora/PagoraConfigVersion.cmake
          lib/pkgconfig/pagora.pc lib/pkgconfig/fitora.pc)
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "the install has no ${f}")
  endif()
endforeach()

# The platform layer is one internal library both components load; it has no
# headers of its own, and the test doubles are in no installed library.
if(NOT EXISTS ${prefix}/lib/libpagora-platform.so.5)
  message(FATAL_ERROR "the install has no internal platform library")
endif()
if(EXISTS ${prefix}/include/platform OR EXISTS ${prefix}/include/NewPrev)
  message(FATAL_ERROR "the install has internal headers")
endif()
find_program(NM nm REQUIRED)
function(dynamic_symbols lib out)
  run(${NM} -D --defined-only -C ${lib})
  string(REGEX REPLACE "\n$" "" run_output "${run_output}")
  string(REPLACE ";" "\\;" run_output "${run_output}")
  string(REPLACE "\n" ";" lines "${run_output}")
  set(names)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[0-9a-f]* *[A-Za-z] " "" name "${line}")
    list(APPEND names "${name}")
  endforeach()
  set(${out} "${names}" PARENT_SCOPE)
endfunction()
foreach(lib libENPagora5.so libTailorixZoom5v.so)
  dynamic_symbols(${prefix}/lib/${lib} names)
  list(LENGTH names count)
  if(count LESS 10)
    message(FATAL_ERROR "${lib} exports ${count} symbols: ${names}")
  endif()
  foreach(name IN LISTS names)
    if(NOT name MATCHES "^((typeinfo |typeinfo name |vtable )for |(non-)?virtual thunk to )?pagora::(FormPrinter|FormResizer)")
      message(FATAL_ERROR "${lib} exports ${name}, which is no public class")
    endif()
  endforeach()
endforeach()
dynamic_symbols(${prefix}/lib/libpagora-platform.so.5 names)
foreach(name IN LISTS names)
  if(name MATCHES "RecordingDeviceContext|ScriptedUi|TestPrinter|FailingHost")
    message(FATAL_ERROR "the platform library carries the test double ${name}")
  endif()
endforeach()

# The installed command runs from its prefix and knows its version.
run(${prefix}/bin/pagora --version)
if(NOT run_output MATCHES "^pagora [0-9]+\\.[0-9]+\\.[0-9]+")
  message(FATAL_ERROR "pagora --version printed: ${run_output}")
endif()

# pkg-config finds the library under the prefix it was installed to.
find_program(PKG_CONFIG pkg-config)
if(PKG_CONFIG)
  set(ENV{PKG_CONFIG_PATH} ${prefix}/lib/pkgconfig)
  run(${PKG_CONFIG} --libs pagora)
  if(NOT run_output MATCHES "-L${prefix}/lib/pkgconfig/../../lib -lENPagora5")
    message(FATAL_ERROR "pkg-config --libs pagora printed: ${run_output}")
  endif()
  # The libraries' private dependencies are not forced on a program.
  run(${PKG_CONFIG} --print-requires pagora)
  if(run_output MATCHES "Charts|UiTools")
    message(FATAL_ERROR "pagora.pc requires for every program: ${run_output}")
  endif()
endif()

run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/examples/qt_orders -B ${WORK_DIR}/build -G Ninja
    -DCMAKE_PREFIX_PATH=${prefix} "-DCMAKE_CXX_FLAGS=${OUTSIDE_CXX_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${OUTSIDE_LINKER_FLAGS}")
run(${CMAKE_COMMAND} --build ${WORK_DIR}/build)
# The program links the installed component, not a copy from the build tree.
run(ldd ${WORK_DIR}/build/qt_orders)
if(NOT run_output MATCHES "libENPagora5\\.so\\.5 => ${prefix}/lib/"
   OR NOT run_output MATCHES "libpagora-platform\\.so\\.5 => ${prefix}/lib/")
  message(FATAL_ERROR "qt_orders loads: ${run_output}")
endif()
run(${WORK_DIR}/build/qt_orders --pdf ${WORK_DIR}/order.pdf)
file(SIZE ${WORK_DIR}/order.pdf size)
if(size LESS 1000)
  message(FATAL_ERROR "the example printed a PDF of ${size} bytes")
endif()
message(STATUS "${run_output}")
