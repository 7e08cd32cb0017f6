# These tests drive SDL themselves (the program loads it only when it needs it).
target_link_libraries(${TC_TEST_TARGET} PRIVATE PkgConfig::SDL2)
