-- Data of the test presentation PRUEBA: the declarations its list query reads.

CREATE TABLE DECLARACIONES (
  EJERCICIO INTEGER,
  NIF TEXT COLLATE NOCASE,
  NOMBRE TEXT COLLATE NOCASE,
  COD_MUNICIPIO TEXT COLLATE NOCASE,
  MUNICIPIO_CAS TEXT COLLATE NOCASE,
  MUNICIPIO_EUS TEXT COLLATE NOCASE,
  CUOTA REAL,
  ESTADO INTEGER,
  ESTADO_CAS TEXT COLLATE NOCASE,
  ESTADO_EUS TEXT COLLATE NOCASE
);
INSERT INTO DECLARACIONES VALUES
 (2024, '11111111H', 'ZUBIRI', '020', 'Donostia', 'Donostia', 1234.891, 1, 'Pendiente', 'Zain'),
 (2024, '22222222J', 'O''DONNELL', '069', 'Irun', 'Irun', 0.125, 2, 'Presentada', 'Aurkeztua'),
 (2023, '33333333P', 'ARANA', '020', 'Donostia', 'Donostia', -70.5, 1, 'Pendiente', 'Zain'),
 (2024, '44444444A', 'BARRENA', '045', 'Hernani', 'Hernani', 0, 2, 'Presentada', 'Aurkeztua');
