# The window model: control properties set and read by member name against direct C++ calls.
qm47_benchmark(qm47_bench_ui SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/ui_bench.cpp LIBS qm_platform)
