/*
 * Each factory builds one signature case, and requirementSummary turns a status into short text.
 * The two cases that carry a requirement give back that text, and the other two give a fixed word.
 */
#include "pelmkit/core/permissions/PelmCodeSignatureStatus.h"

namespace pelm {

PelmCodeSignatureStatus PelmCodeSignatureStatus::stableCertificate(std::string requirement) {
    return {Case::stableCertificate, std::move(requirement)};
}

PelmCodeSignatureStatus PelmCodeSignatureStatus::adHocCDHash(std::string requirement) {
    return {Case::adHocCDHash, std::move(requirement)};
}

PelmCodeSignatureStatus PelmCodeSignatureStatus::unsignedCode() {
    return {Case::unsignedCode, {}};
}

PelmCodeSignatureStatus PelmCodeSignatureStatus::unknown() {
    return {Case::unknown, {}};
}

std::string PelmCodeSignatureStatus::requirementSummary() const {
    switch (case_) {
        case Case::stableCertificate:
        case Case::adHocCDHash:
            return requirement_;
        case Case::unsignedCode:
            return "unsigned";
        case Case::unknown:
            return "unknown";
    }
    // Reached only when case_ holds a value outside the four enumerators, because the switch
    // returns for each of them.
    return "unknown";
}

}  // namespace pelm
