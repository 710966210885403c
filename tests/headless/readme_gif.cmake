# The README's animation, made again with the command the README shows and compared with the
# committed one by what they show, frame by frame, picture and delay (not by their bytes,
# which another giflib may compress otherwise), so that it never shows an older lesson; and
# no more than 3 % larger than the committed one, so that the writer's choice of transparent
# pixels cannot be lost without a test failing (without it the same pictures take twice the
# bytes). After a deliberate change of the picture, look at the new GIF and copy it over
# docs/lesson.gif.
#
# cmake -DRECORD=kikaku-record -DCOMPARE=compare_gifs -DSOURCE=source-dir -DOUTPUT=new.gif
#       -P readme_gif.cmake
file(READ ${SOURCE}/README.md readme)
string(REGEX MATCH "record --keys '([^']*)' --gif docs/lesson.gif --hold ([0-9.]+)" command
       "${readme}")
if(NOT command)
  message(FATAL_ERROR "README.md no longer shows the command that makes docs/lesson.gif")
endif()
execute_process(
  COMMAND ${RECORD} --keys ${CMAKE_MATCH_1} --gif ${OUTPUT} --hold ${CMAKE_MATCH_2}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "kikaku-record ${command} ended with status ${status}")
endif()
execute_process(COMMAND ${COMPARE} ${OUTPUT} ${SOURCE}/docs/lesson.gif
                RESULT_VARIABLE differs OUTPUT_VARIABLE why ERROR_VARIABLE why)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${why}look at ${OUTPUT}, and if the change is meant, copy it over "
                      "docs/lesson.gif")
endif()
file(SIZE ${OUTPUT} made)
file(SIZE ${SOURCE}/docs/lesson.gif committed)
math(EXPR limit "${committed} * 103 / 100")
if(made GREATER limit)
  message(FATAL_ERROR "the GIF takes ${made} bytes, more than 3 % over docs/lesson.gif's "
                      "${committed}: the same pictures are encoded worse")
endif()
