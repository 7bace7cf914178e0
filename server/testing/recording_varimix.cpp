/*
 * A test double of IZarnVarimix that logs each call as text and answers from a store of replies
 * keyed by method and key arguments. Answer handles every call. It logs the call, then checks
 * failures set by FailMethod, first for the method and then for all methods under the empty name.
 * It then lets a setter store its getter's reply, looks up a stored reply, and otherwise falls
 * back to S_FALSE for predicates or S_OK with zeroed outs. A mutex guards the log, the store and
 * the failures.
 */
#include "server/testing/recording_varimix.h"

#include <algorithm>
#include <cstdio>

namespace varimix_testing {

namespace {

#define ZARN_VARIMIX_RULE(Name, R, ...) varimix::Rule::R,
// RuleOf indexes this array by slot, alongside kMethodNames.
constexpr varimix::Rule kRules[] = {ZARN_VARIMIX_METHODS(ZARN_VARIMIX_RULE)};
#undef ZARN_VARIMIX_RULE

std::optional<varimix::Rule> RuleOf(const std::string& method)
{
    // The search is linear by name. An unknown name gives nullopt, so comparing its rule with
    // Predicate is false.
    for (std::size_t slot = 0; slot < varimix::kSlotCount; ++slot)
        if (method == varimix::kMethodNames[slot]) return kRules[slot];
    return std::nullopt;
}

std::string Joined(const std::vector<std::string>& parts)
{
    std::string text;
    for (const std::string& part : parts)
        text += (text.empty() ? "" : ", ") + part;
    return text;
}

std::string StoreKey(const std::string& method, const std::vector<std::string>& keys)
{
    return method + "(" + Joined(keys) + ")";
}

// The getter whose answer a setter's call decides; empty for other methods.
std::string GetterOf(const std::string& method)
{
    // This setter's getter does not follow the Set/Get naming.
    if (method == "ZarnAssignDigitalSource") return "ZarnGetAssignedDigitalSource";
    const std::string set = "ZarnSet";
    if (method.compare(0, set.size(), set) != 0) return {};
    // ZarnSetFoo maps to ZarnGetFoo only when the table has a method of that name.
    std::string getter = "ZarnGet" + method.substr(set.size());
    return RuleOf(getter) ? getter : std::string();
}

} // namespace

namespace detail {

std::string FormatNumber(double value)
{
    char text[32];
    // %g keeps six significant digits: 0.5 gives "0.5" and 1234567 gives "1.23457e+06".
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace detail

ComPtr<CRecordingVarimix> CRecordingVarimix::Create()
{
    return ComPtr<CRecordingVarimix>::Adopt(new CRecordingVarimix());
}

HRESULT CRecordingVarimix::QueryInterface(REFIID riid, void** ppv)
{
    if (!ppv) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IZarnVarimix) {
        *ppv = static_cast<IZarnVarimix*>(this);
        AddRef();
        return S_OK;
    }
    *ppv = nullptr;
    return E_NOINTERFACE;
}

ULONG CRecordingVarimix::AddRef()
{
    return ++refs_;
}

ULONG CRecordingVarimix::Release()
{
    const ULONG left = --refs_;
    // The object deletes itself at zero, and the count is returned from the local copy.
    if (left == 0) delete this;
    return left;
}

void CRecordingVarimix::SetReply(const std::string& method, const std::vector<std::string>& keys,
                                 VarimixReply reply)
{
    std::lock_guard lock(mutex_);
    store_[StoreKey(method, keys)] = std::move(reply);
}

void CRecordingVarimix::SetValue(const std::string& method, const std::vector<std::string>& keys,
                                 double value)
{
    VarimixReply reply;
    // A predicate's value becomes its HRESULT: nonzero gives S_OK and zero gives S_FALSE. For any
    // other method the value is the single out.
    if (RuleOf(method) == varimix::Rule::Predicate)
        reply.result = value != 0 ? S_OK : S_FALSE;
    else
        reply.outs = {value};
    SetReply(method, keys, std::move(reply));
}

void CRecordingVarimix::SetText(const std::string& method, const std::vector<std::string>& keys,
                                std::string text)
{
    VarimixReply reply;
    reply.text = std::move(text);
    SetReply(method, keys, std::move(reply));
}

std::optional<VarimixReply> CRecordingVarimix::StoredReply(const std::string& method,
                                                           const std::vector<std::string>& keys) const
{
    std::lock_guard lock(mutex_);
    auto found = store_.find(StoreKey(method, keys));
    if (found == store_.end()) return std::nullopt;
    return found->second;
}

void CRecordingVarimix::FailMethod(const std::string& method, HRESULT hr)
{
    std::lock_guard lock(mutex_);
    // S_OK clears a forced failure, so it cannot itself be forced; any other code, including
    // S_FALSE, is forced.
    if (hr == S_OK)
        failures_.erase(method);
    else
        failures_[method] = hr;
}

std::vector<std::string> CRecordingVarimix::Calls() const
{
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> CRecordingVarimix::TakeCalls()
{
    std::lock_guard lock(mutex_);
    // The log is left empty, so the next TakeCalls returns only calls made after this one.
    return std::exchange(calls_, {});
}

int CRecordingVarimix::CountCalls(const std::string& method) const
{
    std::lock_guard lock(mutex_);
    // The "(" keeps a name from matching a longer method name that it prefixes.
    const std::string prefix = method + "(";
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const std::string& call) {
        return call.compare(0, prefix.size(), prefix) == 0;
    }));
}

