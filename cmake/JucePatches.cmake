# Two JUCE modules are built from patched copies of Debian's sources (cmake/juce-patches/):
#   juce_audio_basics        AudioBuffer keeps the channel pointers of 50 channels without allocating;
#   juce_audio_plugin_client the VST2 wrapper tells hosts which parameters take whole steps and
#                            hands the processor its cleared outputs marked clear; the VST3 wrapper
#                            renders straight into the host's output buffers.
#
# At configure time each module is copied from ${JUCE_MODULES_DIR} into the build tree and its
# patches applied (again only when a patch or the JUCE version changes). The module's targets then
# compile the copy's sources, and the copy's folder comes first on every target's include path, so
# `#include <juce_audio_basics/...>` finds the patched headers everywhere, JUCE's own modules included.
# Call vantrix_use_patched_juce_modules() from the top-level directory after find_package(JUCE) and
# before any target that uses JUCE.

find_program(PATCH_PROGRAM patch REQUIRED)

set(VANTRIX_PATCHED_JUCE_MODULES_DIR ${CMAKE_BINARY_DIR}/juce-patched-modules)
set(VANTRIX_JUCE_PATCH_DIR ${CMAKE_CURRENT_LIST_DIR}/juce-patches)

# Copies one module and applies its patches (unless the copy is up to date), and builds the copy.
function(_vantrix_patch_juce_module module)
    set(copy ${VANTRIX_PATCHED_JUCE_MODULES_DIR}/${module})
    set(stamp ${VANTRIX_PATCHED_JUCE_MODULES_DIR}/${module}.stamp)

    set(fingerprint "${JUCE_MODULES_DIR} ${JUCE_VERSION}")
    foreach(patch IN LISTS ARGN)
        file(SHA256 ${patch} patch_hash)
        string(APPEND fingerprint " ${patch_hash}")
        set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${patch})
    endforeach()

    set(previous "")
    if(EXISTS ${stamp})
        file(READ ${stamp} previous)
    endif()
    if(NOT previous STREQUAL fingerprint OR NOT IS_DIRECTORY ${copy})
        _vantrix_copy_and_patch(${module} ${copy} ${stamp} "${fingerprint}" ${ARGN})
    endif()
    _vantrix_retarget_juce_module(${module})
endfunction()

function(_vantrix_copy_and_patch module copy stamp fingerprint)
    file(REMOVE_RECURSE ${copy} ${stamp})
    file(COPY ${JUCE_MODULES_DIR}/${module} DESTINATION ${VANTRIX_PATCHED_JUCE_MODULES_DIR})
    foreach(patch IN LISTS ARGN)
        execute_process(COMMAND ${PATCH_PROGRAM} -p1 --batch --forward --silent -d ${copy} -i ${patch}
                        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "Could not apply ${patch} to JUCE ${JUCE_VERSION}'s ${module}:\n${output}")
        endif()
    endforeach()
    file(WRITE ${stamp} "${fingerprint}")
endfunction()

# Points every target that compiles one of the module's sources at the copy.
function(_vantrix_retarget_juce_module module)
    set(original ${JUCE_MODULES_DIR}/${module}/)
    set(copy ${VANTRIX_PATCHED_JUCE_MODULES_DIR}/${module}/)
    set(targets ${module} ${module}_utils)
    foreach(kind IN ITEMS Standalone VST3 VST LV2 Unity AU AUv3 AAX)
        list(APPEND targets ${module}_${kind})
    endforeach()
    foreach(target IN LISTS targets)
        if(NOT TARGET ${target})
            continue()
        endif()
        foreach(property IN ITEMS
                INTERFACE_SOURCES INTERFACE_JUCE_MODULE_SOURCES INTERFACE_JUCE_MODULE_HEADERS)
            get_target_property(values ${target} ${property})
            if(values)
                string(REPLACE "${original}" "${copy}" values "${values}")
                set_target_properties(${target} PROPERTIES ${property} "${values}")
            endif()
        endforeach()
    endforeach()
    set_target_properties(${module} PROPERTIES INTERFACE_JUCE_MODULE_PATH ${VANTRIX_PATCHED_JUCE_MODULES_DIR})
endfunction()

# Removes the copies of modules that are no longer patched, so no stale copy shadows JUCE's own.
function(_vantrix_keep_only_patched_copies)
    file(GLOB entries ${VANTRIX_PATCHED_JUCE_MODULES_DIR}/*)
    foreach(entry IN LISTS entries)
        get_filename_component(name ${entry} NAME)
        string(REGEX REPLACE "\\.stamp$" "" module ${name})
        if(NOT module IN_LIST ARGN)
            file(REMOVE_RECURSE ${entry})
        endif()
    endforeach()
endfunction()

macro(vantrix_use_patched_juce_modules)
    _vantrix_keep_only_patched_copies(juce_audio_basics juce_audio_plugin_client)
    _vantrix_patch_juce_module(juce_audio_basics
        ${VANTRIX_JUCE_PATCH_DIR}/juce_audio_basics-channel-pointers.patch)
    _vantrix_patch_juce_module(juce_audio_plugin_client
        ${VANTRIX_JUCE_PATCH_DIR}/juce_audio_plugin_client-vst2-parameter-properties.patch
        ${VANTRIX_JUCE_PATCH_DIR}/juce_audio_plugin_client-vst2-cleared-outputs.patch
        ${VANTRIX_JUCE_PATCH_DIR}/juce_audio_plugin_client-vst3-direct-outputs.patch)

    # Directory scope: every target defined from here on, in this folder and below, looks for
    # JUCE's headers in the patched copies first.
    include_directories(BEFORE ${VANTRIX_PATCHED_JUCE_MODULES_DIR})
endmacro()
