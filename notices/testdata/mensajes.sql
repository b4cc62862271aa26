-- Messages of the host program: one row per message of each message table.
CREATE TABLE MENSAJES (
    OBJETO  TEXT    NOT NULL COLLATE NOCASE,
    CODIGO  INTEGER NOT NULL,
    TXT_CAS TEXT    COLLATE NOCASE,
    TXT_EUS TEXT    COLLATE NOCASE
);

INSERT INTO MENSAJES VALUES ('GLOBAL', 1, '  Registro guardado  ', 'Erregistroa gordeta');
INSERT INTO MENSAJES VALUES ('GLOBAL', 7, 'Fecha no válida', 'Data okerra');
INSERT INTO MENSAJES VALUES ('GLOBAL', 1234567, 'Código largo', 'Kode luzea');

INSERT INTO MENSAJES VALUES ('Local', 1, 'Mensaje local', 'Mezu lokala');
INSERT INTO MENSAJES VALUES ('LOCAL2', 1, 'Otra pantalla', 'Beste pantaila');

-- A third table, read one message at a time: 600 numbered messages and a few odd ones.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600)
INSERT INTO MENSAJES SELECT 'TERCERA', i, 'Texto ' || i, 'Testua ' || i FROM n;
INSERT INTO MENSAJES VALUES ('TERCERA', 900, '', '');
INSERT INTO MENSAJES VALUES ('TERCERA', 901, '   ', '   ');
INSERT INTO MENSAJES VALUES ('TERCERA', 902, NULL, 'Ez dago gaztelaniaz');

-- The same code twice in one table.
INSERT INTO MENSAJES VALUES ('DUPLICADA', 5, 'Primero', 'Lehena');
INSERT INTO MENSAJES VALUES ('DUPLICADA', 5, 'Segundo', 'Bigarrena');
INSERT INTO MENSAJES VALUES ('DUPLICADA', 6, 'Sexto', 'Seigarrena');

-- Rows that cannot be loaded: a code that is no number and a null text.
INSERT INTO MENSAJES VALUES ('ROTA', 'abc', 'Sin código', 'Koderik gabe');
INSERT INTO MENSAJES VALUES ('ROTA', 2, NULL, 'Testurik gabe');
INSERT INTO MENSAJES VALUES ('ROTA', 3, 'Bien', 'Ondo');

-- A table name with a quote in it.
INSERT INTO MENSAJES VALUES ('D''ARTAGNAN', 1, 'Uno para todos', 'Bat guztientzat');
