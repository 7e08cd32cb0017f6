# The practice table's engine and bots, built as a library beside the practice server.
target_link_libraries(${TC_TEST_TARGET} PRIVATE practice_engine)
