# The SQL manager: INSERT generation and rows read back into instances, with the real entity
# manager loaded by name, against a plain formatter and plain conversions.
qm47_benchmark(qm47_bench_statements SOURCES statements_bench.cpp LIBS qm47_statements_core qm_common qm_platform)
target_include_directories(qm47_bench_statements PRIVATE ${CMAKE_SOURCE_DIR})
add_dependencies(qm47_bench_statements QM47_Entities)
