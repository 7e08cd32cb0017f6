# The video relay, built as a library beside its program.
target_link_libraries(${TC_TEST_TARGET} PRIVATE video_relay)
