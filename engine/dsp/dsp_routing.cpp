/*
 * Builds the routing operations out of the patch primitives. Each public function first resolves
 * its port numbers in kEnginePortTables, through PortAt or the wire helpers. It answers 0 before
 * any step when a lookup yields kNone, and otherwise makes one or two connections. Two-step
 * operations pass both results to AllDone, so both steps always run in order; the answer is 1 only
 * when both succeeded. One step may be made while the other is refused, and the answer is then 0.
 * Nothing is stored here.
 */
#include "engine/dsp/dsp_routing.h"

#include "engine/dsp/dsp_patch.h"
#include "engine/model/engine_state.h"

#include <initializer_list>

namespace {

const EnginePortTables& kPorts = kEnginePortTables;

// Every port number named; otherwise the operation is refused before any step.
template <class... Ports> bool AllValid(Ports... ports)
{
    // This is a fold over &&. For example, AllValid(3, kNone) is false, and AllValid(3, 4) is
    // true.
    return ((ports != kNone) && ...);
}

WORD AnalogWire(WORD output)
{
    // Output n maps to wire object DspObjectAnalogOutputWire0 + n, so output 2 gives wire +2. Any
    // output at or past kPhysicalAnalogOutputs yields kNone, which AllValid then rejects.
    return output < kPhysicalAnalogOutputs ? DspObjectAnalogOutputWire0 + output : kNone;
}

WORD DigitalWire(WORD output)
{
    return output < kPhysicalDigitalOutputs ? DspObjectDigitalOutputWire0 + output : kNone;
}

// 1 when every step succeeded. The steps are the list's elements, which run
// in order (left before right), unlike the arguments of a call.
int AllDone(std::initializer_list<int> steps)
{
    // Every element was evaluated when the list was built, so all steps have already run before
    // this loop; the loop only reduces their results to 1 or 0.
    for (int done : steps)
        if (!done) return 0;
    return 1;
}

int SourceToMixer(WORD portsOut, WORD mixerInput)
{
    // There is no enabled check here, because ConnectIoToObject performs it.
    if (!AllValid(portsOut, mixerInput)) return 0;
    return ConnectIoToObject(portsOut, DspObjectMixer, mixerInput);
}

int MixerOutputsToWires(WORD outLeft, WORD outRight, WORD wireLeft, WORD wireRight)
{
    // Each wire is a DspObjectId used as the destination, and the mix always enters its input 0.
    if (!DspPatchingEnabled() || !AllValid(outLeft, outRight, wireLeft, wireRight)) return 0;
    return AllDone({ConnectDspObjects(DspObjectMixer, outLeft, wireLeft, 0),
                    ConnectDspObjects(DspObjectMixer, outRight, wireRight, 0)});
}

int SourcePairToMixer(WORD portsLeft, WORD portsRight, WORD mixerLeft, WORD mixerRight)
{
    if (!DspPatchingEnabled() || !AllValid(portsLeft, portsRight, mixerLeft, mixerRight)) return 0;
    return AllDone({ConnectIoToObject(portsLeft, DspObjectMixer, mixerLeft),
                    ConnectIoToObject(portsRight, DspObjectMixer, mixerRight)});
}

int SourceToObject(WORD portsOut, WORD object, WORD objectInput)
{
    if (!AllValid(portsOut)) return 0;
    return ConnectIoToObject(portsOut, object, objectInput);
}

} // namespace

int ConnectAnalogOutputWire(WORD output)
{
    const WORD wire = AnalogWire(output);
    const WORD port = PortAt(kPorts.physicalAnalogOutput, output);
    // The wire and the physical output port are looked up with the same number, so wire n always
    // feeds physical output n. ConnectObjectToIo first clears everything the wire's output 0 fed.
    return AllValid(wire, port) ? ConnectObjectToIo(wire, 0, port) : 0;
}

int ConnectDigitalOutputWire(WORD output)
{
    const WORD wire = DigitalWire(output);
    const WORD port = PortAt(kPorts.physicalDigitalOutput, output);
    return AllValid(wire, port) ? ConnectObjectToIo(wire, 0, port) : 0;
}

