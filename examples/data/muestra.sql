-- Sample definitions-and-data database of an income-tax return: the entity definitions
-- (OBJETOS), the connections of the entities to the data tables (INTERFACES_BAS), the display
-- formats, screen interfaces and screen captions of the declaration screen
-- (INTERFACES_PAN_FORMATOS, INTERFACES_PAN, DEFINICIONES_PAN) and the data tables with a few
-- filed returns. Text columns compare without regard to case (NOCASE).

CREATE TABLE OBJETOS (
  OBJETO TEXT COLLATE NOCASE NOT NULL,
  ORDEN INTEGER NOT NULL,
  CAMPO TEXT COLLATE NOCASE NOT NULL,
  DES_CAS TEXT COLLATE NOCASE,
  DES_EUS TEXT COLLATE NOCASE,
  TIPO TEXT COLLATE NOCASE,
  OBLIGATORIO TEXT COLLATE NOCASE,
  VAL_DEF TEXT COLLATE NOCASE,
  NUM INTEGER,
  TAG TEXT COLLATE NOCASE,
  CONTADOR INTEGER,
  PARTIDA INTEGER,
  SUBPARTIDA TEXT COLLATE NOCASE,
  TIPO_DATO TEXT COLLATE NOCASE,
  DECIMALES INTEGER,
  TIPO_EXT TEXT COLLATE NOCASE,
  LON_EXT INTEGER,
  TIPO_SAL TEXT COLLATE NOCASE,
  LON_SAL INTEGER,
  ADMITE_NEG TEXT COLLATE NOCASE,
  CONTADOR_ALTERNATIVO INTEGER,
  PRIMARY KEY (OBJETO, CAMPO)
);

-- The declarant: who files.
INSERT INTO OBJETOS VALUES
 ('DECLARANTE', 1, 'NIF', 'NIF del declarante', 'Aitorraren IFZ', 'STR', 'S', '', 9, '', 1, NULL, '', 'TEXTO', 0, 'A', 9, 'A', 9, 'N', 101),
 ('DECLARANTE', 2, 'NOMBRE', 'Apellidos y nombre', 'Abizenak eta izena', 'STR', 'S', '', 60, '', 2, NULL, '', 'TEXTO', 0, 'A', 60, 'A', 60, 'N', 102),
 ('DECLARANTE', 3, 'DOMICILIO', 'Domicilio fiscal', 'Zerga-egoitza', 'STR', 'N', '', 80, '', 3, NULL, '', 'TEXTO', 0, 'A', 80, 'A', 80, 'N', 103),
 ('DECLARANTE', 4, 'MUNICIPIO', 'Municipio', 'Udalerria', 'STR', 'N', 'Donostia / San Sebastián', 40, '', 4, NULL, '', 'TEXTO', 0, 'A', 40, 'A', 40, 'N', 104),
 ('DECLARANTE', 5, 'CODIGO_POSTAL', 'Código postal', 'Posta-kodea', 'STR', 'N', '', 5, '', 5, NULL, '', 'CODIGO', 0, 'N', 5, 'N', 5, 'N', 105),
 ('DECLARANTE', 6, 'FECHA_NACIMIENTO', 'Fecha de nacimiento', 'Jaioteguna', 'STR', 'N', '', 10, '', 6, NULL, '', 'FECHA', 0, 'N', 8, 'N', 8, 'N', 106);

