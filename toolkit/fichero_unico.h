#pragma once
// clsFicheroUnico: finds, in a folder, the first name prefix + zero-padded code + extension that
// it can open for itself with an exclusive lock, and holds that file open, so reserved against
// every other object and process, until booCerrar, booBorrar or the object's release (which
// deletes it). Shows no box: a fault ends the operation quietly.

#include <cstdint>
#include <memory>

#include "platform/automation/object.h"
#include "platform/platform.h"

namespace qm::toolkit {

class clsFicheroUnico : public Dispatchable<clsFicheroUnico> {
public:
    static constexpr const wchar_t* kClassName = L"clsFicheroUnico";
    static void describe(Members<clsFicheroUnico>& m);

    clsFicheroUnico() = default;
    ~clsFicheroUnico() override { booBorrar(); }
    clsFicheroUnico(const clsFicheroUnico&) = delete;
    clsFicheroUnico& operator=(const clsFicheroUnico&) = delete;

    // Public fields, stored without checks: intLongitud is the length of the name without its
    // extension, prefix included.
    Text strPrefijo;
    int16_t intLongitud = 0;

    bool booAbierto() const noexcept { return static_cast<bool>(fichero_); }
    // ".txt" from "txt" or ".txt"; a blank text, "." and a text with a second "." after its
    // leading one (".tar.gz") are ignored.
    void strFileExt(const Text& p_strFileExt);
    const Text& strFileExt() const noexcept { return strFileExt_; }
    // A blank folder is ignored; any other is stored trimmed, ending in "/".
    void strPath(const Text& p_strPath);
    const Text& strPath() const noexcept { return strPath_; }
    const Text& strFileName() const noexcept { return strFileName_; }
    const Text& strCodigo() const noexcept { return strCodigo_; }

    // Applies the arguments given, then opens the first free name from the starting code on and
    // returns its full name; "" when a file is already open, the settings cannot make a name, or
    // no name can be had.
    Text strCrear(const Variant& p_strPath = Variant::missing(), const Variant& p_strPrefijo = Variant::missing(),
                  const Variant& p_intLongitud = Variant::missing(), const Variant& p_strFileExt = Variant::missing(),
                  const Variant& p_intCodigoInicio = Variant::missing()) noexcept;
    // Closes the open file; its names remain. True when a file was open.
    bool booCerrar() noexcept;
    // Closes the file and deletes the last file opened (in the folder it was opened in), unless
    // another opener holds it by then. True when a file was deleted.
    bool booBorrar() noexcept;

private:
    Text strPath_;
    Text strFileExt_;
    Text strFileName_;
    Text strCodigo_;
    std::unique_ptr<File> fichero_;
    Text abierto_;  // the full name of the last file opened, until it is deleted
};

}  // namespace qm::toolkit
