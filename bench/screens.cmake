# The screen transfers: a 40-field screen shown and read back through its screen interface
# against direct text-box calls with the same conversions, with the real entity manager loaded
# by name.
qm47_benchmark(qm47_bench_screens SOURCES ${CMAKE_CURRENT_LIST_DIR}/screens_bench.cpp LIBS qm47_screens_core)
add_dependencies(qm47_bench_screens QM47_Entities)
