-- Definitions of the test presentation PRUEBA: its fields, its two filters and its captions.

CREATE TABLE PRUEBA_CAMPOS (
  ORDEN INTEGER NOT NULL,
  CAMPO TEXT COLLATE NOCASE,
  TIPO TEXT COLLATE NOCASE,
  LONGITUD TEXT,
  ALINEACION TEXT COLLATE NOCASE,
  DES_CAS TEXT,
  DES_EUS TEXT,
  VISIBLE TEXT COLLATE NOCASE,
  ORDENABLE TEXT COLLATE NOCASE,
  ORDEN_INICIAL TEXT,
  CAMPO_TABLA_CAS TEXT COLLATE NOCASE,
  CAMPO_TABLA_EUS TEXT COLLATE NOCASE,
  TIT_CAS TEXT,
  TIT_EUS TEXT,
  FORMATEO TEXT COLLATE NOCASE
);
INSERT INTO PRUEBA_CAMPOS VALUES
 (1, ' ejercicio ', 'num', '4', 'd', 'Ejercicio', 'Ekitaldia', 's', 'S', '2', '', '', 'Año', 'Urtea', ''),
 (2, 'NIF', 'str', '9', '', 'NIF', 'IFZ', 'S', 'S', '1', NULL, NULL, 'NIF', 'IFZ', NULL),
 (3, 'NOMBRE', 'STR', '12', 'c', 'Nombre', 'Izena', 'S', 'N', '0', '', '', 'Nombre', 'Izena', ''),
 (4, 'MUNICIPIO', 'STR', '3', 'D', 'Código municipio', 'Udalerri kodea', 'N', 'S', '0', 'COD_MUNICIPIO', '', 'Cód.', 'Kod.', ''),
 (5, 'DES_MUNICIPIO', 'STR', '10', 'I', 'Municipio', 'Udalerria', 'S', 'S', '0', 'MUNICIPIO_CAS', 'MUNICIPIO_EUS', 'Municipio', 'Udalerria', ''),
 (6, 'CUOTA', 'CUR', '10', 'D', 'Cuota', 'Kuota', 'S', 'S', '9', '', '', 'Cuota', 'Kuota', 'importe'),
 (7, 'ESTADO', 'NUM', '1', 'C', 'Estado', 'Egoera', 'N', 'N', '', '', '', 'E', 'E', ''),
 (8, 'DES_ESTADO', 'STR', '8', '', 'Situación', 'Egoera', 'S', 'N', '', 'ESTADO_CAS', 'ESTADO_EUS', 'Situación', 'Egoera', '');

CREATE TABLE PRUEBA_COMBOS (
  ORDEN INTEGER NOT NULL,
  NOMBRE TEXT COLLATE NOCASE,
  DES_CAS TEXT,
  DES_EUS TEXT,
  CAMPO_CODIGO TEXT,
  CAMPO_DESCRIPCION TEXT,
  OPCION_TODOS TEXT,
  ANCHURA TEXT
);
INSERT INTO PRUEBA_COMBOS VALUES
 (2, 'estado', 'Situación', 'Egoera', 'ESTADO', 'DES_ESTADO', 'n', '0'),
 (1, ' municipio ', 'Municipio', 'Udalerria', 'municipio', 'DES_MUNICIPIO', ' s ', '2000.5');

CREATE TABLE PRUEBA_MENSAJES (CODIGO TEXT, DES_CAS TEXT, DES_EUS TEXT);
INSERT INTO PRUEBA_MENSAJES VALUES
 ('M_ORDENAR', 'Ordenar por ...', 'Ordenatu ...'),
 ('M_IMPRIMIR', 'IMPRIMIR declaraciones', 'Aitorpenak INPRIMATU'),
 ('M_INTERNET', 'Obtener fichero para presentar por INTERNET', 'INTERNET bidez aurkezteko fitxategia'),
 ('M_FORMA_PAGO', 'Modificar Forma de Pago', 'Ordainketa modua aldatu'),
 ('M_SALIR', '&Salir', '&Irten'),
 ('M_SEL_TODAS', 'Seleccionar Todas', 'Denak hautatu'),
 ('M_LISTA', 'Imprimir Lista', 'Zerrenda inprimatu'),
 ('M_IMPRIMIR_LISTA', 'Imprime la lista de declaraciones', 'Aitorpenen zerrenda inprimatzen du'),
 ('M_SELECCIONAR_TODAS', 'Selecciona todas las declaraciones', 'Aitorpen guztiak hautatzen ditu'),
 ('(TODOS)', '(Todos)', '(Guztiak)'),
 ('M_IMPRESO_TITULO', 'LISTADO DE DECLARACIONES', 'AITORPENEN ZERRENDA'),
 ('M_IMPRESO_NUMERO', 'Número de declaraciones', 'Aitorpen kopurua'),
 ('M_FORM_ORDEN', 'Definición de la ordenación de la lista', 'Zerrendaren ordenaren definizioa'),
 ('M_LISTA_DISP', 'Campos disponibles', 'Eremu erabilgarriak'),
 ('M_LISTA_ORDEN', 'Campos por los que se ordenará la lista', 'Zerrenda ordenatzeko eremuak'),
 ('M_LISTA_ERRORES', 'Listado de errores', 'Akatsen zerrenda');
