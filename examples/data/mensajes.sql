-- Messages of the sample host, in Spanish and Basque.
CREATE TABLE MENSAJES (
    OBJETO  TEXT    NOT NULL COLLATE NOCASE,
    CODIGO  INTEGER NOT NULL,
    TXT_CAS TEXT    COLLATE NOCASE,
    TXT_EUS TEXT    COLLATE NOCASE
);
INSERT INTO MENSAJES VALUES ('GENERAL', 1, 'Declaración guardada', 'Aitorpena gordeta');
INSERT INTO MENSAJES VALUES ('GENERAL', 2, 'Fichero de presentación generado', 'Aurkezpen-fitxategia sortuta');
INSERT INTO MENSAJES VALUES ('DECLARACION', 1, 'La cuota diferencial es negativa: a devolver', 'Kuota diferentziala negatiboa da: itzultzekoa');
