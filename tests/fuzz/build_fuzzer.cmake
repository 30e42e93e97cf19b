# Configures a clang build of the source tree with the fuzz targets and builds them.
# cmake -DSOURCE=<tree> -DBINARY=<dir> -DCXX=<clang++> -DCC=<clang> -P build_fuzzer.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_C_COMPILER=${CC}
          -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANT_FUZZ=ON -DCORVANT_WERROR=OFF
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring the clang fuzz build failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target fuzz_prepare fuzz_damaged_files -j 2 RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the fuzz targets failed")
endif()
