# Helpers shared by every folder's CMakeLists.

# Sources of a folder, recursively, leaving out tests/ and the program's main.cpp.
function(talvo_sources out dir)
  file(GLOB_RECURSE _all CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  list(FILTER _all EXCLUDE REGEX "/tests/")
  list(FILTER _all EXCLUDE REGEX "/main\\.cpp$")
  set(${out} ${_all} PARENT_SCOPE)
endfunction()

# One PCH compile for all tests; libraries get their own. CORE: a library on Qt Core alone, without Gui headers.
function(talvo_pch target)
  if(ARGV1 STREQUAL "CORE")
    target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch_core.h)
  else()
    target_precompile_headers(${target} PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch.h)
  endif()
endfunction()

# Every tests/*.cpp under the folder becomes a test program of its own, linked to the given libraries.
function(talvo_tests dir)
  file(GLOB _tests CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  get_filename_component(_folder ${dir} NAME)
  foreach(_t ${_tests})
    get_filename_component(_name ${_t} NAME_WE)
    set(_exe test_${_folder}_${_name})
    add_executable(${_exe} ${_t})
    set_target_properties(${_exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    # Most tests declare no QObject: without moc they skip an autogen step and a compile of their own.
    file(READ ${_t} _text)
    if(NOT _text MATCHES "Q_OBJECT|\\.moc\"|moc_")
      set_target_properties(${_exe} PROPERTIES AUTOMOC OFF)
    endif()
    target_link_libraries(${_exe} PRIVATE testsupport ${ARGN})
    target_precompile_headers(${_exe} REUSE_FROM testsupport)
    add_test(NAME ${_folder}.${_name} COMMAND ${_exe})
    set_tests_properties(${_folder}.${_name} PROPERTIES
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TALVO_BIN=${TALVO_BIN}"
      TIMEOUT 300)
    # Tests may create the automation libraries by ProgID, run the tools or open the sample server.
    add_dependencies(${_exe} dist_copy Orvane Virmont automate sampleserver)
  endforeach()
endfunction()

# Adds the optimisation of user programs to every target built from C++ under dir, except the tests and their
# support library (built at the default level, so that the tests need not wait for it).
function(talvo_optimise_programs dir)
  get_property(_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(_t ${_targets})
    get_target_property(_type ${_t} TYPE)
    if(_t MATCHES "^test_|^testsupport$" OR NOT _type MATCHES "EXECUTABLE|LIBRARY" OR _type STREQUAL "INTERFACE_LIBRARY")
      continue()
    endif()
    target_compile_options(${_t} PRIVATE $<$<CONFIG:RelWithDebInfo>:${TALVO_PROGRAM_OPTIMIZE}>)
  endforeach()
  get_property(_subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(_d ${_subdirs})
    talvo_optimise_programs(${_d})
  endforeach()
endfunction()
