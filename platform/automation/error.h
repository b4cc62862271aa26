#pragma once
// Platform failures: an error number with its description, thrown as a C++ exception.

#include <cstdint>
#include <exception>
#include <string>

#include "platform/system/text.h"

namespace qm {

// Error numbers the platform raises (descriptions in errorDescription).
namespace err {
inline constexpr int32_t InvalidCall = 5;             // Argumento o llamada a procedimiento no válida
inline constexpr int32_t Overflow = 6;                // Desbordamiento
inline constexpr int32_t OutOfMemory = 7;             // Memoria insuficiente
inline constexpr int32_t SubscriptOutOfRange = 9;     // El subíndice está fuera del intervalo
inline constexpr int32_t DivisionByZero = 11;         // División por cero
inline constexpr int32_t TypeMismatch = 13;           // No coinciden los tipos
inline constexpr int32_t FileNotFound = 53;           // No se ha encontrado el archivo
inline constexpr int32_t FileAlreadyOpen = 55;        // El archivo ya está abierto
inline constexpr int32_t BadFileMode = 54;            // Modo de archivo incorrecto
inline constexpr int32_t DiskFull = 61;               // Disco lleno
inline constexpr int32_t BadFileName = 52;            // Nombre o número de archivo incorrecto
inline constexpr int32_t PermissionDenied = 70;       // Permiso denegado
inline constexpr int32_t PathFileAccess = 75;         // Error de acceso a la ruta o el archivo
inline constexpr int32_t PathNotFound = 76;           // No se ha encontrado la ruta de acceso
inline constexpr int32_t ObjectNotSet = 91;           // Variable de tipo objeto o ... no está establecida
inline constexpr int32_t InvalidUseOfNull = 94;       // Uso no válido de Null
inline constexpr int32_t CannotCreateObject = 429;    // El componente ActiveX no puede crear el objeto
inline constexpr int32_t NoSuchMember = 438;          // El objeto no admite esta propiedad o método
inline constexpr int32_t ArgumentNotOptional = 449;   // Argumento no opcional
inline constexpr int32_t WrongArgumentCount = 450;    // Número de argumentos incorrecto ...
inline constexpr int32_t DuplicateKey = 457;          // Esta clave ya está asociada a un elemento ...
inline constexpr int32_t InvalidPropertyValue = 380;  // El valor de la propiedad no es válido
inline constexpr int32_t InvalidPropertyIndex = 381;  // Índice de matriz de propiedades no válido
inline constexpr int32_t NoDefaultPrinter = 482;      // Error de impresora
// Windows and controls.
inline constexpr int32_t NoSuchArrayElement = 340;  // El elemento de la matriz de controles no existe
inline constexpr int32_t NotAnArray = 343;          // El objeto no es una matriz
inline constexpr int32_t AlreadyLoaded = 360;       // El objeto ya está cargado
inline constexpr int32_t DesignControl = 362;       // No se pueden descargar controles creados en diseño
inline constexpr int32_t ObjectUnloaded = 364;      // El objeto se ha descargado
inline constexpr int32_t NotAtRunTime = 382;        // No se admite establecer esta propiedad en ejecución
inline constexpr int32_t ReadOnlyProperty = 383;    // La propiedad es de sólo lectura
inline constexpr int32_t NotWhileMaximized = 384;   // No se puede mover ni cambiar el tamaño ...
inline constexpr int32_t AlreadyShown = 400;        // El formulario ya se muestra; no se puede mostrar modal
inline constexpr int32_t ModalShown = 401;          // No se puede mostrar un formulario no modal ...
inline constexpr int32_t NoSuchControl = 730;       // No se ha encontrado el control
inline constexpr int32_t InvalidPicture = 481;      // Imagen no válida
// Grids.
inline constexpr int32_t InvalidRowValue = 30009;  // Valor de Row no válido
inline constexpr int32_t InvalidColValue = 30010;  // Valor de Col no válido
inline constexpr int32_t LastNonFixedRow = 30015;  // No se puede quitar la última fila no fija
// Tree views and image lists.
inline constexpr int32_t IndexOutOfBounds = 35600;   // Índice fuera de los límites
inline constexpr int32_t ElementNotFound = 35601;    // No se encontró el elemento
inline constexpr int32_t KeyNotUnique = 35602;       // La clave no es única en la colección
inline constexpr int32_t InvalidKey = 35603;         // Clave no válida
inline constexpr int32_t ItemDeleted = 35605;        // El elemento se ha eliminado
inline constexpr int32_t ImageListNotBound = 35613;  // Debe asociarse una lista de imágenes ...
}  // namespace err

// The platform's Spanish description of an error number; "Error definido por la aplicación o
// por el objeto" for numbers it does not know.
Text errorDescription(int32_t number);

class AutomationError : public std::exception {
public:
    explicit AutomationError(int32_t number);
    AutomationError(int32_t number, Text description, Text source = {});

    int32_t number() const noexcept { return number_; }
    const Text& description() const noexcept { return description_; }
    const Text& source() const noexcept { return source_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    int32_t number_;
    Text description_;
    Text source_;
    std::string what_;
};

[[noreturn]] void raise(int32_t number);
[[noreturn]] void raise(int32_t number, Text description);

// The number and description of any exception caught while a step ran: an AutomationError as
// it is, std::bad_alloc as error 7, anything else as error 5 with its message.
struct FailureInfo {
    int32_t number;
    Text description;
};
FailureInfo describeCurrentException() noexcept;

}  // namespace qm