-- The declaration: one return of a declarant for a year.
INSERT INTO OBJETOS VALUES
 ('DECLARACION', 1, 'EJERCICIO', 'Ejercicio', 'Ekitaldia', 'LNG', 'S', '2024', 4, '', 1, NULL, '', 'ENTERO', 0, 'N', 4, 'N', 4, 'N', 201),
 ('DECLARACION', 2, 'NIF', 'NIF del declarante', 'Aitorraren IFZ', 'STR', 'S', '', 9, '', 2, NULL, '', 'TEXTO', 0, 'A', 9, 'A', 9, 'N', 202),
 ('DECLARACION', 3, 'MODELO', 'Modelo', 'Eredua', 'STR', 'S', '100', 3, '', 3, NULL, '', 'CODIGO', 0, 'N', 3, 'N', 3, 'N', 203),
 ('DECLARACION', 4, 'PERIODO', 'Periodo', 'Aldia', 'STR', 'S', '0A', 2, '', 4, NULL, '', 'TEXTO', 0, 'A', 2, 'A', 2, 'N', 204),
 ('DECLARACION', 5, 'FECHA_PRESENTACION', 'Fecha de presentación', 'Aurkezpen-data', 'STR', 'N', '', 10, '', 5, NULL, '', 'FECHA', 0, 'N', 8, 'N', 8, 'N', 205),
 ('DECLARACION', 6, 'RENDIMIENTOS_TRABAJO', 'Rendimientos íntegros del trabajo', 'Lanaren etekin osoak', 'CUR', 'N', '0', 2, '', 6, 10, '', 'IMPORTE', 2, 'N', 13, 'N', 13, 'N', 206),
 ('DECLARACION', 7, 'GASTOS_DEDUCIBLES', 'Gastos deducibles', 'Gastu kengarriak', 'CUR', 'N', '0', 2, '', 7, 11, 'X', 'IMPORTE', 2, 'N', 13, 'N', 13, 'N', 207),
 ('DECLARACION', 8, 'RETENCIONES', 'Retenciones e ingresos a cuenta', 'Atxikipenak eta konturako sarrerak', 'CUR', 'N', '0', 2, '', 8, 20, '', 'IMPORTE', 2, 'N', 13, 'N', 13, 'N', 208),
 ('DECLARACION', 9, 'CUOTA_DIFERENCIAL', 'Cuota diferencial', 'Kuota diferentziala', 'CUR', 'N', '0', 2, '', 9, 30, '', 'IMPORTE', 2, 'N', 13, 'N', 13, 'S', 209),
 ('DECLARACION', 10, 'PORCENTAJE_DEDUCCION', 'Porcentaje de deducción', 'Kenkari-ehunekoa', 'CUR', 'N', '0', 2, '', 10, 40, '', 'PORCENTAJE', 2, 'N', 5, 'N', 5, 'N', 210),
 ('DECLARACION', 11, 'TRIBUTACION_CONJUNTA', 'Tributación conjunta', 'Baterako tributazioa', 'BOO', 'N', 'N', 1, '', 11, NULL, '', 'LOGICO', 0, 'N', 1, 'N', 1, 'N', 211),
 ('DECLARACION', 12, 'NUMERO_HIJOS', 'Número de hijos', 'Seme-alaben kopurua', 'LNG', 'N', '0', 2, '', 12, 50, '', 'ENTERO', 0, 'N', 2, 'N', 2, 'N', 212),
 ('DECLARACION', 13, 'OBSERVACIONES', 'Observaciones', 'Oharrak', 'STR', 'N', '', 120, '', 13, NULL, '', 'TEXTO', 0, 'A', 120, 'A', 120, 'N', 213),
 ('DECLARACION', 14, 'CODIGO_MUNICIPIO', 'Municipio de residencia', 'Bizilekuaren udalerria', 'LNG', 'N', '0', 5, '', 14, NULL, '', 'CODIGO', 0, 'N', 5, 'N', 5, 'N', 214),
 ('DECLARACION', 15, 'DOMICILIACION', 'Domiciliación bancaria del pago', 'Ordainketaren banku-helbideratzea', 'BOO', 'N', 'N', 1, '', 15, NULL, '', 'LOGICO', 0, 'N', 1, 'N', 1, 'N', 215),
 ('DECLARACION', 16, 'COMPLEMENTARIA', 'Declaración complementaria', 'Aitorpen osagarria', 'BOO', 'N', 'N', 1, '', 16, NULL, '', 'LOGICO', 0, 'N', 1, 'N', 1, 'N', 216);

CREATE TABLE INTERFACES_BAS (
  CONEXION TEXT COLLATE NOCASE NOT NULL,
  TABLA TEXT COLLATE NOCASE NOT NULL,
  CAMPO TEXT COLLATE NOCASE NOT NULL,
  CLAVE TEXT COLLATE NOCASE,
  OBJETO TEXT COLLATE NOCASE,
  PROPIEDAD TEXT COLLATE NOCASE,
  TIPO_BAS TEXT COLLATE NOCASE,
  PRIMARY KEY (CONEXION, TABLA, CAMPO)
);

