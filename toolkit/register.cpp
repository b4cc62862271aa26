// Registration entry point of QM47_Toolkit: makes its public classes creatable by name.
#include <memory>

#include "platform/automation/registry.h"
#include "toolkit/col_propiedades.h"
#include "toolkit/coleccion.h"
#include "toolkit/fichero_temporal.h"
#include "toolkit/fichero_unico.h"
#include "toolkit/general.h"
#include "toolkit/observador.h"
#include "toolkit/texto_idioma.h"
#include "toolkit/val_banco.h"
#include "toolkit/val_fecha.h"
#include "toolkit/val_nif.h"
#include "toolkit/val_num_fijo.h"
#include "toolkit/val_numero.h"

namespace {
template <class T>
void registrar() {
    qm::RegisterClass(L"QM47_Toolkit", T::kClassName, [] { return std::make_shared<T>(); });
}
}  // namespace

extern "C" __attribute__((visibility("default"))) void qm47_register_classes() {
    using namespace qm::toolkit;
    // The global class: its members are reached through the one implicit instance of the process.
    qm::RegisterGlobalClass(L"QM47_Toolkit", General::kClassName, [] { return std::make_shared<General>(); });
    registrar<clsColeccion>();
    registrar<clsValNumero>();
    registrar<clsValNIF>();
    registrar<clsValFecha>();
    registrar<clsTextoIdioma>();
    registrar<clsColPropiedades>();
    registrar<clsValNumFijo>();
    registrar<iObserver>();
    registrar<iObservable>();
    registrar<clsValBanco>();
    registrar<clsFicheroTemporal>();
    registrar<clsFicheroUnico>();
}
