-- Sample definitions of the presentation IRPF (the income-tax returns ready to be printed or filed
-- through the internet): its query fields, its two filters and the captions of its windows, in
-- Spanish and in Basque. Text columns compare without regard to case (NOCASE).

CREATE TABLE IRPF_CAMPOS (
  ORDEN INTEGER NOT NULL PRIMARY KEY,
  CAMPO TEXT COLLATE NOCASE NOT NULL,
  TIPO TEXT COLLATE NOCASE,
  LONGITUD INTEGER,
  ALINEACION TEXT COLLATE NOCASE,
  DES_CAS TEXT,
  DES_EUS TEXT,
  VISIBLE TEXT COLLATE NOCASE,
  ORDENABLE TEXT COLLATE NOCASE,
  ORDEN_INICIAL INTEGER,
  CAMPO_TABLA_CAS TEXT COLLATE NOCASE,
  CAMPO_TABLA_EUS TEXT COLLATE NOCASE,
  TIT_CAS TEXT,
  TIT_EUS TEXT,
  FORMATEO TEXT COLLATE NOCASE
);

INSERT INTO IRPF_CAMPOS VALUES
 (1, 'EJERCICIO', 'NUM', 4, 'D', 'Ejercicio', 'Ekitaldia', 'S', 'S', 1, NULL, NULL, 'Año', 'Urtea', NULL),
 (2, 'NIF', 'STR', 9, 'I', 'NIF del declarante', 'Aitorraren IFZ', 'S', 'S', 2, NULL, NULL, 'NIF', 'IFZ', NULL),
 (3, 'NOMBRE', 'STR', 30, 'I', 'Apellidos y nombre', 'Abizenak eta izena', 'S', 'S', 0, NULL, NULL, 'Apellidos y nombre', 'Abizenak eta izena', NULL),
 (4, 'MODELO', 'STR', 3, 'C', 'Modelo', 'Eredua', 'S', 'N', 0, NULL, NULL, 'Mod.', 'Ered.', NULL),
 (5, 'MUNICIPIO', 'NUM', 5, 'D', 'Código de municipio', 'Udalerriaren kodea', 'N', 'N', 0, 'COD_MUNICIPIO', NULL, NULL, NULL, NULL),
 (6, 'DES_MUNICIPIO', 'STR', 24, 'I', 'Municipio', 'Udalerria', 'S', 'S', 0, 'MUNICIPIO_CAS', 'MUNICIPIO_EUS', 'Municipio', 'Udalerria', NULL),
 (7, 'CUOTA', 'CUR', 12, 'D', 'Cuota diferencial', 'Kuota diferentziala', 'S', 'S', 0, NULL, NULL, 'Cuota', 'Kuota', 'IMPORTE'),
 (8, 'ESTADO', 'NUM', 1, 'C', 'Código de situación', 'Egoeraren kodea', 'N', 'N', 0, NULL, NULL, NULL, NULL, NULL),
 (9, 'DES_ESTADO', 'STR', 10, 'I', 'Situación', 'Egoera', 'S', 'S', 0, 'ESTADO_CAS', 'ESTADO_EUS', 'Situación', 'Egoera', NULL),
 (10, 'PAGO', 'STR', 14, 'I', 'Forma de pago', 'Ordainketa modua', 'S', 'N', 0, 'PAGO_CAS', 'PAGO_EUS', 'Pago', 'Ordainketa', NULL);

CREATE TABLE IRPF_COMBOS (
  ORDEN INTEGER NOT NULL PRIMARY KEY,
  NOMBRE TEXT COLLATE NOCASE NOT NULL,
  DES_CAS TEXT,
  DES_EUS TEXT,
  CAMPO_CODIGO TEXT,
  CAMPO_DESCRIPCION TEXT,
  OPCION_TODOS TEXT COLLATE NOCASE,
  ANCHURA INTEGER
);

INSERT INTO IRPF_COMBOS VALUES
 (1, 'MUNICIPIO', 'Municipio', 'Udalerria', 'MUNICIPIO', 'DES_MUNICIPIO', 'S', 2600),
 (2, 'ESTADO', 'Situación', 'Egoera', 'ESTADO', 'DES_ESTADO', 'S', 0);

-- The captions of the presentation's windows: the selection window, the ordering window and the
-- error tree, by the codes their controls carry.
CREATE TABLE IRPF_MENSAJES (
  CODIGO TEXT NOT NULL PRIMARY KEY,
  DES_CAS TEXT,
  DES_EUS TEXT
);

INSERT INTO IRPF_MENSAJES VALUES
 ('M_ORDENAR', 'Ordenar por ...', 'Ordenatu honen arabera ...'),
 ('M_IMPRIMIR', 'IMPRIMIR declaraciones', 'Aitorpenak INPRIMATU'),
 ('M_INTERNET', 'Obtener fichero para presentar por INTERNET', 'INTERNET bidez aurkezteko fitxategia lortu'),
 ('M_FORMA_PAGO', 'Modificar Forma de Pago', 'Ordainketa modua aldatu'),
 ('M_SALIR', '&Salir', '&Irten'),
 ('M_SEL_TODAS', 'Seleccionar Todas', 'Guztiak hautatu'),
 ('M_LISTA', 'Imprimir Lista', 'Zerrenda inprimatu'),
 ('M_IMPRIMIR_LISTA', 'Imprime la lista de las declaraciones', 'Aitorpenen zerrenda inprimatzen du'),
 ('M_SELECCIONAR_TODAS', 'Selecciona todas las declaraciones de la lista', 'Zerrendako aitorpen guztiak hautatzen ditu'),
 ('(TODOS)', '(Todos)', '(Guztiak)'),
 ('M_IMPRESO_TITULO', 'DECLARACIONES DEL IMPUESTO SOBRE LA RENTA', 'ERRENTAREN GAINEKO ZERGAREN AITORPENAK'),
 ('M_IMPRESO_NUMERO', 'Número de declaraciones', 'Aitorpen kopurua'),
 ('M_FORM_ORDEN', 'Ordenación de la lista', 'Zerrendaren ordena'),
 ('M_LISTA_DISP', 'Campos disponibles', 'Eremu erabilgarriak'),
 ('M_LISTA_ORDEN', 'Campos por los que se ordenará la lista', 'Zerrenda ordenatzeko eremuak'),
 ('M_LISTA_ERRORES', 'Listado de errores', 'Akatsen zerrenda');
