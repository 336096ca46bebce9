# Helpers that keep every target of ours alike: sources found by folder,
# includes written from the repository root ("engine/dsp/Biquad.h"), JUCE's
# strict warning set, and warnings as errors unless QS_WERROR is off.

# Stops the configure when a folder of sources holds no .cpp file.
function(qs_require_sources caller folder files)
    if(NOT files MATCHES "\\.cpp(;|$)")
        message(FATAL_ERROR "${caller}: the folder ${folder} holds no .cpp source "
                            "(${PROJECT_SOURCE_DIR}/${folder})")
    endif()
endfunction()

function(qs_warnings target)
    target_link_libraries(${target} PRIVATE juce::juce_recommended_warning_flags)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(QS_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# qs_add_library(<name> FOLDERS <dir>... [PUBLIC_LIBS <lib>...])
# Every folder must hold a source file: a folder emptied or misnamed stops the
# configure instead of leaving a library without its code.
function(qs_add_library name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;PUBLIC_LIBS" ${ARGN})
    if(NOT ARG_FOLDERS)
        message(FATAL_ERROR "qs_add_library(${name}): no FOLDERS given")
    endif()
    set(sources "")
    foreach(folder IN LISTS ARG_FOLDERS)
        file(GLOB found CONFIGURE_DEPENDS
             "${PROJECT_SOURCE_DIR}/${folder}/*.cpp" "${PROJECT_SOURCE_DIR}/${folder}/*.h")
        qs_require_sources("qs_add_library(${name})" "${folder}" "${found}")
        list(APPEND sources ${found})
    endforeach()
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/generated")
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_LIBS})
    target_link_libraries(${name} PRIVATE juce::juce_recommended_config_flags)
    qs_warnings(${name})
endfunction()

# qs_add_test(<name> FOLDER <tests/...> LIBS <lib>... [PARTS product|editor_shell]
#             [LABELS <label>...] [RESOURCE_LOCK <name>])
# One test program per folder of tests/, run by ctest case by case. Cases of
# programs that name the same resource lock never run at the same time (JACK
# servers started side by side refuse each other's clients). PARTS names what
# the program installs before its first test (tests/support/ProgramParts.h):
# nothing, the editor framework's shell, or the product as the application
# puts it together.
function(qs_add_test name)
    cmake_parse_arguments(ARG "" "FOLDER;RESOURCE_LOCK;PARTS" "LIBS;LABELS" ${ARGN})
    if(NOT ARG_FOLDER)
        message(FATAL_ERROR "qs_add_test(${name}): no FOLDER given")
    endif()
    file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${ARG_FOLDER}/*.cpp")
    # A test program whose folder lost its sources would vanish from the run unseen.
    qs_require_sources("qs_add_test(${name})" "${ARG_FOLDER}" "${sources}")
    if(ARG_PARTS STREQUAL "product")
        set(parts ProductProgramParts.cpp)
    elseif(ARG_PARTS STREQUAL "editor_shell")
        set(parts EditorShellProgramParts.cpp)
    elseif(NOT ARG_PARTS)
        set(parts NoProgramParts.cpp)
    else()
        message(FATAL_ERROR "qs_add_test(${name}): unknown PARTS '${ARG_PARTS}'")
    endif()
    add_executable(${name} ${sources} "${PROJECT_SOURCE_DIR}/tests/support/${parts}")
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${PROJECT_BINARY_DIR}/tests")
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} qs_test_support GTest::gtest GTest::gmock)
    target_link_libraries(${name} PRIVATE juce::juce_recommended_config_flags)
    qs_warnings(${name})
    target_include_directories(${name} PRIVATE "${PROJECT_BINARY_DIR}/generated")
    target_compile_definitions(${name} PRIVATE
        QS_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QS_BINARY_DIR="${PROJECT_BINARY_DIR}"
        QS_STAGE_DIR="${QS_STAGE_DIR}" QS_STAGED_SYSTEM_DIR="${QS_SYSTEM_DATA_DIR}")
    set(properties TIMEOUT 300)
    if(ARG_LABELS)
        list(APPEND properties LABELS "${ARG_LABELS}")
    endif()
    if(ARG_RESOURCE_LOCK)
        list(APPEND properties RESOURCE_LOCK "${ARG_RESOURCE_LOCK}")
    endif()
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES ${properties})
endfunction()
