# Start-up time of the whole process, exec to first presented frame, beside a bare SDL + GL
# window measured in the same run.
find_package(PkgConfig REQUIRED)
pkg_check_modules(BARE_SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(BARE_EPOXY REQUIRED IMPORTED_TARGET epoxy)
add_executable(bare_window ${CMAKE_CURRENT_LIST_DIR}/start/BareWindow.cpp)
target_link_libraries(bare_window PRIVATE PkgConfig::BARE_SDL2 PkgConfig::BARE_EPOXY)

ringside_bench(start_bench ${CMAKE_CURRENT_LIST_DIR}/start/StartBench.cpp)
target_compile_definitions(start_bench PRIVATE RINGSIDE_PROGRAM="$<TARGET_FILE:ringside>"
                                               RINGSIDE_BARE_WINDOW="$<TARGET_FILE:bare_window>")
add_dependencies(start_bench ringside bare_window)

# Peak memory of the whole process on the player's path and through a fight, beside the same
# bare window measured in the same run.
ringside_bench(peak_memory_bench ${CMAKE_CURRENT_LIST_DIR}/start/PeakMemoryBench.cpp)
target_compile_definitions(peak_memory_bench PRIVATE RINGSIDE_PROGRAM="$<TARGET_FILE:ringside>"
                                                     RINGSIDE_BARE_WINDOW="$<TARGET_FILE:bare_window>")
add_dependencies(peak_memory_bench ringside bare_window)
