qm47_benchmark(qm47_bench_entities SOURCES ${CMAKE_CURRENT_LIST_DIR}/entities_bench.cpp LIBS qm47_entities_core)
