# Configures a ThreadSanitizer build of the source tree and builds the driver and the
# shared-connection test in it.
# cmake -DSOURCE=<tree> -DBINARY=<dir> -P build_tsan.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANT_TSAN=ON
  RESULT_VARIABLE configured OUTPUT_QUIET)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring the ThreadSanitizer build failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target corvantodbc it_shared_connection -j 2
                RESULT_VARIABLE built OUTPUT_QUIET)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the ThreadSanitizer driver failed")
endif()
