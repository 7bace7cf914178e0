#pragma once
// CSoloMuteLogic: what a channel strip's mute and solo buttons do to each
// other and to the other strips. Soloing a strip mutes every strip that is
// not soloed; the end of the last solo gives each strip back the mute it had
// before. The solo is carried out as engine mutes, so each step answers the
// mute to write to the engine (if any) and the solo change to broadcast to
// every strip (if any).
//
// One object per strip; the number of pressed solo buttons is shared by all
// strips of the program (CSoloCount). The broadcasting strip gets its own
// broadcast too and ignores it. User-interface thread only.

#include <optional>

// The pressed solo buttons of all strips.
class CSoloCount {
  public:
    int Get() const { return count_; }
    void Press() { ++count_; }
    // Never below 0.
    void Release()
    {
        if (count_ > 0) --count_;
    }
    void Reset() { count_ = 0; }

  private:
    int count_ = 0;
};

// The program's one count.
CSoloCount& ProgramSoloCount();

class CSoloMuteLogic {
  public:
    // The strip's two buttons as the user sees them.
    struct Buttons {
        bool muted = false;
        bool soloed = false;
    };
    // What a step asks of the strip after it changed the buttons.
    struct Outcome {
        std::optional<bool> engineMute; // write this mute to the engine
        std::optional<int> broadcast;   // tell every strip: 1 a solo started, 0 the last solo ended
    };

    explicit CSoloMuteLogic(CSoloCount& count) : count_(count) {}

    // The mute button was clicked (buttons.muted is its new state).
    Outcome Mute(Buttons& buttons);
    // The solo button was clicked (buttons.soloed is its new state).
    Outcome Solo(Buttons& buttons);
    // Another strip's broadcast (or this strip's own, which is skipped).
    Outcome OnSoloChanged(int started, Buttons& buttons);
    // The engine removed this strip: a solo it held ends for the others.
    Outcome StripRemoved(Buttons& buttons);
    // The mixer was read again from the engine: the solo button released,
    // the engine's mute in force, nothing remembered.
    void Forget(Buttons& buttons);
    // The strip's window goes without the engine removing the strip (the
    // surface is rebuilt): a held solo no longer counts.
    void Leave(const Buttons& buttons);

    bool MutedBeforeSolo() const { return mutedBeforeSolo_; }
    bool MutedBySolo() const { return mutedBySolo_; }

  private:
    Outcome EndOwnSolo(Buttons& buttons);

    CSoloCount& count_;
    bool skipNextSolo_ = false;
    bool mutedBeforeSolo_ = false;
    bool mutedBySolo_ = false;
};