INSERT INTO INTERFACES_BAS VALUES
 ('DECLARANTES', 'DECLARANTES', 'NIF', 'S', 'DECLARANTE', 'NIF', 'TXT'),
 ('DECLARANTES', 'DECLARANTES', 'NOMBRE', 'N', 'DECLARANTE', 'NOMBRE', 'TXT'),
 ('DECLARANTES', 'DECLARANTES', 'DOMICILIO', 'N', 'DECLARANTE', 'DOMICILIO', 'TXT'),
 ('DECLARANTES', 'DECLARANTES', 'MUNICIPIO', 'N', 'DECLARANTE', 'MUNICIPIO', 'TXT'),
 ('DECLARANTES', 'DECLARANTES', 'CODIGO_POSTAL', 'N', 'DECLARANTE', 'CODIGO_POSTAL', 'TXT'),
 ('DECLARANTES', 'DECLARANTES', 'FECHA_NACIMIENTO', 'N', 'DECLARANTE', 'FECHA_NACIMIENTO', 'FEC'),
 ('DECLARACIONES', 'DECLARACIONES', 'EJERCICIO', 'S', 'DECLARACION', 'EJERCICIO', 'NUM'),
 ('DECLARACIONES', 'DECLARACIONES', 'NIF', 'S', 'DECLARACION', 'NIF', 'TXT'),
 ('DECLARACIONES', 'DECLARACIONES', 'MODELO', 'N', 'DECLARACION', 'MODELO', 'TXT'),
 ('DECLARACIONES', 'DECLARACIONES', 'PERIODO', 'N', 'DECLARACION', 'PERIODO', 'TXT'),
 ('DECLARACIONES', 'DECLARACIONES', 'FECHA_PRESENTACION', 'N', 'DECLARACION', 'FECHA_PRESENTACION', 'FEC'),
 ('DECLARACIONES', 'DECLARACIONES', 'RENDIMIENTOS', 'N', 'DECLARACION', 'RENDIMIENTOS_TRABAJO', 'NUM'),
 ('DECLARACIONES', 'DECLARACIONES', 'GASTOS', 'N', 'DECLARACION', 'GASTOS_DEDUCIBLES', 'NUM'),
 ('DECLARACIONES', 'DECLARACIONES', 'RETENCIONES', 'N', 'DECLARACION', 'RETENCIONES', 'NUM'),
 ('DECLARACIONES', 'DECLARACIONES', 'CUOTA', 'N', 'DECLARACION', 'CUOTA_DIFERENCIAL', 'NUM'),
 ('DECLARACIONES', 'DECLARACIONES', 'PORCENTAJE', 'N', 'DECLARACION', 'PORCENTAJE_DEDUCCION', 'NUM'),
 ('DECLARACIONES', 'DECLARACIONES', 'CONJUNTA', 'N', 'DECLARACION', 'TRIBUTACION_CONJUNTA', 'TXT'),
 ('DECLARACIONES', 'DECLARACIONES', 'HIJOS', 'N', 'DECLARACION', 'NUMERO_HIJOS', 'NUM'),
 ('DECLARACIONES', 'DECLARACIONES', 'OBSERVACIONES', 'N', 'DECLARACION', 'OBSERVACIONES', 'TXT'),
 ('DECLARACIONES', 'DECLARACIONES', 'MUNICIPIO', 'N', 'DECLARACION', 'CODIGO_MUNICIPIO', 'NUM'),
 ('DECLARACIONES', 'DECLARACIONES', 'DOMICILIADA', 'N', 'DECLARACION', 'DOMICILIACION', 'TXT'),
 ('DECLARACIONES', 'DECLARACIONES', 'COMPLEMENTARIA', 'N', 'DECLARACION', 'COMPLEMENTARIA', 'TXT');

CREATE TABLE DECLARANTES (
  NIF TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
  NOMBRE TEXT COLLATE NOCASE NOT NULL,
  DOMICILIO TEXT COLLATE NOCASE,
  MUNICIPIO TEXT COLLATE NOCASE,
  CODIGO_POSTAL TEXT COLLATE NOCASE,
  FECHA_NACIMIENTO TEXT
);

