// The mixer lent to a client: the user's mixer kept while it lasts.

#include "engine/files/mixer_loan.h"

#include "engine/clients/notifications.h"
#include "engine/files/snapshots.h"
#include "engine/model/engine_state.h"

#include <cstdio>
#include <optional>
#include <utility>

namespace {

struct Loan {
    WORD borrower = kNone;
    KeptMixer users; // the user's mixer, kept from the loan's start
};

std::optional<Loan>& TheLoan()
{
    static std::optional<Loan> loan;
    return loan;
}

} // namespace

void LendMixer(WORD client)
{
    TheLoan() = Loan{client, KeepMixer()};
}

WORD MixerBorrower()
{
    return TheLoan() ? TheLoan()->borrower : kNone;
}

std::vector<std::uint8_t> UsersMixerImage()
{
    return TheLoan() ? TheLoan()->users.image : MixerSnapshotImage();
}

void ReturnMixer(WORD client)
{
    std::optional<Loan>& loan = TheLoan();
    if (!loan || loan->borrower != client) return;
    const Loan ended = std::move(*loan);
    loan.reset();
    if (!Engine().modelBuilt) return; // nothing to bring it back into
    {
        NotificationHoldBack hold;
        if (!BringBackMixer(ended.users))
            std::fprintf(stderr, "mixcore: the user's mixer did not come back whole after its loan\n");
    }
    PostVarimixNotification(VarimixMixerSnapshotLoaded, 0);
}

void ForgetMixerLoan()
{
    TheLoan().reset();
}
