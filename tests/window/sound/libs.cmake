# The generator of the table sounds, whose output the tests compare with the bytes every build
# must make.
target_link_libraries(${TC_TEST_TARGET} PRIVATE soundgen_table_sounds)
