# Tax identifier and bank account checks by member name against plain loops doing the same checks.
qm47_benchmark(qm47_bench_toolkit SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/toolkit_bench.cpp LIBS qm47_toolkit_core)
add_dependencies(qm47_bench_toolkit QM47_Toolkit)  # the validators are created by name
