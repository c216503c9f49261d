# cmake -DROOT=<source dir> -DFOLDERS=<folder>[,<folder>...] -P SystemCallCheck.cmake
# No source of the folders but platform/ calls the system itself for what platform/ offers:
# opening, testing, renaming, removing or narrowing files (open, stat, access, chmod, rename,
# unlink ...), temporary folders and files (mkdtemp, mkstemp), processes (posix_spawn, fork,
# exec, wait, kill, popen, system, getpid) and the environment (getenv, setenv ...). Fails
# naming each file, line and call.
string(REPLACE "," ";" folders "${FOLDERS}")
set(sources "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE more RELATIVE "${ROOT}" "${ROOT}/${folder}/*.cpp" "${ROOT}/${folder}/*.h"
       "${ROOT}/${folder}/*.c")
  list(APPEND sources ${more})
endforeach()
list(REMOVE_DUPLICATES sources)

# Called as name(...), ::name(...) or std::name(...): not a member, not a name of another
# namespace, not a longer name that ends alike.
set(calls "open|openat|creat|stat|fstat|lstat|fstatat|statx|access|faccessat|euidaccess"
    "chmod|fchmod|fchmodat|chown|fchown|lchown|umask|mkdir|mkdirat|rmdir|unlink|unlinkat"
    "rename|renameat2?|link|linkat|symlink|symlinkat|readlink|readlinkat|truncate|ftruncate"
    "mkdtemp|mkstemps?|mkostemps?|tmpnam|tempnam|posix_spawnp?|v?fork|exec[lv]p?e?|execvpe"
    "fexecve|wait|waitpid|waitid|wait3|wait4|kill|killpg|popen|pclose|system|getpid|getppid"
    "getenv|secure_getenv|setenv|unsetenv|putenv|clearenv")
list(JOIN calls "|" calls)
# Names that are common words in our own code count only with the global "::".
set(global_calls "close|read|write|pread|pwrite|lseek|dup|dup2|dup3|pipe|pipe2|fcntl|flock|fsync|remove")
set(call "(^|[^A-Za-z0-9_.>:])(::|std::)?(${calls})[ \t]*\\(|(^|[^A-Za-z0-9_.>:])::(${global_calls})[ \t]*\\(")

set(found "")
foreach(source IN LISTS sources)
  if(source MATCHES "^platform/")
    continue()
  endif()
  file(STRINGS "${ROOT}/${source}" hits REGEX "${call}")
  if(NOT hits)
    continue()
  endif()
  # The line numbers: each hit is looked for in what follows the one before.
  file(READ "${ROOT}/${source}" rest)
  set(line 1)
  foreach(hit IN LISTS hits)
    string(STRIP "${hit}" text)
    string(FIND "${rest}" "${hit}" at)
    if(at LESS 0)
      continue()
    endif()
    string(SUBSTRING "${rest}" 0 ${at} before)
    string(REGEX MATCHALL "\n" breaks "${before}")
    list(LENGTH breaks count)
    math(EXPR line "${line} + ${count}")
    string(LENGTH "${hit}" length)
    math(EXPR after "${at} + ${length}")
    string(SUBSTRING "${rest}" ${after} -1 rest)
    # Comments may name a call.
    if(text MATCHES "^(//|/?\\*)")
      continue()
    endif()
    string(REGEX MATCHALL "${call}" matches "${text}")
    set(names "")
    foreach(match IN LISTS matches)
      string(REGEX MATCH "(::|std::)?[A-Za-z0-9_]+[ \t]*\\($" name "${match}")
      string(REGEX REPLACE "[ \t]*\\($" "()" name "${name}")
      list(APPEND names "${name}")
    endforeach()
    list(JOIN names ", " names)
    string(APPEND found "  ${source}:${line}: ${names}: ${text}\n")
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "System calls outside platform/ (ask platform/ instead):\n${found}")
endif()
