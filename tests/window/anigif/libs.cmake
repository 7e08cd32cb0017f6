# giflib is the independent decoder the tests compare against; only the tests link it.
find_package(GIF REQUIRED)
target_link_libraries(${TC_TEST_TARGET} PRIVATE GIF::GIF)
target_compile_definitions(${TC_TEST_TARGET} PRIVATE
    ANIGIF_FIXTURES="${CMAKE_CURRENT_SOURCE_DIR}/window/anigif/fixtures")
# The test web server speaks TLS through OpenSSL.
find_package(OpenSSL REQUIRED)
target_link_libraries(${TC_TEST_TARGET} PRIVATE OpenSSL::SSL)
