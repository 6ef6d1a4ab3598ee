# Writes the linker's dynamic list of what the window module takes from the program that loads
# it: every symbol the module leaves undefined (those of system libraries are harmless there).
#   cmake -DNM=nm -DMODULE=pellidor-window.so -DOUTPUT=program-exports.list -P program_exports.cmake
execute_process(COMMAND ${NM} -D --undefined-only ${MODULE} OUTPUT_VARIABLE undefined COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[^ \n]+\n" lines "${undefined}")
set(list "{\n")
foreach(line ${lines})
  string(STRIP "${line}" name)
  string(REGEX REPLACE "@.*" "" name "${name}")
  if(NOT name STREQUAL "U" AND NOT name STREQUAL "w" AND NOT name STREQUAL "")
    string(APPEND list "  ${name};\n")
  endif()
endforeach()
string(APPEND list "};\n")
file(WRITE ${OUTPUT}.new "${list}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
