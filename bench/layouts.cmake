# Record layouts: generating and taking apart records against plain loops.
qm47_benchmark(qm47_bench_layouts SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/layouts_bench.cpp LIBS qm47_layouts_core)
qm47_benchmark(qm47_bench_layouts_verificar SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/layouts_verificar_bench.cpp LIBS qm47_layouts_core)
