# The test web server speaks TLS through OpenSSL.
find_package(OpenSSL REQUIRED)
target_link_libraries(${TC_TEST_TARGET} PRIVATE OpenSSL::SSL)
