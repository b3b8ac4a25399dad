# Writes CONTENT to PATH only when it differs from what is there: an unchanged file keeps its time, so
# nothing built from it is built again (and the page's offline copy keeps its stamp).
function(write_if_changed path content)
  set(old "")
  if(EXISTS "${path}")
    file(READ "${path}" old)
  endif()
  if(NOT old STREQUAL content)
    file(WRITE "${path}" "${content}")
  endif()
endfunction()
