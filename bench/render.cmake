# The renderer's benchmarks: the watch scene in a window on the offscreen driver.
add_executable(render_memory_probe RenderMemoryProbe.cpp ${PROJECT_SOURCE_DIR}/app/WindowRunner.cpp)
target_include_directories(render_memory_probe PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(render_memory_probe PRIVATE game_watch engine_render engine_platform engine_ui)

ringside_bench(render_bench RenderBench.cpp ${PROJECT_SOURCE_DIR}/app/WindowRunner.cpp)
target_link_libraries(render_bench PRIVATE game_watch engine_render engine_platform engine_ui)
target_compile_definitions(render_bench PRIVATE RINGSIDE_RENDER_PROBE="$<TARGET_FILE:render_memory_probe>")
add_dependencies(render_bench render_memory_probe)

# Frame by frame: wall-clock percentiles and CPU per frame of a stretch of the watch scene.
add_executable(render_frames FrameTimes.cpp ${PROJECT_SOURCE_DIR}/app/WindowRunner.cpp)
target_include_directories(render_frames PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(render_frames PRIVATE game_watch engine_render engine_platform engine_ui)
