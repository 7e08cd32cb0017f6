# These tests drive SDL themselves (the program loads it only when it needs it).
target_link_libraries(${TC_TEST_TARGET} PRIVATE PkgConfig::SDL2)
# The titles' test reads the windows' properties through Xlib; it sees X11's macros, so it
# compiles on its own, outside the unity batches.
find_package(X11 REQUIRED)
target_link_libraries(${TC_TEST_TARGET} PRIVATE X11::X11)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/titles_on_x_test.cpp
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
