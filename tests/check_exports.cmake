# Lists the symbols that the module defines in its dynamic symbol table and
# fails unless the list is exactly DoAirCoolerSizing.
execute_process(COMMAND ${NM} -D --defined-only ${MODULE}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm could not read ${MODULE}")
endif()
string(REGEX REPLACE "[0-9a-fA-F]+ [A-Za-z] " "" names "${symbols}")
string(STRIP "${names}" names)
string(REPLACE "\n" ";" names "${names}")
if(NOT names STREQUAL "DoAirCoolerSizing")
  message(FATAL_ERROR "the module exports [${names}], expected exactly DoAirCoolerSizing")
endif()
message(STATUS "exports: ${names}")
