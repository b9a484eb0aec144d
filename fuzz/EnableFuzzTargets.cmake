# Project include for fuzz/run-fuzzers.sh (-DCMAKE_PROJECT_Tindrel_INCLUDE=...): adds the fuzz
# targets at the end of the root directory, once the shared-code target exists, unless the root
# file already added fuzz/ itself.
function(tindrel_add_fuzz_targets)
    if(NOT TARGET tindrel_state_fuzzer)
        include("${CMAKE_SOURCE_DIR}/fuzz/CMakeLists.txt")
    endif()
endfunction()

cmake_language(DEFER DIRECTORY "${CMAKE_SOURCE_DIR}" CALL tindrel_add_fuzz_targets)
