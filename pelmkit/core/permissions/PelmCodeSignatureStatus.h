#pragma once

#include <string>

namespace pelm {

// How an application's code signature looks to the privacy database: whether permissions
// granted to one build will still hold for the next.
class PelmCodeSignatureStatus {
  public:
    enum class Case { stableCertificate, adHocCDHash, unsignedCode, unknown };

    // The designated requirement rests on a certificate or on Apple's anchor.
    static PelmCodeSignatureStatus stableCertificate(std::string requirement);
    // The designated requirement pins the code's hash, which every rebuild changes.
    static PelmCodeSignatureStatus adHocCDHash(std::string requirement);
    static PelmCodeSignatureStatus unsignedCode();
    static PelmCodeSignatureStatus unknown();

    Case statusCase() const { return case_; }
    // The requirement text of the two cases that carry one; empty otherwise.
    const std::string& requirement() const { return requirement_; }

    bool isStableForTCC() const { return case_ == Case::stableCertificate; }
    // The requirement, or "unsigned" or "unknown".
    std::string requirementSummary() const;

    friend bool operator==(const PelmCodeSignatureStatus&,
                           const PelmCodeSignatureStatus&) = default;

  private:
    PelmCodeSignatureStatus(Case statusCase, std::string requirement)
        : case_(statusCase), requirement_(std::move(requirement)) {}
    Case case_;
    std::string requirement_;
};

}  // namespace pelm
