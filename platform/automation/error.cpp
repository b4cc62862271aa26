/*
 * Turns error numbers into exceptions carrying a Spanish description, and turns caught exceptions
 * back into a number and a text. Both raise functions throw AutomationError, which fills in the
 * standard description when the caller gives none. At the other end, describeCurrentException maps
 * whatever was thrown, including C++ exceptions from elsewhere, to the same number and text pair.
 */
#include "platform/automation/error.h"

#include <new>
#include <unordered_map>

#include "platform/system/codepage.h"

namespace qm {

Text errorDescription(int32_t number) {
    // Built once, on the first call, and constant from then on, so later calls just read it. The
    // values point to string literals, which live as long as the program; a new number in the err
    // namespace needs an entry here or it gets the general text.
    static const std::unordered_map<int32_t, const wchar_t*> kTexts = {
        {3, L"Return sin GoSub"},
        {5, L"Argumento o llamada a procedimiento no válida"},
        {6, L"Desbordamiento"},
        {7, L"Memoria insuficiente"},
        {9, L"El subíndice está fuera del intervalo"},
        {11, L"División por cero"},
        {13, L"No coinciden los tipos"},
        {52, L"Nombre o número de archivo incorrecto"},
        {53, L"No se ha encontrado el archivo"},
        {54, L"Modo de archivo incorrecto"},
        {55, L"El archivo ya está abierto"},
        {57, L"Error de E/S en el dispositivo"},
        {58, L"El archivo ya existe"},
        {61, L"Disco lleno"},
        {62, L"La entrada sobrepasa el final del archivo"},
        {70, L"Permiso denegado"},
        {75, L"Error de acceso a la ruta o el archivo"},
        {76, L"No se ha encontrado la ruta de acceso"},
        {91, L"Variable de tipo objeto o la variable de bloque With no está establecida"},
        {94, L"Uso no válido de Null"},
        {340, L"El elemento de la matriz de controles no existe"},
        {343, L"El objeto no es una matriz"},
        {360, L"El objeto ya está cargado"},
        {362, L"No se pueden descargar controles creados en tiempo de diseño"},
        {364, L"El objeto se ha descargado"},
        {380, L"El valor de la propiedad no es válido"},
        {381, L"Índice de matriz de propiedades no válido"},
        {382, L"No se admite establecer esta propiedad en tiempo de ejecución"},
        {383, L"La propiedad es de sólo lectura"},
        {384, L"No se puede mover ni cambiar el tamaño de un formulario mientras está minimizado o maximizado"},
        {400, L"El formulario ya se está mostrando; no se puede mostrar como modal"},
        {401, L"No se puede mostrar un formulario no modal cuando hay un formulario modal mostrado"},
        {429, L"El componente ActiveX no puede crear el objeto"},
        {438, L"El objeto no admite esta propiedad o método"},
        {449, L"Argumento no opcional"},
        {450, L"Número de argumentos incorrecto o asignación de propiedad no válida"},
        {457, L"Esta clave ya está asociada a un elemento de esta colección"},
        {481, L"Imagen no válida"},
        {482, L"Error de impresora"},
        {730, L"No se ha encontrado el control"},
        {30009, L"Valor de Row no válido"},
        {30010, L"Valor de Col no válido"},
        {30015, L"No se puede quitar la última fila no fija"},
        {35600, L"Índice fuera de los límites"},
        {35601, L"No se encontró el elemento"},
        {35602, L"La clave no es única en la colección"},
        {35603, L"Clave no válida"},
        {35605, L"El elemento se ha eliminado"},
        {35613, L"Debe asociarse una lista de imágenes antes de usar sus imágenes"},
    };
    // find leaves unknown numbers to the fallback below; 10, for example, has no entry and gets
    // the general text.
    auto it = kTexts.find(number);
    if (it != kTexts.end()) return it->second;
    return L"Error definido por la aplicación o por el objeto";
}

// Delegates to the full constructor, leaving the source empty.
AutomationError::AutomationError(int32_t number) : AutomationError(number, errorDescription(number)) {}

AutomationError::AutomationError(int32_t number, Text description, Text source)
    : number_(number), description_(std::move(description)), source_(std::move(source)) {
    // Reads the member description_, as the parameter has already been moved from. The message is
    // built here, for example "6: Desbordamiento", because what() is noexcept and returns a
    // pointer that must stay valid as long as the exception does.
    what_ = std::to_string(number_) + ": " + codepage::toUtf8(description_);
}

void raise(int32_t number) { throw AutomationError(number); }

// For failures that need a more specific text than the standard one; the number still decides how
// callers tell errors apart.
void raise(int32_t number, Text description) { throw AutomationError(number, std::move(description)); }

// Call it from inside a catch block: the bare throw rethrows the exception being handled, and with
// none active it ends the program through std::terminate. The handlers go from specific to
// general; std::exception placed first would also take AutomationError and bad_alloc, and their
// numbers would be lost as 5. The source of an AutomationError is not carried over.
FailureInfo describeCurrentException() noexcept {
    try {
        throw;
    } catch (const AutomationError& e) { return {e.number(), e.description()}; } catch (const std::bad_alloc&) {
        return {err::OutOfMemory, errorDescription(err::OutOfMemory)};
    } catch (const std::exception& e) { return {err::InvalidCall, codepage::fromUtf8(e.what())}; } catch (...) {
        // Reached by thrown values not derived from std::exception, such as an int; they have no
        // message, so the standard text of error 5 is used.
        return {err::InvalidCall, errorDescription(err::InvalidCall)};
    }
}

}  // namespace qm