VarimixReply CRecordingVarimix::Answer(std::size_t slot, varimix::Rule rule, const std::vector<Arg>& args,
                                       std::size_t outCount)
{
    const std::string method = varimix::kMethodNames[slot];
    std::vector<std::string> logged, keys;
    for (const Arg& arg : args) {
        logged.push_back(arg.logged);
        // Every argument is logged, but only the ones marked as keys select a stored reply.
        if (arg.key) keys.push_back(arg.logged);
    }
    std::lock_guard lock(mutex_);
    calls_.push_back(method + "(" + Joined(logged) + ")");
    // A failure set for this method wins over one set for all methods. A forced failure answers
    // with no outs and no text.
    for (const std::string& failing : {method, std::string()}) {
        auto failure = failures_.find(failing);
        if (failure != failures_.end()) return VarimixReply{failure->second, {}, std::nullopt};
    }
    // The setter stores its reply before the lookup, so a later getter call with the same keys
    // reads back the value set.
    StoreSetter(method, args);
    auto found = store_.find(StoreKey(method, keys));
    if (found != store_.end()) return found->second;
    // An unset predicate answers S_FALSE; any other method answers S_OK with outCount zeros and
    // empty text.
    if (rule == varimix::Rule::Predicate) return VarimixReply{S_FALSE, {}, std::nullopt};
    return VarimixReply{S_OK, std::vector<double>(outCount, 0.0), std::string()};
}

void CRecordingVarimix::StoreSetter(const std::string& method, const std::vector<Arg>& args)
{
    const std::string getter = GetterOf(method);
    if (getter.empty()) return;
    std::vector<const Arg*> keyed;
    for (const Arg& arg : args)
        if (arg.key) keyed.push_back(&arg);
    // A setter with no key arguments stores nothing.
    if (keyed.empty()) return;
    VarimixReply reply;
    std::vector<std::string> keys;
    if (method == "ZarnSetRecordSelectMode") {
        // (mode, a, b) comes back as the getter's outs a, b and mode.
        if (keyed.size() != 3) return;
        reply.outs = {keyed[1]->number, keyed[2]->number, keyed[0]->number};
    } else {
        // The last key argument is the value and the ones before it are the getter's keys, so a
        // setter keyed (3, 0.5) stores 0.5 under "ZarnGet...(3)".
        const Arg& value = *keyed.back();
        keyed.pop_back();
        for (const Arg* key : keyed)
            keys.push_back(key->logged);
        // A text value is stored as its logged form.
        if (value.isText)
            reply.text = value.logged;
        else if (RuleOf(getter) == varimix::Rule::Predicate)
            reply.result = value.number != 0 ? S_OK : S_FALSE;
        else
            reply.outs = {value.number};
    }
    store_[StoreKey(getter, keys)] = std::move(reply);
}

} // namespace varimix_testing
