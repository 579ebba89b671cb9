# Shared compile settings and the helpers every folder's CMakeLists.txt uses.

# Floats stay floats and nothing narrows unseen: a promotion to double, or a conversion that may
# change a value, is written out as a cast where it is meant.
add_compile_options(-Wall -Wextra -Wdouble-promotion -Wshadow -Wconversion -ffp-contract=off)
# GCC 12 reports an overlap that cannot happen in every optimised "text" + std::string (its bug
# 105329); the warning is off for that compiler only.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    add_compile_options(-Wno-restrict)
endif()
# Clang's -Wconversion also reports every signed index into a container; GCC's does not, and the
# project keeps the two compilers to one warning set (docs/engine.md counts those sites).
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    add_compile_options(-Wno-sign-conversion)
endif()
if(BULWARK_WERROR)
    add_compile_options(-Werror)
endif()
if(BULWARK_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# bulwark_library(<target> [DEPS public deps...] [PRIVATE_DEPS private deps...])
# One static library from every .cpp in the calling folder.
function(bulwark_library target)
    cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# bulwark_subfolders([target]): the one rule for a folder's subfolders. A subfolder with a
# CMakeLists.txt builds its own library; any other subfolder's .cpp files (and its own
# subfolders', by the same rule) build into the calling folder's library, target. A folder that
# has no library of its own passes no target, and a subfolder of sources there without a
# CMakeLists.txt stops the configure, so no new file is ever silently left out of the build.
function(bulwark_subfolders)
    set(target ${ARGV0})
    bulwark_fold_subfolders(${CMAKE_CURRENT_SOURCE_DIR} "${target}")
endfunction()

function(bulwark_fold_subfolders folder target)
    file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${folder}/*)
    foreach(child ${children})
        if(NOT IS_DIRECTORY ${child})
            continue()
        endif()
        if(EXISTS ${child}/CMakeLists.txt)
            add_subdirectory(${child})
            continue()
        endif()
        file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${child}/*.cpp)
        if(NOT sources)
            continue()
        endif()
        if(NOT target)
            message(FATAL_ERROR "${child} has sources but no CMakeLists.txt, and "
                                "${folder} has no library to build them into")
        endif()
        file(GLOB child_sources CONFIGURE_DEPENDS ${child}/*.cpp)
        target_sources(${target} PRIVATE ${child_sources})
        bulwark_fold_subfolders(${child} ${target})
    endforeach()
endfunction()

include(GoogleTest)

# bulwark_test(<name> DEPS libraries...)
# The GoogleTest programs of the calling folder, every case its own CTest entry named
# "<program>.<Suite>.<Case>". A test file that plays the game (through the headless runner's
# run_game or play_level_script, or a GameHost or the benchmarks' GameRunner of its own) goes
# into the folder's end-to-end
# program <name>_e2e, labelled "end-to-end"; every other test file into <name>, labelled
# "unit". A .cpp that is not a *_test.cpp is a helper of the folder and joins both programs.
function(bulwark_test name)
    cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    set(helpers)
    set(unit_tests)
    set(game_tests)
    foreach(source ${sources})
        if(NOT source MATCHES "_test\\.cpp$")
            list(APPEND helpers ${source})
            continue()
        endif()
        file(STRINGS ${source} plays REGEX "run_game\\(|play_level_script\\(|GameHost|GameRunner")
        if(plays)
            list(APPEND game_tests ${source})
        else()
            list(APPEND unit_tests ${source})
        endif()
    endforeach()
    if(unit_tests)
        bulwark_test_program(${name} unit "${unit_tests};${helpers}" ${ARG_DEPS})
    endif()
    if(game_tests)
        bulwark_test_program(${name}_e2e end-to-end "${game_tests};${helpers}" ${ARG_DEPS})
        add_dependencies(${name}_e2e bulwark)
    endif()
endfunction()

function(bulwark_test_program name label sources)
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE ${ARGN} bulwark_test_support GTest::gtest_main)
    gtest_discover_tests(${name}
        TEST_PREFIX "${name}."
        DISCOVERY_TIMEOUT 60
        PROPERTIES
            LABELS ${label}
            ENVIRONMENT
            "BULWARK_SOURCE_DIR=${PROJECT_SOURCE_DIR};BULWARK_BINARY_DIR=${PROJECT_BINARY_DIR}")
endfunction()

# bulwark_game_test(<name> <command>): a shell command that plays the game, labelled
# "end-to-end".
function(bulwark_game_test name command)
    add_test(NAME ${name} COMMAND sh -c "${command}")
    set_tests_properties(${name} PROPERTIES LABELS end-to-end)
endfunction()

# bulwark_benchmark(<name> SOURCES files... DEPS libraries...)
function(bulwark_benchmark name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
