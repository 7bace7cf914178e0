#pragma once
// CRecordingVarimix: the recording fake of IZarnVarimix that the tests of the
// engine's client programs (Mixdesk, Creditroll, Midiremote) share. It is
// written from the interface table (varimix_methods.h) as the proxy is, so
// every method exists with its own signature and nothing about a method is
// written twice.
//
// What it does with a call:
//   - logs it in order as text, "ZarnSetStripLevel(0, 1, 300)": numbers in
//     decimal (doubles as %g), texts as they are ("null" for none), a pure
//     out as "&", an in-out as "&" and the value it held on entry, a char
//     buffer as "buf";
//   - a setter stores: "ZarnSet<X>(keys..., value)" becomes the answer of
//     "ZarnGet<X>(keys...)" (also ZarnAssignDigitalSource for
//     ZarnGetAssignedDigitalSource, and ZarnSetRecordSelectMode(mode, a, b)
//     for ZarnGetRecordSelectMode's outs a, b, mode); a predicate partner
//     (ZarnGetStripMute...) answers S_OK for a non-zero value, else S_FALSE;
//   - a getter answers from the store: the reply set for its method and its
//     in-arguments (SetReply, SetValue, SetText, or a setter's call).
// Without a stored reply a method answers S_OK with every out written as 0
// (an empty text for a buffer), except a predicate, which answers S_FALSE
// and writes nothing, as the engine gives the caller its own values back.
// A failing reply (FAILED) never writes an out: that is what a client sees
// when a call does not come back.
//
// Keys are the in-arguments in their logged form, without the sizes of
// texts and buffers and without in-outs: ZarnGetStripLevel's key for type 0,
// index 1 is {"0", "1"}.
//
// Not thread-safe beyond a lock around its tables: a test makes its calls
// from one thread at a time.

