# Sanitizer builds instrument everything, JUCE included, so that reports point
# at real races rather than at uninstrumented library code.
if(QS_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
    add_compile_definitions(QS_SANITIZED=1)
elseif(QS_SANITIZE STREQUAL "fuzzer")
    # The fuzzing tree (clang): libFuzzer's coverage, ASan and UBSan on
    # everything; only the fuzz targets link libFuzzer's own main.
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined
                        "-fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/juce-sanitizer-ignorelist.txt")
    add_link_options(-fsanitize=address,undefined)
    add_compile_definitions(QS_SANITIZED=1 QS_FUZZING=1)
elseif(QS_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
    add_compile_definitions(QS_SANITIZED=1)
elseif(NOT QS_SANITIZE STREQUAL "")
    message(FATAL_ERROR "QS_SANITIZE must be empty, 'address', 'thread' or 'fuzzer'")
endif()
