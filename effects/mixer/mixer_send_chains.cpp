/*
 * Rewrites operand 1 and operand 4 of the running program's send and bus-output instructions so
 * that each aux-send bus sums its assigned sends. Reset takes each bus's sum-register words from
 * the output instructions and empties every bus. Move then takes a send out of its old bus with
 * Leave and adds it to the new one with Join. Each Bus keeps its head, the first member in program
 * order, whose operand 1 reads zero. Reset must come before any Move, because both write the saved
 * words.
 */
#include "effects/mixer/mixer_send_chains.h"

namespace {

// Writes one field of a left and a right instruction, left first.
void WritePair(IFxProgram& program, DWORD field, WORD left, WORD right, WORD leftWord, WORD rightWord)
{
    program.WriteProgramWord(FxLocation(field, left), leftWord);
    program.WriteProgramWord(FxLocation(field, right), rightWord);
}

} // namespace

HRESULT MixerSendChains::Reset(IFxProgram& program)
{
    // Reads into a local array so that a failed read leaves buses_ and the program unchanged.
    std::array<Bus, kMixerBusCount> buses{};
    for (int b = 0; b < kMixerBusCount; ++b) {
        RETURN_IF_FAILED(program.ReadProgramWord(FxLocation(kFxFieldOperand1, MixerBusOutputLeft(b)),
                                                 &buses[b].savedLeft));
        RETURN_IF_FAILED(program.ReadProgramWord(FxLocation(kFxFieldOperand1, MixerBusOutputRight(b)),
                                                 &buses[b].savedRight));
    }
    // Stored only after all eight reads succeed; the value-initialised array also clears every
    // head.
    buses_ = buses;
    // With no heads, every bus is empty, so both of its outputs read zero until a send joins.
    for (int b = 0; b < kMixerBusCount; ++b)
        WritePair(program, kFxFieldOperand1, MixerBusOutputLeft(b), MixerBusOutputRight(b), kMixerZeroOperand,
                  kMixerZeroOperand);
    return S_OK;
}

void MixerSendChains::Move(IFxProgram& program, const MixerSendAssignments& assigned, int strip, int send,
                           int from, int to)
{
    if (!MixerStripValid(strip) || send < 0 || send >= kMixerSendCount) return;
    const MixerSendPath& path = kMixerStrips[strip].sends[send];
    // Strips without this send, such as Midi, Aux Returns and send 2 of GM Reverb, are ignored, as
    // is a target outside 0..3; an invalid `from` skips Leave.
    if (!path.present || !MixerBusValid(to)) return;
    // When to equals from, a head rejoining falls to Join's last branch and gets zero in operand 1
    // again.
    if (to != from && MixerBusValid(from)) Leave(program, assigned, path, from);
    Join(program, path, to);
}

// Instruction numbers rise in strip-then-send order (12, 14, 21, 23 …), so the first match is the
// lowest instruction.
const MixerSendPath* MixerSendChains::FirstMember(const MixerSendAssignments& assigned, int bus, WORD except)
{
    // Strips and, within a strip, sends 1 and 2 are laid out in program order.
    for (int s = 0; s < kMixerStripCount; ++s) {
        for (int k = 0; k < kMixerSendCount; ++k) {
            const MixerSendPath& candidate = kMixerStrips[s].sends[k];
            // The leaving send's entry still names this bus, so it is skipped by its left
            // instruction.
            if (candidate.present && candidate.left != except && assigned.bus[s][k] == bus) return &candidate;
        }
    }
    return nullptr;
}

void MixerSendChains::Leave(IFxProgram& program, const MixerSendAssignments& assigned,
                            const MixerSendPath& path, int bus)
{
    Bus& b = buses_[bus];
    // A later member leaves the sum without disturbing it; only the first
    // member hands the start of the sum on.
    if (b.headLeft != path.left) return;
    // Cleared before the search, so a bus with no remaining member ends with head 0.
    b.headLeft = b.headRight = 0;
    if (const MixerSendPath* next = FirstMember(assigned, bus, path.left)) {
        b.headLeft = next->left;
        b.headRight = next->right;
        // The next member becomes the head: its operand 1 reads zero and starts the sum.
        WritePair(program, kFxFieldOperand1, next->left, next->right, kMixerZeroOperand, kMixerZeroOperand);
        WritePair(program, kFxFieldOperand1, MixerBusOutputLeft(bus), MixerBusOutputRight(bus), b.savedLeft,
                  b.savedRight);
    } else {
        // No member is left; for example, the only send on bus 2 moving to bus 3 leaves bus 2
        // silent.
        WritePair(program, kFxFieldOperand1, MixerBusOutputLeft(bus), MixerBusOutputRight(bus),
                  kMixerZeroOperand, kMixerZeroOperand);
    }
}

void MixerSendChains::Join(IFxProgram& program, const MixerSendPath& path, int bus)
{
    Bus& b = buses_[bus];
    // Example: with bus 0's head at 21 (Analog 1), Wave's send 1 at 12 joins; since 12 < 21,
    // instruction 12 starts the sum and 21 reads the sum register.
    if (b.headLeft != 0 && path.left < b.headLeft) {
        // The send comes first now: it starts the sum and the old first member adds to it.
        WritePair(program, kFxFieldOperand1, path.left, path.right, kMixerZeroOperand, kMixerZeroOperand);
        WritePair(program, kFxFieldOperand4, path.left, path.right, b.savedLeft, b.savedRight);
        WritePair(program, kFxFieldOperand1, b.headLeft, b.headRight, b.savedLeft, b.savedRight);
        b.headLeft = path.left;
        b.headRight = path.right;
    } else if (b.headLeft != 0 && path.left > b.headLeft) {
        // A later member adds to the sum by reading the bus's register in operand 1.
        WritePair(program, kFxFieldOperand1, path.left, path.right, b.savedLeft, b.savedRight);
    } else {
        // Reached for an empty bus (head 0, which no send instruction uses) or when the head
        // itself rejoins.
        b.headLeft = path.left;
        b.headRight = path.right;
        WritePair(program, kFxFieldOperand1, path.left, path.right, kMixerZeroOperand, kMixerZeroOperand);
    }
    // Every member writes the bus's sum register.
    WritePair(program, kFxFieldOperand4, path.left, path.right, b.savedLeft, b.savedRight);
    // The bus now has a member, so its outputs read the sum register.
    WritePair(program, kFxFieldOperand1, MixerBusOutputLeft(bus), MixerBusOutputRight(bus), b.savedLeft,
              b.savedRight);
}
