# A phone's run (the autopilot's level 2 on 844x390@3, touch, safe insets) recorded, then shot while it
# plays back in a 1280x720 window, as a shared run plays there.
#   cmake -DQUORVEL=<game> -DON_DISPLAY=<on_display.sh> -DDIR=<folder> -DSHOT=<png> -P replay_shot.cmake
file(REMOVE_RECURSE "${DIR}")
execute_process(COMMAND ${QUORVEL} --bot 2 --screen 844x390@3,touch,safe=47:0:47:21 --record "${DIR}"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE why)
if(NOT rc EQUAL 0 OR NOT EXISTS "${DIR}/level-2.qrun")
  message(FATAL_ERROR "the phone's run was not recorded (exit ${rc}): ${why}")
endif()
execute_process(COMMAND bash ${ON_DISPLAY} ${QUORVEL} --screenshot "${SHOT}" --at 20
                        --replay "${DIR}/level-2.qrun" --screen 1280x720
                RESULT_VARIABLE rc ERROR_VARIABLE why)
file(REMOVE_RECURSE "${DIR}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the replay's screenshot exited ${rc}: ${why}")
endif()
