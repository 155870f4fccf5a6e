ringside_bench(mixer_bench audio/MixerBench.cpp)
target_link_libraries(mixer_bench PRIVATE engine_audio)
