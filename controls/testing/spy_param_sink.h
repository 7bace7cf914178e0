#pragma once
// A recording parameter sink for tests: every write-through is logged in
// order with the parameter, its four tag words and the parameter's value at
// the time of the call, as the mixer's document would receive it.

#include "controls/parameter.h"

#include <string>
#include <vector>

class SpyParamSink : public IParamSink {
  public:
    struct Call {
        CParameter* parameter = nullptr;
        ParamTag tag;
        double valueThen = 0.0;
    };

    explicit SpyParamSink(std::vector<std::string>* sharedLog = nullptr) : sharedLog_(sharedLog) {}

    void OnParamChanged(CParameter* parameter, WORD kind, WORD index, WORD control, WORD sub) override;

    const std::vector<Call>& Calls() const { return calls_; }
    void Clear() { calls_.clear(); }

  private:
    std::vector<std::string>* sharedLog_;
    std::vector<Call> calls_;
};

// "sink: {kind,index,control,sub} value v", what a shared log holds.
std::string DescribeCall(const SpyParamSink::Call& call);
