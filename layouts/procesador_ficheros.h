/*
 * Keeps one stateful object around two shared fields, the layout collection and the path it was
 * loaded from. A load through booFormatos_Cargar normally comes first, because reading and
 * generating records look their layouts up in that collection. To read a record, a layout is found
 * from the record's own type fields or named by the caller, and the fields are then cut by
 * position; strMAO_FTO, strMAC_FTO and strCOL_FTO go the other way, from a caller's collection to
 * a record. Results come back through CollectionRef and Text& parameters as well as return values.
 */
#pragma once
// clsProcesadorFicheros: the record-file processor, the library's public class. Keeps the
// record layouts read from the layout definition file and, with them, builds, identifies and
// takes apart fixed-width data records.

#include <cstdint>

#include "layouts/formato.h"

namespace qm::layouts {

class clsProcesadorFicheros : public Dispatchable<clsProcesadorFicheros> {
public:
    static constexpr const wchar_t* kClassName = L"clsProcesadorFicheros";
    // Registers the members a host can call by name. Their order is compared with a fixed list in
    // the tests, so a new member changes that contract too.
    static void describe(Members<clsProcesadorFicheros>& m);

    clsProcesadorFicheros();

    // Item separator of the layout definition file.
    Text strSeparador = L"|";

    // Dereferences formatos_ without a check, so the constructor must leave a collection there.
    // The caller gets the live collection, not a copy.
    const Collection& colFormatos() const noexcept { return *formatos_; }
    // Empty after a failed load, even when an earlier load had succeeded.
    const Text& strFicheroCargado() const noexcept { return ficheroCargado_; }
    // The layout of that name (keys ignore case), or nullptr.
    const ClsFormato* formato(const Text& nombre) const;

    // Positions count from 1. A position outside the set gives an empty Variant, which is why the
    // return type is not Text.
    Variant strNombreFormato(int16_t p_intFormato);
    int32_t lngLongitudCampo(const Text& p_strFormato, const Text& p_strTabla, const Text& p_strCampo);
    int32_t lngContadorCampo(const Text& p_strFormato, const Text& p_strCampo);
    // With 1234.5, two decimals, a comma and no sign the result is "1234,50".
    Text strCUR_FIC(Currency p_curValor, int16_t p_intDecimal, const Text& p_strSeparadorDecimales, bool p_booConsigno);
    Text strLNG_FIC(int32_t p_lngValor);
    Text strBOO_FIC_SN(bool p_booValor);
    Text strBOO_FIC_X(bool p_booValor);

    bool booFormat_Con_Sin_Tabla(CollectionRef p_Datos);
    bool booGridCampos_Formato(const Text& p_strFormato, CollectionRef p_Lista);
    void ResumenFormatos(CollectionRef p_Lista);
    void InsertarCampoVacio(const Text& p_strFormato, const Text& p_strCampo);
    bool booABM_Campo(const Text& p_strFormato, const Text& p_strCampo, CollectionRef p_Datos, bool p_booBorrar);

    bool booFormatos_Cargar(const Text& p_strFichero);
    bool booTratarFicheroFor(const Text& p_strFichero);
    bool booFicheroFor_GuardarCambios();
    bool booFicheroFor_Guardar(const Text& p_strFichero);
    // Refuses the whole save when a layout would not read back with the current strSeparador, and
    // leaves an existing file as it was.
    bool booFormatos_Guardar(const Text& p_strFichero);
    bool booAgregarFormato(const Text& p_strFormato);
    bool booBorrarFormato(const Text& p_strFormato);
    bool booModificarFormato(const Text& p_strViejo, const Text& p_strNuevo);
    void ColeccionFormato(CollectionRef p_Datos);

    void TratarFicheroDatos(const Text& p_strFichero, CollectionRef p_Contenedor);
    bool booDescomponerRegistroDatos(const Text& p_strRegistro, CollectionRef p_Datos);
    bool booFTO_COL(const Text& p_strRegistro, CollectionRef p_Datos);
    // Appends to p_Datos instead of emptying it, so several records can be gathered in one
    // collection.
    bool booFTO_CamposValoresCOL(const Text& p_strRegistro, CollectionRef p_Datos, Text& p_strFormato);
    // Removes the listed properties from p_Maestro while listing them; the caller cannot list the
    // same collection twice.
    bool booLstbox_Maestro_For(const Text& p_strFor, CollectionRef p_Maestro, CollectionRef p_colList);
    // p_strFormato is output only: it receives the name of the layout found, or "" when none
    // matches.
    bool booFTO_MAO(const Text& p_strRegistro, CollectionRef p_Datos, Text& p_strFormato);
    // Here p_strFormato is also input: a name in it selects the layout and skips identification,
    // so clear it between records of different types.
    bool booFTO_MAC(const Text& p_strRegistro, CollectionRef p_Datos, Text& p_strFormato);
    bool booFTO_MAP(const Text& p_strRegistro, CollectionRef p_Datos);
    bool booVerificarRegistro(const Text& p_strRegistro, CollectionRef p_Errores);
    bool booVerificarRegistro_Extendida(const Text& p_strRegistro, CollectionRef p_Errores, Text& p_strFormato);

