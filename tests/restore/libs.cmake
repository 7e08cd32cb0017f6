# The practice table's engine and its packets, whose hands the sweeps play to the client.
target_link_libraries(${TC_TEST_TARGET} PRIVATE practice_server)
