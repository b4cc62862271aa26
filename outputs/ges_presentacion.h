#pragma once
// clsGesPresentacion: the presentation manager. One manager runs one presentation: a list of
// declarations read from the data database, narrowed by filter combos, put in order, shown in the
// selection window and handed back to the host's callback object to be printed, filed through the
// internet or given another form of payment. Its fields, filters and captions come from three
// tables of a definitions database named after the presentation (strNombre + "_CAMPOS",
// "_COMBOS", "_MENSAJES"); each user's ordering and filter choices are kept in a personal INI
// file from one run to the next.

#include <cstdint>

#include "common/collection.h"
#include "outputs/campo_consulta.h"
#include "platform/dao/dao.h"

namespace qm::outputs {

class clsGesPresentacion : public Dispatchable<clsGesPresentacion> {
public:
    static constexpr const wchar_t* kClassName = L"clsGesPresentacion";
    static void describe(Members<clsGesPresentacion>& m);

    clsGesPresentacion();
    // Releasing the manager runs Cerrar.
    ~clsGesPresentacion() override;
    clsGesPresentacion(const clsGesPresentacion&) = delete;
    clsGesPresentacion& operator=(const clsGesPresentacion&) = delete;

    // --- Public variables, in member order ---------------------------------------------------
    Text strNombre = L"PRESENTACION";
    Text strIdioma = L"C";
    Text strCaption;
    Text strBD;             // path of the data database
    dao::DatabaseRef dtbW;  // the data database, open from booCargarConfiguracion to Cerrar
    Text strConsulta;       // the table or stored query that holds the declarations
    bool booExclusivo = false;
    Text strFicConfiguracion;   // the personal-settings INI file
    ObjectRef objPresentacion;  // the host's callback object (iPresentacion)
    bool booHabilitarFormaPago = false;
    bool booHabilitarInternet = true;
    CollectionRef colCampos;         // clsCampoConsulta by strNombre, in ORDEN order
    CollectionRef colCombos;         // clsComboConsulta by strNombre, in ORDEN order
    CollectionRef colDeclaraciones;  // the rows of the list query last loaded
    CollectionRef colOrden;          // fields of colCampos in the sequence the list is sorted
    ObjectRef frmImpresora;
    ObjectRef frmSeleccion;
    ObjectRef objGestorMensajes;
    ObjectRef objArbolErrores;

    // --- Operations, in member order ---------------------------------------------------------
    void Cerrar();
    bool booCargarConfiguracion(const Text& p_strBDL);
    Text strSQL_SELECT();
    void CargarConfiguracionPersonal();
    void GuardarConfiguracionPersonal();
    bool booCargarDeclaraciones();
    bool booMostrarPantallaSeleccion();
    Text strListaOrdenacion();
    bool booComprobarCampoComun(const Text& p_strCampo, CollectionRef& p_colDeclaraciones);
    void MostrarFormularioImpresion();
    Variant booLlamarModuloImpresion(const Text& p_strComando);
    void booMostrarFichero(const Text& p_strFichero);
    Variant booActivarFormularioSeleccion();
    Text strNombreFicheroInternet(int16_t p_intEjercicio, const Text& p_strPeriodicidad, int16_t p_intNumeroPeriodo,
                                  int32_t p_lngNumDeclaraciones, const Text& p_strNif, const Text& p_strModelo,
                                  const Text& p_strRuta);

private:
    bool CargarCampos(dao::DatabaseRef& p_Dtb);
    bool CargarCombos(dao::DatabaseRef& p_Dtb);
    void CargarOrdenacionInicial();
    // Each gives "" after any failure; `ok` (when given) then becomes false.
    Text strListaCampos(const CollectionRef& p_colCampos, bool* ok = nullptr);
    Text strClausulaWhere(bool* ok = nullptr);

    // Whether the personal settings were restored (by the load or by the host); only then does
    // closing save them, so a manager that never read them cannot overwrite them.
    bool configuracionLeida_ = false;
};

using GestorRef = std::shared_ptr<clsGesPresentacion>;

// The manager behind a back reference (91 once it has ended or when none was set).
clsGesPresentacion& gestorDe(const WeakRef<clsGesPresentacion>& ref);

// The screen's mouse pointer shows the hourglass for the life of a scope, whatever happens in it.
struct RelojDeArena {
    static constexpr int kRelojArena = 11, kPunteroNormal = 0;
    RelojDeArena();
    ~RelojDeArena();
    RelojDeArena(const RelojDeArena&) = delete;
    RelojDeArena& operator=(const RelojDeArena&) = delete;
};

}  // namespace qm::outputs
