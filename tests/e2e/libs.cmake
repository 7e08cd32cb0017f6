# The real programs at a practice table take half a minute of real time each (the client's ready
# countdown alone is 15 seconds): the optimised build runs them, and the sanitizer build follows
# the same paths on the simulated clock (tests/practice).
set(TC_TEST_RELEASE_ONLY "PracticeTable.*:*/PracticeTable*")
# The props plug-ins whose own start ends the process that loads them, or never returns, or
# forks, or leaves a thread running (tests/props/libs.cmake).
add_dependencies(${TC_TEST_TARGET} c-plugin-ends-loading-0 c-plugin-ends-loading-3
                 c-plugin-holds-loading c-plugin-forks-loading c-plugin-daemon-loading
                 c-plugin-thread c-plugin-thread-no-entry c-plugin-thread-other-version)
# Preloaded into the client (LD_PRELOAD), fails the step of its library trial's set-up named by
# TEST_FAILING_SPAWN_SETUP.
add_library(failing-spawn-setup SHARED ${CMAKE_CURRENT_LIST_DIR}/preload/failing_spawn_setup.c)
set_target_properties(failing-spawn-setup PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-preload)
add_dependencies(${TC_TEST_TARGET} failing-spawn-setup)
