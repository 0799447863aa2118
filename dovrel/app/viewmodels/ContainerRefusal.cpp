/*
 * Turns a failure into the refused container domain by rethrowing it and matching only a
 * DefaultsExecutorError whose case is containerPermissionDenied.
 */
#include "dovrel/app/viewmodels/ContainerRefusal.h"

#include "dovrel/core/engine/DefaultsExecutorError.h"

namespace dovrel {

std::optional<std::string> refusedContainerDomain(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const DefaultsExecutorError& refusal) {
        if (refusal.errorCase() == DefaultsExecutorError::Case::containerPermissionDenied) {
            return refusal.domain();
        }
    } catch (...) {
    }
    // Any other exception type or error case ends up here.
    return std::nullopt;
}

}  // namespace dovrel