INSERT INTO DECLARANTES VALUES
 ('12345678Z', 'ETXEBERRIA GOÑI, IÑAKI', 'Kale Nagusia 12, 3º izda.', 'Donostia / San Sebastián', '20003', '1975-03-14'),
 ('87654321X', 'O''DONNELL IBÁÑEZ, MARÍA JOSÉ', 'Avenida de Gasteiz 45', 'Vitoria-Gasteiz', '01008', '1982-11-02'),
 ('11223344B', 'ZUBIZARRETA AÑORGA, ÁNGEL', 'Plaza Nueva 1', 'Bilbao', '48005', NULL);

CREATE TABLE DECLARACIONES (
  EJERCICIO INTEGER NOT NULL,
  NIF TEXT COLLATE NOCASE NOT NULL REFERENCES DECLARANTES (NIF),
  MODELO TEXT COLLATE NOCASE NOT NULL,
  PERIODO TEXT COLLATE NOCASE NOT NULL,
  FECHA_PRESENTACION TEXT,
  RENDIMIENTOS NUMERIC,
  GASTOS NUMERIC,
  RETENCIONES NUMERIC,
  CUOTA NUMERIC,
  PORCENTAJE NUMERIC,
  CONJUNTA TEXT COLLATE NOCASE,
  HIJOS INTEGER,
  OBSERVACIONES TEXT COLLATE NOCASE,
  MUNICIPIO INTEGER,
  DOMICILIADA TEXT COLLATE NOCASE,
  COMPLEMENTARIA TEXT COLLATE NOCASE,
  PRIMARY KEY (EJERCICIO, NIF)
);

INSERT INTO DECLARACIONES VALUES
 (2023, '12345678Z', '100', '0A', '2024-06-20', 38250.75, 2150.00, 6120.12, -845.30, 15, 'N', 2, 'Deducción por vivienda habitual: préstamo de 1998.', 20069, 'S', 'N'),
 (2023, '87654321X', '100', '0A', '2024-05-31', 24100.00, 1800.00, 3015.44, 212.89, 10, 'S', 1, 'Declaración conjunta con el cónyuge.', 1059, 'N', 'N'),
 (2022, '12345678Z', '100', '0A', '2023-06-28', 36900.00, 2100.00, 5890.00, -610.05, 15, 'N', 2, NULL, 20069, 'S', 'N');

-- How each kind of value is shown and typed on screens ("S" yes, "N" or nothing no).
CREATE TABLE INTERFACES_PAN_FORMATOS (
  FORMATO TEXT COLLATE NOCASE NOT NULL PRIMARY KEY,
  FORMATO_GENERICO TEXT COLLATE NOCASE,
  SEPARADORES_MILES TEXT COLLATE NOCASE,
  SIGNO TEXT COLLATE NOCASE,
  LONGITUD INTEGER,
  DECIMALES INTEGER,
  CEROS_IZQUIERDA TEXT COLLATE NOCASE,
  CEROS_DERECHA TEXT COLLATE NOCASE,
  MAYUSCULAS TEXT COLLATE NOCASE,
  MOSTRAR_CERO TEXT COLLATE NOCASE,
  PUNTO_COMA TEXT COLLATE NOCASE,
  CUALQUIER_CARACTER TEXT COLLATE NOCASE,
  ALFABETICOS TEXT COLLATE NOCASE,
  DIGITOS TEXT COLLATE NOCASE,
  ESPACIOS TEXT COLLATE NOCASE,
  OTROS_CARACTERES TEXT COLLATE NOCASE,
  PROHIBIDOS TEXT COLLATE NOCASE
);

