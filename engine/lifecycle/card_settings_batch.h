#pragma once
// A bulk engine operation (the start, a snapshot load, the default mixer, the
// mixer reset) makes dozens of card settings, many of them twice; the
// simulated card keeps its state in a file that each setting would replace.
// While one of these lives, the settings of this thread are made to a copy
// and the card takes the result in one atomic replace when it ends (nested
// ones join the outermost). Main thread only.

#include "platform/card/card_store.h"

#include <cstdio>
#include <string>

class CardSettingsBatch {
  public:
    // `what` names the operation in the message of a failed write.
    explicit CardSettingsBatch(const char* what) : what_(what) {}
    ~CardSettingsBatch()
    {
        std::string error;
        if (batch_.Commit(&error) != CARD_OK)
            std::fprintf(stderr, "mixcore: the card's settings of %s were not written: %s\n", what_,
                         error.c_str());
    }
    CardSettingsBatch(const CardSettingsBatch&) = delete;
    CardSettingsBatch& operator=(const CardSettingsBatch&) = delete;

  private:
    CardStateBatch batch_;
    const char* what_;
};
