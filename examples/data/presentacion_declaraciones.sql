-- Sample declarations of the presentation IRPF: the income-tax returns of a year, each with the
-- names of its municipality, its situation and its form of payment in Spanish and in Basque.

CREATE TABLE DECLARACIONES_IRPF (
  EJERCICIO INTEGER NOT NULL,
  NIF TEXT COLLATE NOCASE NOT NULL,
  NOMBRE TEXT COLLATE NOCASE NOT NULL,
  MODELO TEXT COLLATE NOCASE NOT NULL,
  COD_MUNICIPIO INTEGER,
  MUNICIPIO_CAS TEXT COLLATE NOCASE,
  MUNICIPIO_EUS TEXT COLLATE NOCASE,
  CUOTA NUMERIC,
  ESTADO INTEGER,
  ESTADO_CAS TEXT COLLATE NOCASE,
  ESTADO_EUS TEXT COLLATE NOCASE,
  PAGO_CAS TEXT COLLATE NOCASE,
  PAGO_EUS TEXT COLLATE NOCASE,
  PRIMARY KEY (EJERCICIO, NIF)
);

INSERT INTO DECLARACIONES_IRPF VALUES
 (2024, '12345678Z', 'ETXEBERRIA GOÑI, IÑAKI', '100', 20069, 'Donostia / San Sebastián', 'Donostia', -845.30, 1, 'Pendiente', 'Zain', 'Devolución', 'Itzulketa'),
 (2024, '87654321X', 'O''DONNELL IBÁÑEZ, MARÍA JOSÉ', '100', 1059, 'Vitoria-Gasteiz', 'Gasteiz', 212.89, 1, 'Pendiente', 'Zain', 'Efectivo', 'Eskudirutan'),
 (2024, '11223344B', 'ZUBIZARRETA AÑORGA, ÁNGEL', '100', 48020, 'Bilbao', 'Bilbo', 1532.4, 1, 'Pendiente', 'Zain', 'Efectivo', 'Eskudirutan'),
 (2024, '44556677R', 'ARRIETA URIBE, MIREN', '100', 20069, 'Donostia / San Sebastián', 'Donostia', 98.05, 2, 'Presentada', 'Aurkeztua', 'Domiciliación', 'Helbideratzea'),
 (2024, '99887766T', 'LÓPEZ DE ABERASTURI, KOLDO', '100', 20069, 'Donostia / San Sebastián', 'Donostia', 0, 1, 'Pendiente', 'Zain', 'Sin pago', 'Ordainketarik ez');