INSERT INTO INTERFACES_PAN_FORMATOS VALUES
 ('CODIGO_MODELO', 'CODIGO', 'N', 'N', 3, 0, 'S', 'N', 'N', 'N', 'N', 'S', 'N', 'N', 'N', '', ''),
 ('CODIGO_MUNICIPIO', 'CODIGO', 'N', 'N', 5, 0, 'S', 'N', 'N', 'N', 'N', 'S', 'N', 'N', 'N', '', ''),
 ('EJERCICIO', 'NUMERO', 'N', 'N', 4, 0, 'N', 'N', 'N', 'S', 'N', 'S', 'N', 'N', 'N', '', ''),
 ('ENTERO', 'NUMERO', 'N', 'N', NULL, 0, 'N', 'N', 'N', 'S', 'N', 'S', 'N', 'N', 'N', '', ''),
 ('FECHA', 'FECHA', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
 ('IMPORTE', 'IMPORTE', 'S', 'N', NULL, NULL, 'N', 'N', 'N', 'N', 'N', 'S', 'N', 'N', 'N', '', ''),
 ('IMPORTE_SIGNO', 'IMPORTE', 'S', 'S', NULL, NULL, 'N', 'N', 'N', 'N', 'N', 'S', 'N', 'N', 'N', '', ''),
 ('NIF', 'TEXTO', 'N', 'N', NULL, NULL, 'N', 'N', 'S', 'N', 'N', 'N', 'S', 'S', 'N', '', ''),
 ('PORCENTAJE', 'NUMERO', 'N', 'N', 6, 2, 'N', 'N', 'N', 'S', 'S', 'S', 'N', 'N', 'N', '', ''),
 ('TEXTO_LIBRE', 'TEXTO', 'N', 'N', NULL, NULL, 'N', 'N', 'N', 'N', 'N', 'S', 'N', 'N', 'N', '', '|');

-- The declaration screen: which control of the host's form F_DECLARACION shows each property.
-- A negative INDICE names a single control, 0 or more an element of a control array.
CREATE TABLE INTERFACES_PAN (
  PANTALLA TEXT COLLATE NOCASE NOT NULL,
  OBJETO TEXT COLLATE NOCASE NOT NULL,
  PROPIEDAD TEXT COLLATE NOCASE NOT NULL,
  CONTROL TEXT COLLATE NOCASE NOT NULL,
  INDICE INTEGER,
  TIPOCONTROL TEXT COLLATE NOCASE,
  FORMATO TEXT COLLATE NOCASE,
  ALINEACION TEXT COLLATE NOCASE,
  PRIMARY KEY (PANTALLA, OBJETO, PROPIEDAD)
);

INSERT INTO INTERFACES_PAN VALUES
 ('DECLARACION', 'DECLARACION', 'MODELO', 'cboModelo', -1, 'COMBO', 'CODIGO_MODELO', ''),
 ('DECLARACION', 'DECLARACION', 'CODIGO_MUNICIPIO', 'cboMunicipio', -1, 'COMBO', 'CODIGO_MUNICIPIO', ''),
 ('DECLARACION', 'DECLARACION', 'TRIBUTACION_CONJUNTA', 'chkConjunta', -1, 'CHECK', '', ''),
 ('DECLARACION', 'DECLARACION', 'EJERCICIO', 'ctbEjercicio', -1, 'CUSTOM_TEXTBOX', 'EJERCICIO', 'DER'),
 ('DECLARACION', 'DECLARACION', 'NUMERO_HIJOS', 'ctbHijos', -1, 'CUSTOM_TEXTBOX', 'ENTERO', 'DER'),
 ('DECLARACION', 'DECLARACION', 'NIF', 'ctbNif', -1, 'CUSTOM_TEXTBOX', 'NIF', ''),
 ('DECLARACION', 'DECLARACION', 'PERIODO', 'lblPeriodo', -1, 'LABEL', '', ''),
 ('DECLARACION', 'DECLARACION', 'DOMICILIACION', 'optPago', 0, 'OPTION', '', ''),
 ('DECLARACION', 'DECLARACION', 'COMPLEMENTARIA', 'sinoComplementaria', -1, 'CUSTOM_SINO', '', ''),
 ('DECLARACION', 'DECLARACION', 'FECHA_PRESENTACION', 'txtFecha', -1, 'TEXTBOX', 'FECHA', 'CEN'),
 ('DECLARACION', 'DECLARACION', 'RENDIMIENTOS_TRABAJO', 'txtImporte', 0, 'TEXTBOX', 'IMPORTE', 'DER'),
 ('DECLARACION', 'DECLARACION', 'GASTOS_DEDUCIBLES', 'txtImporte', 1, 'TEXTBOX', 'IMPORTE', 'DER'),
 ('DECLARACION', 'DECLARACION', 'RETENCIONES', 'txtImporte', 2, 'TEXTBOX', 'IMPORTE', 'DER'),
 ('DECLARACION', 'DECLARACION', 'CUOTA_DIFERENCIAL', 'txtImporte', 3, 'TEXTBOX', 'IMPORTE_SIGNO', 'DER'),
 ('DECLARACION', 'DECLARACION', 'OBSERVACIONES', 'txtObservaciones', -1, 'TEXTBOX', 'TEXTO_LIBRE', ''),
 ('DECLARACION', 'DECLARACION', 'PORCENTAJE_DEDUCCION', 'txtPorcentaje', -1, 'TEXTBOX', 'PORCENTAJE', 'DER');

-- The captions of the declaration screen in Spanish and Basque; a text box has none.
CREATE TABLE DEFINICIONES_PAN (
  PANTALLA TEXT COLLATE NOCASE NOT NULL,
  CONTROL TEXT COLLATE NOCASE NOT NULL,
  INDICE INTEGER NOT NULL,
  DES_CAS TEXT COLLATE NOCASE,
  DES_EUS TEXT COLLATE NOCASE,
  TIPOCONTROL TEXT COLLATE NOCASE,
  PRIMARY KEY (PANTALLA, CONTROL, INDICE)
);

INSERT INTO DEFINICIONES_PAN VALUES
 ('DECLARACION', 'F_DECLARACION', -1, 'Declaración del Impuesto sobre la Renta', 'Errentaren gaineko Zergaren aitorpena', 'FORM'),
 ('DECLARACION', 'chkConjunta', -1, 'Tributación conjunta', 'Baterako tributazioa', 'CHECK'),
 ('DECLARACION', 'cmdAceptar', -1, '&Aceptar', '&Onartu', 'BOTON'),
 ('DECLARACION', 'cmdCancelar', -1, '&Cancelar', '&Utzi', 'BOTON'),
 ('DECLARACION', 'fraPago', -1, 'Forma de pago', 'Ordainketa modua', 'FRAME'),
 ('DECLARACION', 'lblComplementaria', -1, 'Declaración complementaria', 'Aitorpen osagarria', 'LABEL'),
 ('DECLARACION', 'lblEjercicio', -1, 'Ejercicio', 'Ekitaldia', 'LABEL'),
 ('DECLARACION', 'lblFecha', -1, 'Fecha de presentación', 'Aurkezpen-data', 'LABEL'),
 ('DECLARACION', 'lblHijos', -1, 'Número de hijos', 'Seme-alaben kopurua', 'LABEL'),
 ('DECLARACION', 'lblImporte', 0, 'Rendimientos íntegros del trabajo', 'Lanaren etekin osoak', 'LABEL'),
 ('DECLARACION', 'lblImporte', 1, 'Gastos deducibles', 'Gastu kengarriak', 'LABEL'),
 ('DECLARACION', 'lblImporte', 2, 'Retenciones e ingresos a cuenta', 'Atxikipenak eta konturako sarrerak', 'LABEL'),
 ('DECLARACION', 'lblImporte', 3, 'Cuota diferencial', 'Kuota diferentziala', 'LABEL'),
 ('DECLARACION', 'lblModelo', -1, 'Modelo', 'Eredua', 'LABEL'),
 ('DECLARACION', 'lblMunicipio', -1, 'Municipio de residencia', 'Bizilekuaren udalerria', 'LABEL'),
 ('DECLARACION', 'lblNif', -1, 'NIF del declarante', 'Aitorraren IFZ', 'LABEL'),
 ('DECLARACION', 'lblObservaciones', -1, 'Observaciones', 'Oharrak', 'LABEL'),
 ('DECLARACION', 'lblPeriodoTitulo', -1, 'Periodo', 'Aldia', 'LABEL'),
 ('DECLARACION', 'lblPorcentaje', -1, 'Porcentaje de deducción', 'Kenkari-ehunekoa', 'LABEL'),
 ('DECLARACION', 'mnuArchivo', -1, '&Archivo', '&Fitxategia', 'MENU'),
 ('DECLARACION', 'mnuSalir', -1, '&Salir', '&Irten', 'MENU'),
 ('DECLARACION', 'optPago', 0, 'Domiciliación bancaria', 'Banku-helbideratzea', 'OPTION'),
 ('DECLARACION', 'optPago', 1, 'Pago en efectivo', 'Eskudiruzko ordainketa', 'OPTION'),
 ('DECLARACION', 'txtObservaciones', -1, 'Observaciones', 'Oharrak', 'TEXTBOX');
