#include "engine/dsp/dsp_splice.h"

#include "engine/dsp/dsp_patch.h"
#include "engine/dsp/strip_ports.h"

namespace {

// Where a signal comes from: a Ports output, or an output of a DSP object.
struct Upstream {
    bool io;
    WORD object;
    WORD output;
};

// Where it goes: an input of a DSP object (an effect, or the DSP mixer).
struct Downstream {
    WORD object;
    WORD input;
};

int Connect(const Upstream& from, WORD object, WORD input)
{
    return from.io ? ConnectIoToObject(from.output, object, input)
                   : ConnectDspObjects(from.object, from.output, object, input);
}

int Disconnect(const Upstream& from, WORD object, WORD input)
{
    return from.io ? DisconnectIoFromObject(from.output, object, input)
                   : DisconnectDspObjects(from.object, from.output, object, input);
}

// A strip channel's path around one chain position.
struct Path {
    WORD source;
    WORD mixerInput;
    InsertChain chain;
};

bool LoadPath(WORD type, WORD index, WORD channel, Path& path)
{
    if (!DspPatchingEnabled()) return false;
    path.source = StripSourcePort(type, index, channel);
    path.mixerInput = StripMixerInputPort(type, index, channel);
    return path.source != kNone && path.mixerInput != kNone &&
           StripInsertChain(type, index, channel, path.chain);
}

// The insert at position p feeds its neighbour; an insert before the
// position, or the source for position 0.
bool UpstreamOf(const Path& path, unsigned p, Upstream& up)
{
    if (p == 0) {
        up = {true, 0, path.source};
        return true;
    }
    const WORD effect = path.chain.effect[p - 1];
    up = {false, effect, path.chain.output[p - 1]};
    return effect < kEffectCount;
}

// The insert at position p, or the mixer input past the chain's end.
bool DownstreamAt(const Path& path, unsigned p, Downstream& down)
{
    if (p >= path.chain.count) {
        down = {DspObjectMixer, path.mixerInput};
        return true;
    }
    const WORD effect = path.chain.effect[p];
    down = {effect, path.chain.input[p]};
    return effect < kEffectCount;
}

} // namespace

int SpliceInsertIn(WORD type, WORD index, WORD channel, WORD position, WORD effect, WORD effectInput,
                   WORD effectOutput)
{
    Path path;
    Upstream up{};
    Downstream down{};
    if (effect >= kEffectCount || !LoadPath(type, index, channel, path) || position >= path.chain.count ||
        !UpstreamOf(path, position, up) || !DownstreamAt(path, position + 1u, down))
        return 0;
    Disconnect(up, down.object, down.input);
    const int in = Connect(up, effect, effectInput);
    const int out = ConnectDspObjects(effect, effectOutput, down.object, down.input);
    return in && out ? 1 : 0;
}

int SpliceInsertOut(WORD type, WORD index, WORD channel, WORD position, WORD effect, WORD effectInput,
                    WORD effectOutput)
{
    Path path;
    Upstream up{};
    Downstream down{};
    if (effect >= kEffectCount || !LoadPath(type, index, channel, path) || position > path.chain.count ||
        !UpstreamOf(path, position, up) || !DownstreamAt(path, position, down))
        return 0;
    Disconnect(up, effect, effectInput);
    DisconnectDspObjects(effect, effectOutput, down.object, down.input);
    return Connect(up, down.object, down.input);
}
