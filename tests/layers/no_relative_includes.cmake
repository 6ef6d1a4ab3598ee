# A source reaching another folder by a relative path ("../pc/board/machine.h") would get past
# its layer's include root, for a quoted include is looked for first beside the file that has it.
# No source of a layer does so.
cmake_minimum_required(VERSION 3.25)
file(GLOB_RECURSE sources ${SOURCE_DIR}/platform/* ${SOURCE_DIR}/pc/* ${SOURCE_DIR}/frontend/*
     ${SOURCE_DIR}/shell/* ${SOURCE_DIR}/screen/* ${SOURCE_DIR}/viewer/* ${SOURCE_DIR}/programs/*)
list(FILTER sources INCLUDE REGEX "\\.(cpp|h)$")
set(found "")
foreach(source ${sources})
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"\\.")
  if(lines)
    string(APPEND found "${source}: ${lines}\n")
  endif()
endforeach()
if(found)
  message(FATAL_ERROR "relative includes:\n${found}")
endif()
