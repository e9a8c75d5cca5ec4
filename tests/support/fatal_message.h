#pragma once
// The message of the fatal error that an action raises, for tests that check
// what a planner would read.

#include <gtest/gtest.h>

#include <string>

#include "errors/fatal_error.h"

namespace tvdispo::testing {

// Runs `action`; gives the fatal_error's message, or fails the test and gives
// "" when none is thrown.
template <typename Action>
std::string fatal_message(Action action) {
    try {
        action();
    } catch (const fatal_error& error) {
        return error.what();
    }
    ADD_FAILURE() << "no fatal error was thrown";
    return "";
}

}  // namespace tvdispo::testing
