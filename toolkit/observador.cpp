/*
 * Publishes the members of the two do-nothing observer classes by name, in the order memberNames
 * lists them.
 */
#include "toolkit/observador.h"

namespace qm::toolkit {

void iObserver::describe(Members<iObserver>& m) {
    // The 16-bit 0 is the argument used when a caller by name passes none.
    m.method(L"obsUpdate", &iObserver::obsUpdate, {Variant(int16_t{0})});
}

void iObservable::describe(Members<iObservable>& m) {
    using O = iObservable;
    m.method(L"addObserver", &O::addObserver)
        .method(L"deleteObserver", &O::deleteObserver)
        .method(L"deleteObservers", &O::deleteObservers)
        .method(L"countObserver", &O::countObserver)
        .method(L"setChanged", &O::setChanged)
        .method(L"clearChanged", &O::clearChanged)
        .method(L"hasChanged", &O::hasChanged)
        .method(L"notifyObservers", &O::notifyObservers, {Variant(int16_t{0})});
}

}  // namespace qm::toolkit
