# Run by CPack after the package's files are installed into its staging
# directory and stripped: takes out the sections that a stripped program
# still carries and never uses (the compiler's notes), as Debian's dh_strip
# does.
file(GLOB_RECURSE programs "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
foreach(program ${programs})
  execute_process(
    COMMAND ${CPACK_ARBOLET_OBJCOPY} --remove-section=.comment --remove-section=.note ${program}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "objcopy failed on ${program}")
  endif()
endforeach()
