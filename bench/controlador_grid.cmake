# The grid controller: 100,000 instances loaded into a grid through CargarGrid against a plain
# SQLite loop filling a grid with the same texts; the deliverables are created by name.
qm47_benchmark(qm47_bench_controlador_grid SOURCES ${CMAKE_CURRENT_LIST_DIR}/controlador_grid_bench.cpp
  LIBS qm47_screens_core)
add_dependencies(qm47_bench_controlador_grid QM47_Entities QM47_Storage QM47_Statements QM47_Screens)