    Text strFTO_ExtraerCampo(const Text& p_strRegistro, const Text& p_strNombre, const Text& p_strTabla,
                             int16_t p_intNumFila, Text& p_strFormato);
    // Changes p_strRegistro in place. A refused value leaves the record untouched.
    bool booFTO_AsignarValor(Text& p_strRegistro, const Text& p_strValor, const Text& p_strNombreCampo,
                             const Text& p_strTabla, int16_t p_intNumFila);
    int32_t lngNumFilasTabla(const Text& p_strFormato, const Text& p_strTabla);
    int32_t lngFTO_ExtraerCampo(const Text& p_strRegistro, const Text& p_strNombre, const Text& p_strTabla,
                                int16_t p_intNumFila);
    bool booFTO_ExtraerCampo(const Text& p_strRegistro, const Text& p_strNombre, const Text& p_strTabla,
                             int16_t p_intNumFila);
    // p_booImporte is a Currency used as a switch: non-zero reads the digits as hundredths, so
    // "000252" gives 2.52, while zero gives 252.
    Currency curFTO_ExtraerCampo(const Text& p_strRegistro, const Text& p_strNombre, const Text& p_strTabla,
                                 int16_t p_intNumFila, Currency p_booImporte);
    Currency curFTO_ExtraerCampoDecimal(const Text& p_strRegistro, const Text& p_strNombre, const Text& p_strTabla,
                                        int16_t p_intNumFila);
    bool booFTO_Validar(const Text& p_strRegistro, CollectionRef p_Errores);
    bool booFTO_Validar_Extendida(const Text& p_strRegistro, CollectionRef p_Errores, Text& p_strFormato);
    bool booFTO_VerificarRegistro(const Text& p_strRegistro, CollectionRef p_Errores, const Text& p_strFormato);

    // p_strRegistro is the layout's name, not a record; p_Datos is keyed "K_" plus the field
    // counter, as for strMAC_FTO.
    Text strGenerarRegistro(const Text& p_strRegistro, CollectionRef p_Datos);
    Text strMAO_FTO(const Text& p_strTipo, CollectionRef p_Datos);
    Text strMAC_FTO(const Text& p_strTipo, CollectionRef p_Datos);
    Text strCOL_FTO(const Text& p_strTipo, CollectionRef p_Datos);

    // p_intCampos of 0 keeps the pieces found; a larger count fills the collection up to that many
    // items.
    bool booDescomponerRegistro(const Text& p_strRegistro, CollectionRef p_Datos, const Text& p_strSeparador,
                                int16_t p_intCampos);
    bool booFSP_COL(const Text& p_strRegistro, CollectionRef p_Datos, const Text& p_strSeparador, int16_t p_intCampos);
    bool booFormato_A_Impresora(const Text& p_strFormato);
    bool booFormato_A_Fichero(const Text& p_strFormato, const Text& p_strFichero);
    bool booGenerarImpreso(CollectionRef p_Datos, bool p_booFinalizarImpreso);
    bool booCOL_IMP(CollectionRef p_Datos, bool p_booFinalizarImpreso);
    bool booGenerarFichero(const Text& p_strFichero, CollectionRef p_Datos);
    bool booCOL_FTX(const Text& p_strFichero, CollectionRef p_Datos);
    void ListaTiposDeCampo(CollectionRef p_Col);
    bool booValidarCampo(CollectionRef p_Datos, CollectionRef p_Errores, const Text& p_strCampo);
    // Appends one entry per field, with table fields repeated for each row, after whatever p_Datos
    // already holds.
    Variant ObtenerDatosFormato(const Text& p_strFormato, CollectionRef p_Datos);

private:
    // The first loaded layout whose type-defining fields match the record, or nullptr.
    const ClsFormato* identificar(TextView registro) const;
    // The layout of that name; raises 5 when it is not loaded.
    const ClsFormato& formatoExistente(const Text& nombre) const;
    ClsFormato& formatoExistente(const Text& nombre);
    ClsFormato& ultimoFormato();
    // Empties the list, then adds the report lines of the layout of that name (blanks and case
    // aside), or of every layout for "".
    bool booInformeFormatos(const Text& nombre, Collection& lineas) const;
    // The layout of an edit; when it is not loaded, the failure under `titulo` and then the
    // plain not-found box, and nullptr.
    ClsFormato* formatoDeEdicion(const Text& nombre, const wchar_t* titulo);
    bool cargarLineas(const std::vector<Text>& lineas);
    Text generar(const Text& tipo, const CollectionRef& datos, Entrada entrada, const wchar_t* titulo);

    // The order matters as well as the names, because identificar returns the first match.
    CollectionRef formatos_;
    Text ficheroCargado_;
};

}  // namespace qm::layouts