int DisconnectAnalogInput(WORD input)
{
    const WORD port = PortAt(kPorts.physicalAnalogInput, input);
    // Every connection from that Ports output is dropped, whether it went to the mixer, an effect
    // or a meter.
    return AllValid(port) ? DisconnectIoSource(port) : 0;
}

int DisconnectDigitalInput(WORD input)
{
    const WORD port = PortAt(kPorts.physicalDigitalInput, input);
    return AllValid(port) ? DisconnectIoSource(port) : 0;
}

int DisconnectUserSource(WORD source)
{
    const WORD port = PortAt(kPorts.userSource, source);
    return AllValid(port) ? DisconnectIoSource(port) : 0;
}

int ConnectAnalogInputToMixer(WORD input, WORD slot)
{
    return SourceToMixer(PortAt(kPorts.physicalAnalogInput, input), PortAt(kPorts.mixerAnalogSlot, slot));
}

int ConnectDigitalInputToMixer(WORD input, WORD mixerInput)
{
    return SourceToMixer(PortAt(kPorts.physicalDigitalInput, input),
                         PortAt(kPorts.mixerDigitalInput, mixerInput));
}

int ConnectUserSourceToMixer(WORD source, WORD mixerInput)
{
    return SourceToMixer(PortAt(kPorts.userSource, source), PortAt(kPorts.mixerUserInput, mixerInput));
}

int ConnectStereoMixToAnalogOutputs(WORD left, WORD right)
{
    // Main out entries 0 and 1 are the left and right mix. If either output number is out of
    // range, AnalogWire gives kNone and neither side is connected.
    return MixerOutputsToWires(kPorts.mixerMainOut[0], kPorts.mixerMainOut[1], AnalogWire(left),
                               AnalogWire(right));
}

int ConnectStereoMixToDigitalOutputs(WORD left, WORD right)
{
    return MixerOutputsToWires(kPorts.mixerMainOut[0], kPorts.mixerMainOut[1], DigitalWire(left),
                               DigitalWire(right));
}

int ConnectAuxSendToAnalogOutputs(WORD sendLeft, WORD sendRight, WORD left, WORD right)
{
    // sendLeft and sendRight index the aux send table directly, so the caller passes entry
    // numbers, not a bus number.
    return MixerOutputsToWires(PortAt(kPorts.mixerAuxSend, sendLeft), PortAt(kPorts.mixerAuxSend, sendRight),
                               AnalogWire(left), AnalogWire(right));
}

int ConnectAuxSendToDigitalOutputs(WORD sendLeft, WORD sendRight, WORD left, WORD right)
{
    return MixerOutputsToWires(PortAt(kPorts.mixerAuxSend, sendLeft), PortAt(kPorts.mixerAuxSend, sendRight),
                               DigitalWire(left), DigitalWire(right));
}

int ConnectAuxSendToEffect(WORD sendLeft, WORD sendRight, WORD effect, WORD inputLeft, WORD inputRight)
{
    const WORD outLeft = PortAt(kPorts.mixerAuxSend, sendLeft);
    const WORD outRight = PortAt(kPorts.mixerAuxSend, sendRight);
    // The effect id is used directly as a DspObjectId, so only ids below kEffectCount pass. The
    // effect's input numbers are not checked here; a missing input shows up as a refused port
    // operation.
    if (!DspPatchingEnabled() || !AllValid(outLeft, outRight) || effect >= kEffectCount) return 0;
    return AllDone({ConnectDspObjects(DspObjectMixer, outLeft, effect, inputLeft),
                    ConnectDspObjects(DspObjectMixer, outRight, effect, inputRight)});
}

int DisconnectAuxSend(WORD sendLeft, WORD sendRight)
{
    const WORD outLeft = PortAt(kPorts.mixerAuxSend, sendLeft);
    const WORD outRight = PortAt(kPorts.mixerAuxSend, sendRight);
    if (!DspPatchingEnabled() || !AllValid(outLeft, outRight)) return 0;
    // Clears every connection of both send entries, whether they fed output wires or an effect.
    return AllDone({DisconnectDspObjectOutput(DspObjectMixer, outLeft),
                    DisconnectDspObjectOutput(DspObjectMixer, outRight)});
}

