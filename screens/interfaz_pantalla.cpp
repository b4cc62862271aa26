#include "screens/interfaz_pantalla.h"

#include <optional>

#include "common/failure.h"
#include "common/text.h"
#include "conversions/from_text.h"
#include "conversions/to_text.h"
#include "entities/igestor_objetos.h"
#include "platform/automation/convert.h"
#include "screens/b_controles.h"
#include "screens/gestor_pantallas.h"

namespace qm::screens {

// strPantalla, Controles and GestorPantallas are not registered here; C++ code uses them directly.
void clsInterfazPantalla::describe(Members<clsInterfazPantalla>& m) {
    m.get(L"strKey", &clsInterfazPantalla::strKey)
        .method(L"strMEM_GRID", &clsInterfazPantalla::strMEM_GRID)
        .method(L"MEM_LIST", &clsInterfazPantalla::MEM_LIST)
        .method(L"booPAN_INI", &clsInterfazPantalla::booPAN_INI)
        .method(L"booMEM_PAN", &clsInterfazPantalla::booMEM_PAN)
        .method(L"booPAN_MEM", &clsInterfazPantalla::booPAN_MEM)
        .method(L"booObtenerControl", &clsInterfazPantalla::booObtenerControl);
}

// The null test must precede the cast: casting a null reference also gives null, which would then
// be raised as a type mismatch. The result shares ownership, so the manager stays alive while the
// caller holds it.
std::shared_ptr<entities::IGestorObjetos> gestorObjetosDe(const Variant& p_GestorObjetos) {
    const ObjectRef* o = p_GestorObjetos.getIf<ObjectRef>();
    if (!o) raise(err::TypeMismatch);
    if (!*o) raise(err::ObjectNotSet);
    auto gestor = std::dynamic_pointer_cast<entities::IGestorObjetos>(*o);
    if (!gestor) raise(err::TypeMismatch);
    return gestor;
}

// A text is read in place, and another value is first converted into copia, declared outside the
// if because t may point to it until the end. Blanks give 0 and "-1" gives -1.
int32_t lngIndice(const Variant& p_varIndice) {
    Text copia;
    const Text* t = p_varIndice.getIf<Text>();
    if (!t) {
        copia = CStr(p_varIndice);
        t = &copia;
    }
    if (t->find_first_not_of(L' ') == Text::npos) return 0;
    return roundToLong(Val(*t));
}

// The success flag is dropped here: a row whose value cannot be fetched leaves an empty cell in
// the line.
Text clsInterfazPantalla::strMEM_GRID(const Variant& p_Valores, const Variant& p_GestorObjetos,
                                      const Variant& p_GestorPantallas, const Text& p_strIdioma) {
    Text linea;
    booTransferencia(Variant(), p_Valores, p_GestorObjetos, Destino::MEM_GRID, linea, p_strIdioma, Variant());
    return linea;
}

// The texts go to p_colValoresListado; linea only satisfies the engine's signature and stays
// empty.
void clsInterfazPantalla::MEM_LIST(const Variant& p_Valores, const Variant& p_GestorObjetos,
                                   const Variant& p_GestorPantallas, const Text& p_strIdioma,
                                   const Variant& p_colValoresListado) {
    Text linea;
    booTransferencia(Variant(), p_Valores, p_GestorObjetos, Destino::MEM_LIST, linea, p_strIdioma, p_colValoresListado);
}

// Setting controls up needs no values, so an empty collection is passed and the engine does not
// read it.
bool clsInterfazPantalla::booPAN_INI(const Variant& p_Form, const Variant& p_GestorObjetos, const Text& p_strIdioma) {
    Text linea;
    return booTransferencia(p_Form, Variant(Collection::create()), p_GestorObjetos, Destino::Inicializar, linea,
                            p_strIdioma, Variant());
}

bool clsInterfazPantalla::booMEM_PAN(const Variant& p_Form, const Variant& p_Valores, const Variant& p_GestorObjetos,
                                     const Text& p_strIdioma) {
    Text linea;
    return booTransferencia(p_Form, p_Valores, p_GestorObjetos, Destino::MEM_PAN, linea, p_strIdioma, Variant());
}

// p_Valores is the target here: the values read from the controls are assigned into the instances
// it holds.
bool clsInterfazPantalla::booPAN_MEM(const Variant& p_Form, const Variant& p_Valores, const Variant& p_GestorObjetos,
                                     const Text& p_strIdioma) {
    Text linea;
    return booTransferencia(p_Form, p_Valores, p_GestorObjetos, Destino::PAN_MEM, linea, p_strIdioma, Variant());
}

// p_Control is set only on success. A missing row or another raised error is reported under this
// title and gives false.
bool clsInterfazPantalla::booObtenerControl(const Variant& p_Form, const Text& p_strObjeto, const Text& p_StrPropiedad,
                                            Variant& p_Control) {
    return guard(L"Obtener Control", false, [&] {
        CollectionRef fila = asCollection(
            collectionOf(Controles).at(clsGestorPantallas::claveCampoInterfaz(p_strObjeto, p_StrPropiedad)));
        const ObjectRef* form = p_Form.getIf<ObjectRef>();
        ObjectRef control;
        // Places 4, 5 and 6 of the row are control, index and control type, counted from 1. A
        // p_Form that holds no object is passed on as an empty reference.
        if (!booControl_Asignar(form ? *form : ObjectRef(), CStr(fila->at(4)), lngIndice(fila->at(5)),
                                CStr(fila->at(6)), control))
            return false;
        p_Control = Variant(control);
        return true;
    });
}

namespace {

// A row's display format: the loaded format it names (or the defaults), with the length,
// decimals and maximum digits the row derives from the property.
const DatosFormato kFormatoPorDefecto{};

// Length and decimals are copied out of the loaded format because a row may fill them in. The
// format itself is shared with the manager and const, so one row's figures cannot leak into
// another's.
struct FormatoFila {
    std::shared_ptr<const clsFormato> cargado;
    int32_t lngLongitud = 0, lngDecimales = 0, lngNumeroMaximoDigitos = 0;

