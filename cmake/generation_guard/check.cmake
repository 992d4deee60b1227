# Configures the tiny project twice: linking one generation must succeed,
# linking both must fail. Run with -DWORK=<scratch folder>.
foreach(both OFF ON)
  file(REMOVE_RECURSE ${WORK}/${both})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR} -B ${WORK}/${both} -DLINK_BOTH=${both}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(both AND result EQUAL 0)
    message(FATAL_ERROR "a program linking both generations was configured:\n${out}")
  endif()
  if(NOT both AND NOT result EQUAL 0)
    message(FATAL_ERROR "a program linking one generation failed to configure:\n${err}")
  endif()
  if(both AND NOT err MATCHES "ZQR_GENERATION")
    message(FATAL_ERROR "refused for another reason:\n${err}")
  endif()
endforeach()
