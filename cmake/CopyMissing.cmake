# cmake -DSOURCE=dir -DDEST=dir -P CopyMissing.cmake: copies the files of SOURCE into DEST where DEST has none of
# that name, so files edited in DEST (a translated language, a changed template) survive the next build.
file(GLOB_RECURSE files RELATIVE "${SOURCE}" "${SOURCE}/*")
foreach(f IN LISTS files)
  if(NOT EXISTS "${DEST}/${f}")
    get_filename_component(dir "${DEST}/${f}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(COPY_FILE "${SOURCE}/${f}" "${DEST}/${f}")
  endif()
endforeach()
