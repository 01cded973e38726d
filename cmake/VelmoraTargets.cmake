# Compile options shared by every Velmora target.
function(velmora_target_defaults target)
    target_compile_options(${target} PRIVATE
        $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
            -Wcast-align -Wunused -Woverloaded-virtual -Wconversion
            -Wdouble-promotion -Wformat=2>
        $<$<COMPILE_LANGUAGE:C>:-Wall -Wextra>)
    if(VELMORA_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
    if(VELMORA_SANITIZE)
        target_compile_options(${target} PRIVATE
            -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
endfunction()

# A GoogleTest program registered with CTest.
function(velmora_gtest name)
    add_executable(${name} ${ARGN})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    velmora_target_defaults(${name})
    target_link_libraries(${name} PRIVATE GTest::gtest GTest::gtest_main)
    target_compile_definitions(${name} PRIVATE
        TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
        CORPUS_DIR="${PROJECT_SOURCE_DIR}/../shared/corpus"
        SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# A Qt-free core library of one subsystem; headers are included as "folder/File.h".
function(velmora_core_library name)
    add_library(${name} STATIC ${ARGN})
    set_target_properties(${name} PROPERTIES AUTOMOC OFF)
    velmora_target_defaults(${name})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
endfunction()

# `target` run as an ordinary user with `ARGN` (a test filter): when the tests
# run as root, tests/en_utilisateur.sh starts it as nobody, so the tests of
# read-only folders run for real instead of skipping themselves.
function(velmora_test_en_utilisateur name target)
    add_test(NAME ${name}
        COMMAND sh ${PROJECT_SOURCE_DIR}/tests/en_utilisateur.sh $<TARGET_FILE:${target}> ${ARGN})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
        SKIP_RETURN_CODE 77)
endfunction()
