# The plug-in target: shared code (target "Tindrel") plus the VST3 and Standalone shells.
juce_add_plugin(Tindrel
    PRODUCT_NAME "Tindrel"
    COMPANY_NAME "Vorn Zidirozorez"
    VERSION 0.19.1
    PLUGIN_MANUFACTURER_CODE Vorn
    PLUGIN_CODE Tdrl
    FORMATS VST3 Standalone
    IS_SYNTH TRUE
    NEEDS_MIDI_INPUT TRUE
    NEEDS_MIDI_OUTPUT FALSE
    IS_MIDI_EFFECT FALSE
    EDITOR_WANTS_KEYBOARD_FOCUS FALSE
    VST3_CATEGORIES Instrument Synth
    NEEDS_CURL TRUE
    NEEDS_WEB_BROWSER FALSE
    COPY_PLUGIN_AFTER_BUILD FALSE)

# The standalone program runs its own application class (plugin/StandaloneApp.cpp) around JUCE's
# standalone window: its settings file and state files are read by the project's own rules.
target_compile_definitions(Tindrel_Standalone PRIVATE JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP=1)

file(GLOB_RECURSE tindrel_sources CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/plugin/*.cpp
    ${CMAKE_SOURCE_DIR}/engine/*.cpp
    ${CMAKE_SOURCE_DIR}/editor/*.cpp
    ${CMAKE_SOURCE_DIR}/ui/*.cpp
    ${CMAKE_SOURCE_DIR}/library/*.cpp
    ${CMAKE_SOURCE_DIR}/workshops/*.cpp
    ${CMAKE_SOURCE_DIR}/updates/*.cpp
    ${CMAKE_SOURCE_DIR}/userfiles/*.cpp)
file(GLOB_RECURSE tindrel_binary_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/*)

# The build identifier lives in one generated file (rewritten only when it changes), not in a compile
# definition that every file would see.
configure_file(${CMAKE_SOURCE_DIR}/cmake/SourceBuildId.cpp.in ${CMAKE_BINARY_DIR}/generated/SourceBuildId.cpp @ONLY)

target_sources(Tindrel PRIVATE ${tindrel_sources} ${CMAKE_BINARY_DIR}/generated/SourceBuildId.cpp)
# StateNumber.cpp and SafeXml.cpp each have a file-local isSpace; CompiledAt.cpp expands __TIME__ and stays a
# tiny file of its own; X11WindowLinks.cpp sees the X headers, whose macros would reach its neighbours.
set_source_files_properties(${CMAKE_SOURCE_DIR}/engine/state/StateNumber.cpp
    ${CMAKE_SOURCE_DIR}/engine/exchange/CompiledAt.cpp
    ${CMAKE_SOURCE_DIR}/editor/X11WindowLinks.cpp
    ${CMAKE_SOURCE_DIR}/engine/voice/VoiceFilterKernels.cpp
    ${CMAKE_SOURCE_DIR}/engine/modulation/LfoPositionRun.cpp
    ${CMAKE_SOURCE_DIR}/engine/layer/LayerOutputStage.cpp
    ${CMAKE_SOURCE_DIR}/engine/voice/PhaseShapingKernels.cpp
    ${CMAKE_SOURCE_DIR}/engine/voice/OscillatorMixKernels.cpp
    ${CMAKE_SOURCE_DIR}/engine/voice/TableReadKernels.cpp
    ${CMAKE_SOURCE_DIR}/engine/voice/HeldPhaseKernels.cpp
    ${CMAKE_SOURCE_DIR}/engine/dsp/ApproximationRuns.cpp
    ${CMAKE_SOURCE_DIR}/engine/effects/ModulationSweeps.cpp
    ${CMAKE_SOURCE_DIR}/engine/routes/RouteMatrix.cpp
    ${CMAKE_SOURCE_DIR}/engine/layer/RouteResultStamps.cpp
    ${CMAKE_SOURCE_DIR}/engine/effects/PhaserStagePair.cpp
    ${CMAKE_SOURCE_DIR}/engine/voice/MovingShapingKernels.cpp
    ${CMAKE_SOURCE_DIR}/engine/voice/PhaseModulationKernels.cpp
    ${CMAKE_SOURCE_DIR}/engine/dsp/PhaseChainKernels.cpp
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
tindrel_unity_build(Tindrel ${tindrel_sources})
target_include_directories(Tindrel PUBLIC ${CMAKE_SOURCE_DIR})

if(tindrel_binary_files)
    juce_add_binary_data(TindrelBinaryData NAMESPACE TindrelBinary SOURCES ${tindrel_binary_files})
    target_link_libraries(Tindrel PRIVATE TindrelBinaryData)
endif()

juce_generate_juce_header(Tindrel)

target_compile_definitions(Tindrel PUBLIC
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=1
    # JUCE is compiled once, here, for every target of a build, the VST3 host tests included: so it
    # carries JUCE's VST3 hosting. The plug-in's VST3 wrapper then takes the VST3 SDK's definitions
    # from the hosting code (JUCE includes the SDK headers only in the wrapper in that case).
    JUCE_PLUGINHOST_VST3=1
    JUCE_VST3_CAN_REPLACE_VST2=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    JUCE_STRICT_REFCOUNTEDPOINTER=1
    JUCE_SILENCE_XCODE_15_LINKER_WARNING=1
    TINDREL_UPDATE_HOST="${TINDREL_UPDATE_HOST}")

# JACK beside ALSA for the standalone program. JUCE loads libjack when it scans for JACK devices, so the
# build needs only the headers (libjack-jackd2-dev) and no program gains a link dependency on it. Only
# JUCE's device module reads the switch, so it is set on that one file and the rest of JUCE and the
# project's own code compile as before.
set_source_files_properties(${JUCE_MODULES_DIR}/juce_audio_devices/juce_audio_devices.cpp
    TARGET_DIRECTORY Tindrel PROPERTIES COMPILE_DEFINITIONS JUCE_JACK=1)

target_link_libraries(Tindrel
    PRIVATE
        juce::juce_audio_utils
        juce::juce_cryptography
        juce::juce_audio_formats
        juce::juce_dsp
        juce::juce_gui_extra
        PkgConfig::TINDREL_SYSTEM_LIBS
        juce::juce_recommended_warning_flags)

# Code that links the shared-code target sees the same JUCE headers and settings it was built with.
function(tindrel_use_shared_code target)
    target_link_libraries(${target} PRIVATE Tindrel)
    target_include_directories(${target} PRIVATE
        $<TARGET_PROPERTY:Tindrel,INCLUDE_DIRECTORIES>
        ${CMAKE_BINARY_DIR}/Tindrel_artefacts/JuceLibraryCode)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:Tindrel,COMPILE_DEFINITIONS>)
endfunction()

# Test files each define their own file-local helpers, so they are not merged into unity chunks;
# instead the JUCE module headers (the ones JuceHeader.h includes, without its using-directive) and
# the given extra headers are precompiled once per program. Worth it for programs of many files.
function(tindrel_precompile_headers target)
    target_precompile_headers(${target} PRIVATE
        <juce_audio_utils/juce_audio_utils.h>
        <juce_audio_processors/juce_audio_processors.h>
        <juce_gui_extra/juce_gui_extra.h>
        <juce_audio_formats/juce_audio_formats.h>
        <juce_dsp/juce_dsp.h>
        ${ARGN})
endfunction()
