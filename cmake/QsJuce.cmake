# JUCE is compiled once, into the static library qs_juce, which the application,
# the tools, the tests and the benchmarks all link. The module targets are
# linked PRIVATE (their sources land in this library only); their include
# directories and definitions are re-exported as INTERFACE.
find_package(JUCE CONFIG REQUIRED)

set(QS_JUCE_MODULES
    juce_core juce_events juce_data_structures juce_graphics juce_gui_basics
    juce_audio_basics juce_audio_devices juce_audio_processors juce_audio_utils
    juce_cryptography)

set(QS_JUCE_DEFINITIONS
    JUCE_GLOBAL_MODULE_SETTINGS_INCLUDED=1
    JUCE_MODAL_LOOPS_PERMITTED=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    JUCE_LOAD_CURL_SYMBOLS_LAZILY=0
    JUCE_JACK=1
    JUCE_ALSA=1
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_USE_MP3AUDIOFORMAT=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_DISABLE_JUCE_VERSION_PRINTING=1
    JUCE_USE_XRANDR=1
    JUCE_USE_XINERAMA=1
    JUCE_USE_XSHM=1
    JUCE_USE_XCURSOR=1
    # JACK shows the program under its own name, not the library's default.
    "JUCE_JACK_CLIENT_NAME=\"${QS_PRODUCT}\"")
foreach(module IN LISTS QS_JUCE_MODULES)
    list(APPEND QS_JUCE_DEFINITIONS JUCE_MODULE_AVAILABLE_${module}=1)
endforeach()
# juce_audio_processors pulls in juce_gui_extra.
list(APPEND QS_JUCE_DEFINITIONS JUCE_MODULE_AVAILABLE_juce_gui_extra=1)

add_library(qs_juce STATIC)
set(_qs_juce_targets "")
foreach(module IN LISTS QS_JUCE_MODULES)
    list(APPEND _qs_juce_targets juce::${module})
endforeach()
target_link_libraries(qs_juce
    PRIVATE ${_qs_juce_targets} juce::juce_recommended_config_flags
    PUBLIC juce::pkgconfig_JUCE_CURL_LINUX_DEPS juce::pkgconfig_JUCE_IMG_LINUX_DEPS
           Threads::Threads ${CMAKE_DL_LIBS})
target_compile_definitions(qs_juce PUBLIC ${QS_JUCE_DEFINITIONS})
# JUCE's own code hands null pointers with zero lengths to memcpy and the
# like, and its number reader lets a huge exponent overflow an int: findings
# in the dependency, not in ours.
if(QS_SANITIZE STREQUAL "fuzzer" OR QS_SANITIZE STREQUAL "address")
    target_compile_options(qs_juce PRIVATE -fno-sanitize=nonnull-attribute,signed-integer-overflow)
endif()
# SYSTEM: JUCE's own headers are not held to our warning flags (GCC 12 also
# gives false -Wdangling-pointer reports inside juce_ListenerList.h).
target_include_directories(qs_juce SYSTEM INTERFACE "${JUCE_MODULES_DIR}")
