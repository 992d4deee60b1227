# cgc from the command line: the written program holds a define line per
# option, then the source; bad command lines and missing sources fail with
# status 1 and write nothing.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/src.vert "void main() { gl_Position = vec4(KX_A); }\n")

execute_process(COMMAND ${CGC} -oglsl -profile vp40 -o ${WORK}/out.vert -DKX_A=-1 -DKX_FLAG -I${WORK}/ ${WORK}/src.vert
                RESULT_VARIABLE rc OUTPUT_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cgc failed: ${rc} ${out}")
endif()
file(READ ${WORK}/out.vert text)
foreach(want "#define KX_A -1\n" "#define KX_FLAG 1\n" "void main() { gl_Position = vec4(KX_A); }\n")
  string(FIND "${text}" "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing '${want}' in:\n${text}")
  endif()
endforeach()

foreach(bad "-profile;vp99;-o;${WORK}/x;${WORK}/src.vert"
            "-profile;fp40;-o;${WORK}/x;${WORK}/missing.frag"
            "-profile;fp40;-o;${WORK}/x;-DBAD NAME=1;${WORK}/src.vert"
            "-profile;fp40;-o")
  execute_process(COMMAND ${CGC} ${bad} RESULT_VARIABLE rc OUTPUT_VARIABLE out)
  if(NOT rc EQUAL 1 OR EXISTS ${WORK}/x)
    message(FATAL_ERROR "'${bad}' gave ${rc}: ${out}")
  endif()
endforeach()
