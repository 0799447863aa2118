/*
 * Supplies the default whole-domain read and a helper that keeps only the values. The read issues
 * one single-key read per request and turns any thrown failure into a not-read entry.
 */
#include "dovrel/core/engine/DefaultsExecuting.h"

#include "dovrel/core/engine/DefaultsCommandLine.h"
#include "dovrel/core/engine/DefaultsFailureText.h"

#include <exception>

namespace dovrel {

std::map<std::string, TweakValue> valuesOf(const DefaultsDomainValues& results) {
    std::map<std::string, TweakValue> values;
    for (const auto& [key, result] : results) {
        // Every entry is copied, since the source map has unique keys. A not-read entry adds its
        // unset placeholder.
        values.emplace(key, result.value);
    }
    return values;
}

DefaultsDomainValues DefaultsExecuting::performReadDomain(
    const std::string& domain, const std::vector<DefaultsKeyRequest>& keys,
    bool useCurrentHost) const {
    DefaultsDomainValues results;
    for (const auto& request : keys) {
        DefaultsReadResult result;
        try {
            result = read(domain, request.key, request.expectedType, useCurrentHost);
        } catch (const DefaultsExecutorError& error) {
            result = DefaultsReadResult::notRead(error);
        } catch (const std::exception& error) {
            result = DefaultsReadResult::notRead(DefaultsFailureText::unrunnableCommand(
                DefaultsCommandLine::commandText("read", domain, request.key, useCurrentHost),
                error));
        }
        // When a key is requested twice, the later result replaces the earlier one.
        results.insert_or_assign(request.key, std::move(result));
    }
    return results;
}

}  // namespace dovrel
