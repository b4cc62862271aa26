// Sample host: creates the system's classes by name, as a host program does.
#include <cstdio>
#include <string>

#include "platform/automation/registry.h"
#include "platform/system/codepage.h"

int main() {
    // One public class of each deliverable.
    const wchar_t* classes[] = {
        L"QM47_Entities.clsgestorObjetos", L"QM47_Storage.clsInterfazAlmacDAO36", L"QM47_Statements.clsGestorConexSQL",
        L"QM47_Notices.clsGestorMensajes", L"QM47_Screens.clsGestorPantallas",    L"QM47_Outputs.clsGesPresentacion",
        L"QM47_Layouts.clsProcesadorFicheros", L"QM47_Toolkit.clsColeccion",
    };
    int created = 0;
    for (const wchar_t* progId : classes) {
        std::string name = qm::codepage::toUtf8(progId);
        try {
            qm::ObjectRef o = qm::CreateObject(progId);
            std::printf("created %s (%s)\n", name.c_str(), qm::codepage::toUtf8(o->typeName()).c_str());
            ++created;
        } catch (const qm::AutomationError& e) {
            std::printf("not yet available: %s (error %d: %s)\n", name.c_str(), e.number(),
                        qm::codepage::toUtf8(e.description()).c_str());
        }
    }
    std::printf("%d of %zu classes created\n", created, std::size(classes));
    return 0;
}
