# Configures an AddressSanitizer and UBSan build of the source tree and builds the given
# unit test programs in it. Warnings are the main build's to enforce: at -O1 the compiler
# reports a few more guesses.
# cmake -DSOURCE=<tree> -DBINARY=<dir> -DJOBS=<n> -DTARGETS=<a;b;…> -P build_sanitize.cmake
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANT_SANITIZE=ON
          -DCORVANT_WERROR=OFF
          "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
  RESULT_VARIABLE configured OUTPUT_QUIET)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring the sanitizer build failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} --target ${TARGETS} -j ${JOBS}
                RESULT_VARIABLE built OUTPUT_QUIET)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the sanitizer unit tests failed")
endif()
