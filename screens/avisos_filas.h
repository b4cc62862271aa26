#pragma once
// The failures of one loop over the rows of a list, each kind shown once: a failure that every
// row meets (a screen interface or a grid member that is missing) gives one box, not one per row,
// and the loop goes on with the rest of the row and the next rows. Include after common/failure.h.

#include <utility>
#include <vector>

#include "common/failure.h"

namespace qm::screens {
namespace {

class AvisosDeFilas {
public:
    explicit AvisosDeFilas(TextView titulo) : titulo_(titulo) {}

    // Runs one step of a row; on failure shows it under the title unless a failure of the same
    // number and description was shown before, and returns false.
    template <class F>
    bool paso(F&& cuerpo) {
        try {
            std::forward<F>(cuerpo)();
            return true;
        } catch (...) {
            FailureInfo fallo = describeCurrentException();
            for (const FailureInfo& visto : vistos_)
                if (visto.number == fallo.number && visto.description == fallo.description) return false;
            box(fallo.description, ui::mb::Information, titulo_);
            vistos_.push_back(std::move(fallo));
            return false;
        }
    }

private:
    TextView titulo_;
    std::vector<FailureInfo> vistos_;
};

}  // namespace
}  // namespace qm::screens
