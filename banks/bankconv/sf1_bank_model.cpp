/*
 * Small helpers over the bank model: instrument lookup by position that yields null past the end,
 * the percussion-bank test, and a reset that assigns a default-constructed model.
 */
#include "banks/bankconv/sf1_bank_model.h"

const InstrumentNode* InstrumentAt(std::uint32_t index, const std::vector<InstrumentNode>& instruments)
{
    return index < instruments.size() ? &instruments[index] : nullptr;
}

InstrumentNode* InstrumentAt(std::uint32_t index, std::vector<InstrumentNode>& instruments)
{
    return index < instruments.size() ? &instruments[index] : nullptr;
}

bool IsDrumPreset(const PresetNode& preset)
{
    return preset.bank == 128;
}

void FreeBankModel(Sf1BankModel& bank)
{
    bank = Sf1BankModel{};
}
