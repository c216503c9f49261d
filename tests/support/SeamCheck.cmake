# cmake -DROOT=<source dir> -DFOLDERS=<folder>[,<folder>...] -DMODE=document-includes|system-calls
#       -P SeamCheck.cmake
# document-includes: the folders' sources include no header of document/ but its services
# interface (document/DocServices.h). system-calls: no source outside platform/ asks the file
# system for permissions (::access), makes temporary folders or files (mkdtemp, mkstemp) or
# starts, waits for or signals processes (posix_spawn, fork, exec, wait, kill, popen, system)
# itself; platform/ does that.
string(REPLACE "," ";" folders "${FOLDERS}")
set(sources "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE more "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.h")
  list(APPEND sources ${more})
endforeach()
# A call of one of them, not a member or a longer name that ends alike.
set(system_call "::access[ \t]*\\(|(^|[^A-Za-z0-9_.>])(::)?(mkdtemp|mkstemp|posix_spawnp?|v?fork|exec[lv]p?e?|wait|waitpid|kill|popen|system)[ \t]*\\(")
set(found "")
foreach(source IN LISTS sources)
  file(RELATIVE_PATH name "${ROOT}" "${source}")
  if(MODE STREQUAL "system-calls" AND name MATCHES "^platform/")
    continue()
  endif()
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"document/|${system_call}")
  foreach(line IN LISTS lines)
    if(MODE STREQUAL "document-includes")
      if(line MATCHES "\"document/" AND NOT line MATCHES "\"document/DocServices\\.h\"")
        string(APPEND found "${name}: ${line}\n")
      endif()
    elseif(line MATCHES "${system_call}")
      string(APPEND found "${name}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "${MODE} outside their seam:\n${found}")
endif()