    void cargar(std::shared_ptr<const clsFormato> f) {
        cargado = std::move(f);
        lngLongitud = cargado->lngLongitud;
        lngDecimales = cargado->lngDecimales;
    }
    // Flags and the generic name are read with the arrow, from the loaded format or the defaults;
    // the row's own figures are read with the dot.
    const DatosFormato* operator->() const { return cargado ? cargado.get() : &kFormatoPorDefecto; }
};

// The value of a failure that a step reported before the rows (the entity manager or the
// values given), raised again where a row needs them.
struct Pendiente {
    std::optional<FailureInfo> fallo;
    // Does nothing when the earlier step succeeded, so it can be called before each use.
    void lanzar() const {
        if (fallo) raise(fallo->number, fallo->description);
    }
};

}  // namespace

const std::vector<clsInterfazPantalla::FilaControl>& clsInterfazPantalla::filas() {
    const Collection& controles = collectionOf(Controles);
    if (Controles == filasDe_ && controles.Count() == cuantasFilas_) return filas_;
    filas_.clear();
    filasDe_ = nullptr;
    filas_.reserve(static_cast<std::size_t>(controles.Count()));
    for (const Variant& v : controles) {
        FilaControl& f = filas_.emplace_back();
        try {
            const CollectionRef fila = asCollection(v);
            f.objeto = CStr(fila->at(2));
            f.propiedad = CStr(fila->at(3));
            f.control = CStr(fila->at(4));
            f.indice = lngIndice(fila->at(5));
            f.tipo = CStr(fila->at(6));
            f.clase = tipoControl(f.tipo);
            f.formato = CStr(fila->at(7));
            f.alineacion = CStr(fila->at(8));
        } catch (...) { f.fallo = describeCurrentException(); }
    }
    filasDe_ = Controles;
    cuantasFilas_ = controles.Count();
    return filas_;
}

bool clsInterfazPantalla::booTransferencia(const Variant& p_Form, const Variant& p_Valores,
                                           const Variant& p_GestorObjetos, Destino p_intDestino, Text& p_strLineaGrid,
                                           const Text& p_strIdioma, const Variant& p_colValoresListado) {
    bool fallo = false;
    p_strLineaGrid.clear();
    const bool hecha = step(L"Transferencia", [&] {
        const bool conControles = p_intDestino == Destino::Inicializar || p_intDestino == Destino::MEM_PAN ||
            p_intDestino == Destino::PAN_MEM;
        const ObjectRef* formulario = p_Form.getIf<ObjectRef>();
        const ObjectRef form = formulario ? *formulario : ObjectRef();
        ui::Form* formDirecto = conControles ? formularioDirecto(form) : nullptr;

        // What every row needs, taken once: a failure here is met, and shown, by each row.
        std::shared_ptr<entities::IGestorObjetos> gestor;
        Pendiente sinGestor, sinValores;
        try {
            gestor = gestorObjetosDe(p_GestorObjetos);
        } catch (...) { sinGestor.fallo = describeCurrentException(); }
        CollectionRef valores;
        if (p_intDestino != Destino::Inicializar) {
            try {
                valores = asCollection(p_Valores);
            } catch (...) { sinValores.fallo = describeCurrentException(); }
        }
        auto manager = [&]() -> entities::IGestorObjetos& {
            sinGestor.lanzar();
            return *gestor;
        };
        // The instance of an entity; the one last taken is given again while the values hold
        // that very object under the name, without checking its class again.
        CollectionRef ultimaInstancia;
        auto instancia = [&](const Text& objeto) -> const CollectionRef& {
            sinValores.lanzar();
            const Variant& v = valores->at(objeto);
            const ObjectRef* o = v.getIf<ObjectRef>();
            if (!ultimaInstancia || !o || o->get() != static_cast<const Object*>(ultimaInstancia.get()))
                ultimaInstancia = asCollection(v);
            return ultimaInstancia;
        };
        const std::shared_ptr<clsGestorPantallas> pantallas = GestorPantallas.lock();

        const std::vector<FilaControl>& plan = filas();
        for (std::size_t posicion = 0; posicion < plan.size(); ++posicion) {
            const FilaControl& fila = plan[posicion];
            Text texto;
            bool falloFila = false;
            // A step that fails is shown and marks the row and the transfer failed; the row goes
            // on with its next step.
            auto pasoFila = [&](auto&& cuerpo) {
                if (step(L"Transferencia", cuerpo)) return true;
                falloFila = fallo = true;
                return false;
            };
            const bool filaLeida = pasoFila([&] {
                if (fila.fallo) raise(fila.fallo->number, fila.fallo->description);
            });

            if (filaLeida) {
                const Text &objeto = fila.objeto, &propiedad = fila.propiedad, &control = fila.control,
                           &tipo = fila.tipo, &formato = fila.formato, &alineacion = fila.alineacion;
                const int32_t indice = fila.indice;
                // A fresh format for the row: the loaded one named by the row, completed from the
                // property's decimals and length.
                FormatoFila f;
                if (!formato.empty()) {
                    pasoFila([&] {
                        if (!pantallas) raise(err::ObjectNotSet);
                        // CopiarFormato's own report (an empty title); the row goes on with the
                        // default format.
                        step(L"", [&] {
                            fila.formatoVisto = pantallas->formatoCargado(formato, fila.formatoVisto);
                            f.cargar(fila.formatoVisto);
                        });
                    });
                    pasoFila([&] {
                        const Text& generico = f->strFormatoGenerico;
                        if (f.lngDecimales == 0) f.lngDecimales = manager().intDecimales(objeto, propiedad);
                        if (f.lngLongitud == 0)
                            f.lngLongitud = manager().lngNumero(objeto, propiedad) +
                                (generico == L"NUMERO" && f.lngDecimales >= 1 ? 1 : 0);
                        f.lngNumeroMaximoDigitos = generico == L"NUMERO" || generico == L"IMPORTE"
                            ? manager().lngNumero(objeto, propiedad)
                            : 0;
                    });
                } else {
                    pasoFila([&] {
                        f.lngLongitud = manager().lngNumero(objeto, propiedad);
                        f.lngDecimales = manager().intDecimales(objeto, propiedad);
                    });
                }

                ObjectRef ctl;
                if (conControles &&
                    !booControl_Asignar(form, formDirecto, control, indice, tipo, ctl, &fila.controlVisto)) {
                    // Reported by the adapter; the row is skipped.
                    falloFila = fallo = true;
                } else if (p_intDestino == Destino::Inicializar) {
                    Text ayuda;
                    pasoFila([&] { ayuda = manager().strDescripcion(objeto, propiedad, p_strIdioma); });
                    InicializarControl_Extendida(
                        ctl, tipo, alineacion, f->strFormatoGenerico, f->booSigno, f->booMayusculas, f.lngLongitud,
                        ayuda, f.lngDecimales, f.lngNumeroMaximoDigitos, f->booCualquierCaracter, f->booAlfabeticos,
                        f->booDigitos, f->booEspacios, f->strOtrosCaracteres, f->strProhibidos);
                } else if (p_intDestino == Destino::PAN_MEM) {
                    Text leido = Control_RecuperarValor(ctl, fila.clase, tipo);
                    Text tipoMemoria;
                    if (pasoFila([&] { tipoMemoria = manager().strTipoMemoria(objeto, propiedad); })) {
                        Variant valor = conv::varPAN_MEM(leido, tipoMemoria, f.lngLongitud, f.lngDecimales,
                                                         f->strFormatoGenerico, f->booPuntoComa, f->booSigno);
                        if (valor.isEmpty()) {
                            // The conversion has said why it could form no value: the instance
                            // keeps the one it had, and the transfer is not a success.
                            falloFila = fallo = true;
                        } else {
                            pasoFila([&] { manager().AsignarValor(objeto, propiedad, valor, instancia(objeto)); });
                        }
                    }
                } else {
                    CollectionRef valoresObjeto;
                    const Variant* valor = nullptr;
                    if (pasoFila([&] {
                            valoresObjeto = instancia(objeto);
                            valor = &valoresObjeto->at(propiedad);
                        }))
                        texto = conv::strMEM_PAN(*valor, f.lngLongitud, f.lngDecimales, f->booMostrarCero,
                                                 f->strFormatoGenerico == L"CODIGO", f->booSeparadoresMiles,
                                                 f->strFormatoGenerico, f->booCerosIZQ, f->booCerosDER ? -1 : 0);
                    if (p_intDestino == Destino::MEM_PAN && !falloFila) {
                        Control_AsignarValor(ctl, fila.clase, tipo, std::move(texto));
                        texto.clear();
                    }
                }
            }

            // Every row has its cell or entry, a failed one too, so the cells stay aligned.
            if (p_intDestino == Destino::MEM_GRID) {
                if (posicion > 0) p_strLineaGrid += L'\t';
                p_strLineaGrid += texto;
            } else if (p_intDestino == Destino::MEM_LIST && !p_colValoresListado.isNothing() &&
                       !p_colValoresListado.isEmpty() && !p_colValoresListado.isMissing()) {
                pasoFila([&] { asCollection(p_colValoresListado)->add(Variant(texto)); });
            }
        }
    });
    return hecha && !fallo;
}

}  // namespace qm::screens
