# The test signer makes its own key pair with libsodium.
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
pkg_check_modules(LIBCURL REQUIRED IMPORTED_TARGET libcurl)
velmora_gtest(velmora_update_tests ${CMAKE_CURRENT_LIST_DIR}/TelechargementMajTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SignatureMajTest.cpp ${CMAKE_CURRENT_LIST_DIR}/ManifesteMajTest.cpp)
target_link_libraries(velmora_update_tests PRIVATE velmora_update PkgConfig::SODIUM
    PkgConfig::LIBCURL)
