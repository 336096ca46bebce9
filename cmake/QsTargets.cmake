# Helpers that keep every target of ours alike: sources found by folder,
# includes written from the repository root ("engine/dsp/Biquad.h"), JUCE's
# strict warning set, and warnings as errors unless QS_WERROR is off.

function(qs_warnings target)
    target_link_libraries(${target} PRIVATE juce::juce_recommended_warning_flags)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
    if(QS_WERROR)
        target_compile_options(${target} PRIVATE -Werror)
    endif()
endfunction()

# qs_add_library(<name> FOLDERS <dir>... [PUBLIC_LIBS <lib>...])
function(qs_add_library name)
    cmake_parse_arguments(ARG "" "" "FOLDERS;PUBLIC_LIBS" ${ARGN})
    set(sources "")
    foreach(folder IN LISTS ARG_FOLDERS)
        file(GLOB found CONFIGURE_DEPENDS
             "${PROJECT_SOURCE_DIR}/${folder}/*.cpp" "${PROJECT_SOURCE_DIR}/${folder}/*.h")
        list(APPEND sources ${found})
    endforeach()
    if(NOT sources MATCHES "\\.cpp")
        # A subsystem with no sources yet still carries its dependencies.
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}/generated")
        target_link_libraries(${name} INTERFACE ${ARG_PUBLIC_LIBS})
        return()
    endif()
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
    file(GLOB sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${ARG_FOLDER}/*.cpp")
    if(NOT sources)
        return()
    endif()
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
    target_compile_definitions(${name} PRIVATE
        QS_SOURCE_DIR="${PROJECT_SOURCE_DIR}" QS_BINARY_DIR="${PROJECT_BINARY_DIR}"
        QS_STAGE_DIR="${QS_STAGE_DIR}")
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