int ConnectEffectToAuxReturn(WORD effect, WORD outputLeft, WORD outputRight, WORD returnLeft,
                             WORD returnRight)
{
    const WORD inLeft = PortAt(kPorts.mixerAuxReturn, returnLeft);
    const WORD inRight = PortAt(kPorts.mixerAuxReturn, returnRight);
    if (!DspPatchingEnabled() || !AllValid(inLeft, inRight) || effect >= kEffectCount) return 0;
    // Each effect output enters one mixer aux return entry; the effect's output numbers are passed
    // through unchecked.
    return AllDone({ConnectDspObjects(effect, outputLeft, DspObjectMixer, inLeft),
                    ConnectDspObjects(effect, outputRight, DspObjectMixer, inRight)});
}

int ConnectAnalogInputsToAuxReturn(WORD inputLeft, WORD inputRight, WORD returnLeft, WORD returnRight)
{
    // Both inputs and both return entries are resolved before SourcePairToMixer applies its guard
    // and rejects any kNone.
    return SourcePairToMixer(
        PortAt(kPorts.physicalAnalogInput, inputLeft), PortAt(kPorts.physicalAnalogInput, inputRight),
        PortAt(kPorts.mixerAuxReturn, returnLeft), PortAt(kPorts.mixerAuxReturn, returnRight));
}

int ConnectDigitalInputsToAuxReturn(WORD inputLeft, WORD inputRight, WORD returnLeft, WORD returnRight)
{
    return SourcePairToMixer(
        PortAt(kPorts.physicalDigitalInput, inputLeft), PortAt(kPorts.physicalDigitalInput, inputRight),
        PortAt(kPorts.mixerAuxReturn, returnLeft), PortAt(kPorts.mixerAuxReturn, returnRight));
}

int ConnectMidiToMixer()
{
    // The indices are constants, so only the table contents could make AllValid fail.
    return SourcePairToMixer(kPorts.midiSource[0], kPorts.midiSource[1], kPorts.mixerMidi[0],
                             kPorts.mixerMidi[1]);
}

int ConnectWaveToMixer()
{
    return SourcePairToMixer(kPorts.waveSource[0], kPorts.waveSource[1], kPorts.mixerWave[0],
                             kPorts.mixerWave[1]);
}

int ConnectGmReverbToMixer()
{
    return SourceToMixer(kPorts.gmReverbSource, kPorts.mixerGmReverb);
}

int ConnectGmChorusToMixer()
{
    return SourceToMixer(kPorts.gmChorusSource, kPorts.mixerGmChorus);
}

int ConnectRecordDitherToHostRecord()
{
    if (!DspPatchingEnabled()) return 0;
    // Dither outputs 0 and 1 each replace whatever they fed, because ConnectObjectToIo disconnects
    // the output first.
    return AllDone({ConnectObjectToIo(DspObjectRecordDither, 0, kPorts.hostRecord[0]),
                    ConnectObjectToIo(DspObjectRecordDither, 1, kPorts.hostRecord[1])});
}

int ConnectAnalogInputToObject(WORD input, WORD object, WORD objectInput)
{
    return SourceToObject(PortAt(kPorts.physicalAnalogInput, input), object, objectInput);
}

int ConnectDigitalInputToObject(WORD input, WORD object, WORD objectInput)
{
    return SourceToObject(PortAt(kPorts.physicalDigitalInput, input), object, objectInput);
}

int ConnectUserSourceToObject(WORD source, WORD object, WORD objectInput)
{
    return SourceToObject(PortAt(kPorts.userSource, source), object, objectInput);
}

int ConnectStereoMixToPeakMeter(WORD channel, WORD meter)
{
    const WORD output = PortAt(kPorts.mixerMainOut, channel);
    // A channel outside mixerMainOut gives kNone and answers 0 without touching the meter.
    return AllValid(output) ? ConnectDspObjects(DspObjectMixer, output, meter, 0) : 0;
}

int ConnectStripSourceToPeakMeter(WORD kind, WORD source, WORD meter)
{
    // The fallback 0 means any kind outside 0-4 taps Ports out 0, whatever the source is.
    return SourceToObject(StripKindSourcePort(kind, source, 0), meter, 0);
}

int ConnectObjectToPeakMeter(WORD object, WORD output, WORD meter)
{
    // The object, output and meter are passed through unchecked; the result rests entirely on
    // ConnectDspObjects.
    return ConnectDspObjects(object, output, meter, 0);
}
