# Plug-in libraries for the loader's tests, each as plugin/tools/Trovel.so under a folder of its
# own in test-plugins/ of the build folder (the test takes that folder as the program folder).
function(tc_test_plugin name source)
    add_library(${name} SHARED ${CMAKE_CURRENT_LIST_DIR}/plugins/${source})
    target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
    target_compile_definitions(${name} PRIVATE ${ARGN})
    set_target_properties(${name} PROPERTIES
        PREFIX "" OUTPUT_NAME Trovel
        C_VISIBILITY_PRESET hidden CXX_VISIBILITY_PRESET hidden
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-plugins/${name}/plugin/tools)
    add_dependencies(${TC_TEST_TARGET} ${name})
endfunction()

tc_test_plugin(c-plugin c_plugin.c)
tc_test_plugin(c-plugin-no-entry c_plugin.c TEST_NO_ENTRY)
tc_test_plugin(c-plugin-no-table c_plugin.c TEST_NO_TABLE)
tc_test_plugin(c-plugin-other-version c_plugin.c TEST_OTHER_VERSION)
tc_test_plugin(c-plugin-other-size c_plugin.c TEST_OTHER_SIZE)
tc_test_plugin(c-plugin-missing-member c_plugin.c TEST_MISSING_MEMBER)
tc_test_plugin(c-plugin-ends-loading-0 c_plugin.c TEST_ENDS_LOADING=0)
tc_test_plugin(c-plugin-ends-loading-3 c_plugin.c TEST_ENDS_LOADING=3)
tc_test_plugin(c-plugin-holds-loading c_plugin.c TEST_HOLDS_LOADING)
tc_test_plugin(c-plugin-changes-its-file c_plugin.c TEST_CHANGES_ITS_FILE)
tc_test_plugin(c-plugin-forks-loading c_plugin.c TEST_FORKS_LOADING)
tc_test_plugin(c-plugin-daemon-loading c_plugin.c TEST_DAEMON_LOADING)
tc_test_plugin(c-plugin-thread c_plugin.c TEST_STARTS_THREAD)
tc_test_plugin(c-plugin-thread-no-entry c_plugin.c TEST_STARTS_THREAD TEST_NO_ENTRY)
tc_test_plugin(c-plugin-thread-other-version c_plugin.c TEST_STARTS_THREAD TEST_OTHER_VERSION)
tc_test_plugin(class-plugin class_plugin.cpp)
tc_test_plugin(class-plugin-throwing class_plugin.cpp TEST_THROWING_CONSTRUCTOR)

# The practice plug-in, as the client finds it in the build folder.
add_dependencies(${TC_TEST_TARGET} practice-plugin)
# The practice server's props, whose packets the practice plug-in's tests feed it.
target_link_libraries(${TC_TEST_TARGET} PRIVATE practice_server)
