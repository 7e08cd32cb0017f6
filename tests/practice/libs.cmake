# The practice table's engine, bots and server, built as libraries beside the practice server.
target_link_libraries(${TC_TEST_TARGET} PRIVATE practice_server)
# The web page the build draws for the server.
add_dependencies(${TC_TEST_TARGET} practice_page)
target_compile_definitions(${TC_TEST_TARGET} PRIVATE PRACTICE_PAGE_FOLDER="${PRACTICE_PAGE_FOLDER}")
# The practice plug-in, which the client at a practice table with props loads.
add_dependencies(${TC_TEST_TARGET} practice-plugin)
# The practice server's program, which the tests of its command line run.
add_dependencies(${TC_TEST_TARGET} practice-server)
