# Writes the linker's dynamic list of what the window module takes from the program that loads
# it: every symbol the module leaves undefined (those of system libraries are harmless there);
# and, beside it (OUTPUT.options), a compiler driver option for each of our own among them (C++ names
# without a library's version) that makes the link fail when the program lacks it, and takes it
# from our libraries when the program itself does not use it.
#   cmake -DNM=nm -DMODULE=pellidor-window.so -DOUTPUT=program-exports.list -P program_exports.cmake
execute_process(COMMAND ${NM} -D --undefined-only ${MODULE} OUTPUT_VARIABLE undefined COMMAND_ERROR_IS_FATAL ANY)
# A weak reference (" w ") is left out: the module does without it, and the program need not
# give it (the C++ run time's transactional-memory clones, for one).
string(REGEX MATCHALL "[^\n]*\n" all_lines "${undefined}")
set(lines "")
foreach(line ${all_lines})
  if(NOT line MATCHES " w ")
    string(REGEX MATCH "[^ \n]+\n" name "${line}")
    list(APPEND lines "${name}")
  endif()
endforeach()
set(list "{\n")
set(options "")
foreach(line ${lines})
  string(STRIP "${line}" name)
  if(name MATCHES "^_Z[^@]*$")
    string(APPEND options "-Wl,--require-defined=${name}\n")
  endif()
  string(REGEX REPLACE "@.*" "" name "${name}")
  if(NOT name STREQUAL "")
    string(APPEND list "  ${name};\n")
  endif()
endforeach()
string(APPEND list "};\n")
# Written only when changed, so that the programs are linked again only then.
function(write_if_changed file text)
  file(WRITE ${file}.new "${text}")
  file(COPY_FILE ${file}.new ${file} ONLY_IF_DIFFERENT)
  file(REMOVE ${file}.new)
endfunction()
write_if_changed(${OUTPUT} "${list}")
write_if_changed(${OUTPUT}.options "${options}")
