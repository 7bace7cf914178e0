/*
 * Serves the exported bank engine entry point through one process-wide Seams object. While
 * recording is off, each call goes straight to the synthesizer. While it is on, each call takes a
 * scripted answer for its message, first from a per-message queue and then from an always answer.
 * It decodes both parameters into text, then either writes the answer into the caller's records or
 * forwards the call to the synthesizer, as StartRecording chose. Finally it appends the call and
 * its result to the recorded list. The mutex guards only the shared state: it is released during
 * the synthesizer call and while answers are applied.
 */
#include "platform/card/bankengine/bank_engine_entry.h"

#include "platform/card/bankengine/bank_engine_protocol.h"
#include "platform/card/bankengine/synth_engine.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>

namespace {

// Longest text a decoded path shows.
constexpr std::size_t kMaxShownText = 4096;

template <class T> const T* At(DWORD_PTR param)
{
    return reinterpret_cast<const T*>(param);
}

std::string Hex(DWORD value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// A buffer that carries a path in, or one that receives a text.
std::string InBuffer(DWORD_PTR param)
{
    const auto* b = At<ZarnManagerBuffer>(param);
    if (b == nullptr) return "null";
    const std::string text =
        b->text ? std::string(b->text, strnlen(b->text, std::min<std::size_t>(b->size, kMaxShownText))) : "";
    return "{size=" + std::to_string(b->size) + ",text=\"" + text + "\",value=" + Hex(b->value) +
           ",bank=" + std::to_string(b->bank) + "}";
}

std::string OutBuffer(DWORD_PTR param)
{
    const auto* b = At<ZarnManagerBuffer>(param);
    if (b == nullptr) return "null";
    return "{size=" + std::to_string(b->size) + ",bank=" + std::to_string(b->bank) + "}";
}

template <class Locator> std::string LocatorText(DWORD_PTR param)
{
    const auto* l = At<Locator>(param);
    if (l == nullptr) return "null";
    return "{bank=" + std::to_string(l->bank) + ",preset=" + std::to_string(l->preset) + "}";
}

std::string Number(DWORD_PTR param)
{
    return std::to_string(param);
}

std::string U32Pointer(DWORD_PTR param)
{
    // The count is read through the caller's pointer as it is before the call.
    return param ? "&u32=" + std::to_string(*At<DWORD>(param)) : "null";
}

std::string FigurePointer(DWORD_PTR param)
{
    // These ints are only filled by the engine, so only whether the pointer is given is shown.
    return param ? "&int" : "null";
}

// Both parameters of a call, decoded as the message defines them.
std::pair<std::string, std::string> Decode(DWORD message, DWORD_PTR p1, DWORD_PTR p2)
{
    switch (message) {
    case ZMM_GET_DEVICE_COUNT:
        return {U32Pointer(p1), Number(p2)};
    case ZMM_GET_DEVICE_INFO: {
        const auto* info = At<ZarnDeviceInfo>(p2);
        return {Number(p1), info ? "{size=" + std::to_string(info->size) + "}" : "null"};
    }
    case ZMM_SET_SYNTH_BANK:
    case ZMM_LOAD_USER_BANK:
    case ZMM_LOAD_USER_SAMPLE:
        return {Number(p1), InBuffer(p2)};
    case ZMM_LOAD_USER_PRESET:
        return {LocatorText<ZarnPresetLocator>(p1), InBuffer(p2)};
    case ZMM_GET_SYNTH_BANK:
    case ZMM_GET_BANK_FILE:
        return {OutBuffer(p1), Number(p2)};
    case ZMM_GET_USER_BANK_FILE:
        return {Number(p1), OutBuffer(p2)};
    case ZMM_GET_PRESET_NAME:
        return {LocatorText<ZarnPresetLocator>(p1), OutBuffer(p2)};
    case ZMM_GET_MEMORY_SIZES:
        return {FigurePointer(p1), FigurePointer(p2)};
    case ZMM_FIND_BANK_USER:
    case ZMM_OPEN:
        return {U32Pointer(p1), Number(p2)};
    case ZMM_GET_USER_PRESET_NAME:
        return {LocatorText<ZarnUserPresetLocator>(p1), OutBuffer(p2)};
    case ZMM_GET_USER_PRESET_STATE: {
        const auto* q = At<ZarnPresetQuery>(p1);
        return {q ? "{slot=" + std::to_string(q->slot) + "}" : "null", Number(p2)};
    }
    default:
        // Messages without records, and unknown ones, show both parameters as numbers.
        return {Number(p1), Number(p2)};
    }
}

// Writes what a scripted answer gives into the caller's records.
void Apply(const ScriptedAnswer& a, DWORD message, DWORD_PTR p1, DWORD_PTR p2)
{
    auto* buffer1 = reinterpret_cast<ZarnManagerBuffer*>(p1);
    auto* buffer2 = reinterpret_cast<ZarnManagerBuffer*>(p2);
    auto* u32 = reinterpret_cast<DWORD*>(p1);
    switch (message) {
    case ZMM_GET_DEVICE_COUNT:
    case ZMM_OPEN:
        // For ZMM_OPEN this writes the handle the caller receives; without a value, the caller's
        // DWORD is left alone.
        if (a.value && u32) *u32 = *a.value;
        break;
    case ZMM_GET_DEVICE_INFO:
        if (auto* info = reinterpret_cast<ZarnDeviceInfo*>(p2); info && a.text) {
            std::memset(info->name, 0, sizeof info->name);
            std::strncpy(info->name, a.text->c_str(), sizeof info->name - 1);
        }
        break;
    case ZMM_GET_SYNTH_BANK:
        // The scripted value is cut to 16 bits to fit the bank field.
        if (a.value && buffer1) buffer1->bank = static_cast<WORD>(*a.value);
        break;
    case ZMM_GET_USER_BANK_FILE:
    case ZMM_GET_PRESET_NAME:
    case ZMM_GET_USER_PRESET_NAME:
        if (a.value && buffer2) buffer2->value = *a.value;
        // PutZarnText truncates to the buffer's size and ignores a null buffer.
        if (a.text) PutZarnText(buffer2, *a.text);
        break;
    case ZMM_GET_BANK_FILE:
        if (a.text) PutZarnText(buffer1, *a.text);
        break;
    case ZMM_GET_MEMORY_SIZES:
        if (a.value && p1) *reinterpret_cast<int*>(p1) = static_cast<int>(*a.value);
        if (a.second && p2) *reinterpret_cast<int*>(p2) = static_cast<int>(*a.second);
        break;
    case ZMM_FIND_BANK_USER:
        // Only the low 16 bits are replaced: 0x00010005 with value 0xFFFF becomes 0x0001FFFF.
        if (a.value && u32) *u32 = (*u32 & 0xFFFF0000u) | (*a.value & 0xFFFF);
        break;
    case ZMM_GET_USER_PRESET_STATE:
        if (auto* q = reinterpret_cast<ZarnPresetQuery*>(p1); q && a.value) q->result = static_cast<WORD>(*a.value);
        break;
    default:
        break;
    }
}

class Seams final : public BankEngineTesting {
  public:
    // Starting clears the recorded calls and every script, so scripts must be given after
    // StartRecording.
    void StartRecording(bool unscriptedToSynthesizer) override
    {
        std::lock_guard lock(mutex_);
        recording_ = true;
        toSynthesizer_ = unscriptedToSynthesizer;
        calls_.clear();
        queued_.clear();
        always_.clear();
    }
    void StopRecording() override
    {
        std::lock_guard lock(mutex_);
        recording_ = false;
    }
    std::vector<BankEngineCall> Calls() const override
    {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    void ClearCalls() override
    {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }
    void Script(DWORD message, const ScriptedAnswer& answer) override
    {
        std::lock_guard lock(mutex_);
        queued_[message].push_back(answer);
    }
    void ScriptAlways(DWORD message, const ScriptedAnswer& answer) override
    {
        std::lock_guard lock(mutex_);
        always_[message] = answer;
    }

    DWORD Call(DWORD_PTR handle, DWORD message, DWORD_PTR p1, DWORD_PTR p2)
    {
        std::optional<ScriptedAnswer> answer;
        bool toSynthesizer = true;
        {
            std::lock_guard lock(mutex_);
            // Calls made while not recording are neither scripted nor recorded.
            if (!recording_) return SynthEngineCall(handle, message, p1, p2);
            answer = Take(message);
            toSynthesizer = toSynthesizer_;
        }
        // Decoded before the call: the records as the caller filled them in.
        const auto [param1, param2] = Decode(message, p1, p2);
        // A call that has no answer and is not forwarded reports success.
        DWORD result = ZMR_OK;
        if (answer) {
            Apply(*answer, message, p1, p2);
            result = answer->result;
        } else if (toSynthesizer) {
            result = SynthEngineCall(handle, message, p1, p2);
        }
        std::lock_guard lock(mutex_);
        // recording_ is checked again because StopRecording may have run while the lock was
        // released.
        if (recording_) calls_.push_back({message, handle, param1, param2, result});
        return result;
    }

  private:
    std::optional<ScriptedAnswer> Take(DWORD message)
    {
        // Queued answers are used once each, in order, before the always answer is consulted.
        if (auto q = queued_.find(message); q != queued_.end() && !q->second.empty()) {
            ScriptedAnswer answer = q->second.front();
            q->second.pop_front();
            return answer;
        }
        if (auto a = always_.find(message); a != always_.end()) return a->second;
        return std::nullopt;
    }

    mutable std::mutex mutex_;
    bool recording_ = false;
    bool toSynthesizer_ = true;
    std::vector<BankEngineCall> calls_;
    std::map<DWORD, std::deque<ScriptedAnswer>> queued_;
    std::map<DWORD, ScriptedAnswer> always_;
};

Seams& TheSeams()
{
    // Initialisation of a function-local static is thread-safe, so concurrent first calls share
    // one object.
    static Seams* seams = new Seams; // used until the process ends
    return *seams;
}

} // namespace

DWORD BankEngineEntry(DWORD_PTR handle, DWORD_PTR message, DWORD_PTR p1, DWORD_PTR p2)
{
    // A pointer-sized message above 32 bits is rejected before the cast, which would otherwise
    // turn it into another message number.
    if (message > 0xFFFFFFFFu) return ZMR_BAD_MESSAGE;
    return TheSeams().Call(handle, static_cast<DWORD>(message), p1, p2);
}

BankEngineTesting& BankEngineSeams()
{
    return TheSeams();
}
