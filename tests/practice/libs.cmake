# The practice table's engine, bots and server, built as libraries beside the practice server.
target_link_libraries(${TC_TEST_TARGET} PRIVATE practice_server)
