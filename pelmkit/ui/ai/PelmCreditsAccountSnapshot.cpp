/*
 * Reads the account store's state into a snapshot with one call to of, so the presenters work on
 * fixed values. availableCredits and balanceText derive the shown balance from the snapshot's
 * profile.
 */
#include "pelmkit/ui/ai/PelmCreditsAccountSnapshot.h"

#include "pelmkit/core/credits/PelmCreditsAccountStore.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/ui/ai/PelmCreditsUIFormatter.h"

namespace pelm {

PelmCreditsAccountSnapshot PelmCreditsAccountSnapshot::of(const PelmCreditsAccountStore& store) {
    PelmCreditsAccountSnapshot snapshot;
    snapshot.isSignedIn = store.isSignedIn();
    snapshot.profile = store.profile();
    snapshot.isRefreshing = store.isRefreshing();
    snapshot.isSigningIn = store.isSigningIn();
    snapshot.isSavingBudget = store.isSavingBudget();
    snapshot.pendingConnectURL = store.pendingConnectURL();
    snapshot.pendingDeviceSignIn = store.pendingDeviceSignIn();
    snapshot.lastError = store.lastError();
    snapshot.currentAppName = store.currentAppName();
    snapshot.currentAppBudget = store.currentAppBudget();
    snapshot.budgetWarnings = store.budgetWarnings();
    snapshot.healthStatus = store.healthStatus();
    return snapshot;
}

double PelmCreditsAccountSnapshot::availableCredits() const {
    // Without a profile the balance reads 0, which balanceText turns into "0 cr" in English.
    return profile ? profile->creditsAvailable() : 0;
}

std::string PelmCreditsAccountSnapshot::balanceText(PelmLanguage language) const {
    // The unit word is appended after the number is formatted, so it follows only the language
    // choice.
    return PelmCreditsUIFormatter::formatCredits(availableCredits(), language) + " " +
           pelmText("cr", "kr", std::nullopt, language);
}

}  // namespace pelm
