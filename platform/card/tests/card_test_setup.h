/*
 * Test helpers that set the shared card's plug, enable and hardware flags and read the card back,
 * failing the test when the store reports an error.
 */
#pragma once
// Puts the simulated card of the test's private runtime folder into a known shape.

#include "platform/card/card_store.h"

#include <gtest/gtest.h>

// Unlike CardState, frontUnit defaults to false here, so SetCardShape({}) disconnects the front
// unit.
struct CardShape {
    bool present = true;
    bool enabled = true;
    bool frontUnit = false;
    bool multiOut = false;
};

inline void SetCardShape(const CardShape& shape)
{
    std::string error;
    ASSERT_EQ(CardUpdateState(
                  [&shape](CardState& s) {
                      s.present = shape.present;
                      s.enabled = shape.enabled;
                      s.frontUnit = shape.frontUnit;
                      s.multiOut = shape.multiOut;
                      return CARD_OK;
                  },
                  &error),
              CARD_OK)
        << error;
}

inline CardState ReadCard()
{
    std::string error;
    auto state = CardReadState(&error);
    EXPECT_TRUE(state) << error;
    // A failed read marks the test failed and returns defaults, so the caller can go on.
    return state.value_or(CardState{});
}