#include "varimix/izarnvarimix.h"

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace varimix_testing {

// What one call of a method answers.
struct VarimixReply {
    HRESULT result = S_OK;
    // The method's outs and in-outs in parameter order; one left out keeps
    // the caller's value.
    std::vector<double> outs;
    // The text written into the method's char buffer (cut to its size).
    std::optional<std::string> text;
};

class CRecordingVarimix final : public varimix::Forwarders<CRecordingVarimix> {
  public:
    // A new fake with one reference, held by the answer.
    static ComPtr<CRecordingVarimix> Create();

    HRESULT QueryInterface(REFIID riid, void** ppv) override;
    ULONG AddRef() override;
    ULONG Release() override;

    // Every IZarnVarimix method arrives here (Forwarders).
    template <std::size_t Slot, class... P> HRESULT Call(P... p);

    // The store.
    void SetReply(const std::string& method, const std::vector<std::string>& keys, VarimixReply reply);
    // S_OK with one out (a getter's value); for a predicate: S_OK when the
    // value is non-zero, else S_FALSE.
    void SetValue(const std::string& method, const std::vector<std::string>& keys, double value);
    void SetText(const std::string& method, const std::vector<std::string>& keys, std::string text);
    // The stored reply; nullopt when there is none.
    std::optional<VarimixReply> StoredReply(const std::string& method,
                                            const std::vector<std::string>& keys) const;

    // Failures: every call of `method` (empty: of every method) answers hr
    // from now on, writing nothing; S_OK lifts it. A server that went away is
    // FailAll(RPC_E_DISCONNECTED).
    void FailMethod(const std::string& method, HRESULT hr);
    void FailAll(HRESULT hr) { FailMethod({}, hr); }

    // The calls so far, in order, as text.
    std::vector<std::string> Calls() const;
    // The calls so far; the log is emptied.
    std::vector<std::string> TakeCalls();
    // How many calls of `method` are in the log.
    int CountCalls(const std::string& method) const;

  private:
    CRecordingVarimix() = default;
    ~CRecordingVarimix() = default;

    // One argument as the call sees it.
    struct Arg {
        std::string logged;
        bool key = false; // part of the store key
        bool isText = false;
        double number = 0;
    };

    // Logs the call, applies a setter, and answers the reply for it.
    VarimixReply Answer(std::size_t slot, varimix::Rule rule, const std::vector<Arg>& args,
                        std::size_t outCount);
    void StoreSetter(const std::string& method, const std::vector<Arg>& args);

    template <class Kind, class P> static void Describe(P p, std::vector<Arg>& args);
    template <class Kind, class P>
    static void WriteOut(P p, const VarimixReply& reply, std::size_t& out, int& size);

    std::atomic<ULONG> refs_{1};
    mutable std::mutex mutex_;
    std::vector<std::string> calls_;
    std::map<std::string, VarimixReply> store_;
    std::map<std::string, HRESULT> failures_;
};

namespace detail {
template <class K> inline constexpr bool kIsInOut = false;
template <class T> inline constexpr bool kIsInOut<varimix::InOut<T>> = true;
std::string FormatNumber(double value);
template <class T> double AsNumber(T value)
{
    return static_cast<double>(value);
}
} // namespace detail

template <class Kind, class P> void CRecordingVarimix::Describe(P p, std::vector<Arg>& args)
{
    Arg arg;
    if constexpr (std::is_same_v<Kind, varimix::Text> || std::is_same_v<Kind, varimix::InChars>) {
        arg.logged = p ? std::string(p) : "null";
        arg.key = arg.isText = true;
    } else if constexpr (std::is_same_v<Kind, varimix::SizeIn> || std::is_same_v<Kind, varimix::SizeOut>) {
        arg.logged = std::to_string(p);
    } else if constexpr (std::is_same_v<Kind, varimix::OutChars>) {
        arg.logged = "buf";
    } else if constexpr (varimix::kIsOut<Kind>) {
        arg.logged = "&";
        if constexpr (detail::kIsInOut<Kind>)
            arg.logged += p ? detail::FormatNumber(detail::AsNumber(*p)) : "null";
    } else {
        arg.number = detail::AsNumber(p);
        arg.logged = detail::FormatNumber(arg.number);
        arg.key = true;
    }
    args.push_back(std::move(arg));
}

template <class Kind, class P>
void CRecordingVarimix::WriteOut(P p, const VarimixReply& reply, std::size_t& out, int& size)
{
    if constexpr (std::is_same_v<Kind, varimix::SizeOut>) {
        size = p;
    } else if constexpr (std::is_same_v<Kind, varimix::OutChars>) {
        if (p && size > 0 && reply.text) {
            const std::size_t n = std::min(reply.text->size(), static_cast<std::size_t>(size) - 1);
            reply.text->copy(p, n);
            p[n] = '\0';
        }
    } else if constexpr (varimix::kIsOut<Kind>) {
        if (p && out < reply.outs.size()) *p = static_cast<std::remove_pointer_t<P>>(reply.outs[out]);
        ++out;
    }
}

template <std::size_t Slot, class... P> HRESULT CRecordingVarimix::Call(P... p)
{
    using RowT = varimix::Row<Slot>;
    using Kinds = typename RowT::KindList;
    const std::tuple<P...> params{p...};
    std::vector<Arg> args;
    std::size_t outCount = 0;
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (Describe<std::tuple_element_t<I, Kinds>>(std::get<I>(params), args), ...);
        outCount = (std::size_t{0} + ... + (varimix::kIsOut<std::tuple_element_t<I, Kinds>> ? 1 : 0));
    }
    (std::index_sequence_for<P...>{});
    const VarimixReply reply = Answer(Slot, RowT::rule, args, outCount);
    if (FAILED(reply.result)) return reply.result;
    std::size_t out = 0;
    int size = 0;
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (WriteOut<std::tuple_element_t<I, Kinds>>(std::get<I>(params), reply, out, size), ...);
    }
    (std::index_sequence_for<P...>{});
    return reply.result;
}

} // namespace varimix_testing
