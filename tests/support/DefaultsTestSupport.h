#pragma once

// What the tests of the executors and of the engine over them share: short names for values and
// read results, time-outs a loaded test machine never reaches, and the error a call threw.
// `using namespace test_support::defaults_testing;` inside a test file's own namespace.

#include "dovrel/core/engine/DefaultsExecuting.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/engine/SystemDefaultsExecutor.h"
#include "dovrel/core/models/TweakValue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

namespace test_support::defaults_testing {

inline dovrel::TweakValue B(bool v) {
    return dovrel::TweakValue::makeBool(v);
}
inline dovrel::TweakValue I(std::int64_t v) {
    return dovrel::TweakValue::makeInt(v);
}
inline dovrel::TweakValue F(double v) {
    return dovrel::TweakValue::makeFloat(v);
}
inline dovrel::TweakValue S(std::string v) {
    return dovrel::TweakValue::makeString(std::move(v));
}
inline dovrel::TweakValue U() {
    return dovrel::TweakValue::makeUnset();
}

inline dovrel::DefaultsReadResult Read(dovrel::TweakValue v) {
    return dovrel::DefaultsReadResult::read(std::move(v));
}
inline const dovrel::DefaultsReadResult NotRead = dovrel::DefaultsReadResult::notRead();

// Every time-out at 30 s; a test of a time-out sets its own.
inline dovrel::SystemDefaultsTimeouts generousTimeouts() {
    using namespace std::chrono_literals;
    dovrel::SystemDefaultsTimeouts t;
    t.read = t.exportDomain = t.write = t.deleteKey = t.restart = t.dockTileAppend =
        t.loginWindowRead = 30s;
    return t;
}

// The DefaultsExecutorError `body` threw; a test failure when it threw none.
template <typename Body>
dovrel::DefaultsExecutorError thrownError(Body body) {
    try {
        body();
    } catch (const dovrel::DefaultsExecutorError& error) {
        return error;
    }
    ADD_FAILURE() << "no DefaultsExecutorError was thrown";
    return dovrel::DefaultsExecutorError::invalidValue("<nothing thrown>");
}

}  // namespace test_support::defaults_testing
