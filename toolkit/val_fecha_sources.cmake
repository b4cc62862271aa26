# The date validator and the validator base it stands on, one source built into each library
# that offers the date validator.
set(QM47_VALFECHA_SOURCES ${CMAKE_SOURCE_DIR}/toolkit/validacion.cpp ${CMAKE_SOURCE_DIR}/toolkit/val_fecha.cpp)
