#pragma once
// clsFicheroTemporal: a temporary file name asked of the platform in a folder (the temporary
// folder unless one is given), a file that can be emptied again and deleted. Releasing the object
// leaves the file where it is. Shows no box: a fault ends the operation quietly.

#include "platform/automation/object.h"

namespace qm::toolkit {

class clsFicheroTemporal : public Dispatchable<clsFicheroTemporal> {
public:
    static constexpr const wchar_t* kClassName = L"clsFicheroTemporal";
    static void describe(Members<clsFicheroTemporal>& m);

    // Deletes the file of the name held (a failed deletion is passed over) and drops the name.
    void Borrar() noexcept;
    bool booCreado() const noexcept { return booCreado_; }
    // Empties the file of the name held, creating it when it is missing; False when no name is
    // held or the file cannot be opened.
    bool booReCrear() noexcept;
    // Makes a new name and, with index 0, its file, empty: prefix "_$$" and index 0 unless given,
    // in strPath, which when blank takes p_strPath or else the temporary folder. Any name held
    // before is dropped (its file stays). "" and no name held when none can be made.
    Text strCrear(const Variant& p_strPath = Variant::missing(), const Variant& p_strPrefijo = Variant::missing(),
                  const Variant& p_intIndice = Variant::missing()) noexcept;
    const Text& strNF_Temporal() const noexcept { return strNF_Temporal_; }
    const Text& strPath() const noexcept { return strPath_; }
    void strPath(const Text& p_strPath) { strPath_ = p_strPath; }

private:
    Text strPath_;
    Text strNF_Temporal_;
    bool booCreado_ = false;
};

}  // namespace qm::toolkit
