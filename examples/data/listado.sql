-- The list of filed declarations, shown by the host in a grid: a summary of the declaration
-- (RESUMEN_DECLARACION), its connection to the declarations table (RESUMEN_DECLARACIONES) and the
-- screen interface named like it, one row per property in property order (INDICE 0 to 6), so
-- that each property's text falls in its own grid column. Run after muestra.sql.

INSERT INTO OBJETOS VALUES
 ('RESUMEN_DECLARACION', 1, 'EJERCICIO', 'Ejercicio', 'Ekitaldia', 'LNG', 'S', '2024', 4, '', 1, NULL, '', 'ENTERO', 0, 'N', 4, 'N', 4, 'N', 0),
 ('RESUMEN_DECLARACION', 2, 'NIF', 'NIF', 'IFZ', 'STR', 'S', '', 9, '', 2, NULL, '', 'TEXTO', 0, 'A', 9, 'A', 9, 'N', 0),
 ('RESUMEN_DECLARACION', 3, 'MODELO', 'Modelo', 'Eredua', 'STR', 'S', '100', 3, '', 3, NULL, '', 'CODIGO', 0, 'N', 3, 'N', 3, 'N', 0),
 ('RESUMEN_DECLARACION', 4, 'FECHA_PRESENTACION', 'Presentada', 'Aurkeztua', 'STR', 'N', '', 10, '', 4, NULL, '', 'FECHA', 0, 'N', 8, 'N', 8, 'N', 0),
 ('RESUMEN_DECLARACION', 5, 'CUOTA_DIFERENCIAL', 'Cuota diferencial', 'Kuota diferentziala', 'CUR', 'N', '0', 2, '', 5, NULL, '', 'IMPORTE', 2, 'N', 13, 'N', 13, 'S', 0),
 ('RESUMEN_DECLARACION', 6, 'TRIBUTACION_CONJUNTA', 'Conjunta', 'Baterakoa', 'BOO', 'N', 'N', 1, '', 6, NULL, '', 'LOGICO', 0, 'N', 1, 'N', 1, 'N', 0),
 ('RESUMEN_DECLARACION', 7, 'OBSERVACIONES', 'Observaciones', 'Oharrak', 'STR', 'N', '', 120, '', 7, NULL, '', 'TEXTO', 0, 'A', 120, 'A', 120, 'N', 0);

INSERT INTO INTERFACES_BAS VALUES
 ('RESUMEN_DECLARACIONES', 'DECLARACIONES', 'EJERCICIO', 'S', 'RESUMEN_DECLARACION', 'EJERCICIO', 'NUM'),
 ('RESUMEN_DECLARACIONES', 'DECLARACIONES', 'NIF', 'S', 'RESUMEN_DECLARACION', 'NIF', 'TXT'),
 ('RESUMEN_DECLARACIONES', 'DECLARACIONES', 'MODELO', 'N', 'RESUMEN_DECLARACION', 'MODELO', 'TXT'),
 ('RESUMEN_DECLARACIONES', 'DECLARACIONES', 'FECHA_PRESENTACION', 'N', 'RESUMEN_DECLARACION', 'FECHA_PRESENTACION', 'FEC'),
 ('RESUMEN_DECLARACIONES', 'DECLARACIONES', 'CUOTA', 'N', 'RESUMEN_DECLARACION', 'CUOTA_DIFERENCIAL', 'NUM'),
 ('RESUMEN_DECLARACIONES', 'DECLARACIONES', 'CONJUNTA', 'N', 'RESUMEN_DECLARACION', 'TRIBUTACION_CONJUNTA', 'TXT'),
 ('RESUMEN_DECLARACIONES', 'DECLARACIONES', 'OBSERVACIONES', 'N', 'RESUMEN_DECLARACION', 'OBSERVACIONES', 'TXT');

INSERT INTO INTERFACES_PAN VALUES
 ('RESUMEN_DECLARACION', 'RESUMEN_DECLARACION', 'EJERCICIO', 'grdDeclaraciones', 0, 'TEXTBOX', 'EJERCICIO', 'CEN'),
 ('RESUMEN_DECLARACION', 'RESUMEN_DECLARACION', 'NIF', 'grdDeclaraciones', 1, 'TEXTBOX', 'NIF', ''),
 ('RESUMEN_DECLARACION', 'RESUMEN_DECLARACION', 'MODELO', 'grdDeclaraciones', 2, 'TEXTBOX', 'CODIGO_MODELO', 'CEN'),
 ('RESUMEN_DECLARACION', 'RESUMEN_DECLARACION', 'FECHA_PRESENTACION', 'grdDeclaraciones', 3, 'TEXTBOX', 'FECHA', 'CEN'),
 ('RESUMEN_DECLARACION', 'RESUMEN_DECLARACION', 'CUOTA_DIFERENCIAL', 'grdDeclaraciones', 4, 'TEXTBOX', 'IMPORTE_SIGNO', 'DER'),
 ('RESUMEN_DECLARACION', 'RESUMEN_DECLARACION', 'TRIBUTACION_CONJUNTA', 'grdDeclaraciones', 5, 'TEXTBOX', '', 'CEN'),
 ('RESUMEN_DECLARACION', 'RESUMEN_DECLARACION', 'OBSERVACIONES', 'grdDeclaraciones', 6, 'TEXTBOX', 'TEXTO_LIBRE', '');
